#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Random.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventQueue.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/TextMeasure.h"

class AudioBackend;
class AudioSource;
class Behaviour;
class DeviceSettings;
class Renderer;

// A game world: the scene's two trees (court and interface), the behaviours in creation order,
// the clock, input, screen, camera, random source, sequences and the backends. One frame:
// deliver input and network events, run the physics steps due, call every active behaviour's
// frame call in creation order, resume the sequences due, make the late frame calls, remove
// destroyed nodes, then draw and sound. A test builds a fresh world and nothing survives it.
class World {
 public:
  explicit World(uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The court tree: world units, y away from the local player.
  Node& root() { return *root_; }
  const Node& root() const { return *root_; }
  // The interface tree: layout units (1920 high), origin at the screen's centre.
  Node& uiRoot() { return *uiRoot_; }
  const Node& uiRoot() const { return *uiRoot_; }
  // Makes a node under a parent (the court root when none is given).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Makes a node with a behaviour on it and returns the behaviour.
  template <typename T, typename... Args>
  T* CreateBehaviour(std::string name, Node* parent, Args&&... args) {
    return CreateNode(std::move(name), parent)->AddComponent<T>(std::forward<Args>(args)...);
  }
  // Removes a node and everything below it at once (the frame's end does this for Destroy).
  void DestroyImmediate(Node* node);

  // Runs one frame of dt real seconds.
  void Step(float dt);
  // Queues a focus change for the next frame.
  void PostFocus(bool focused);
  // Queues a pause change (app sent to the background) for the next frame.
  void PostPause(bool paused);
  // Adds work that runs at the start of every frame (network polling); returns its id.
  int AddPoller(std::function<void()> poll);
  // Removes a poller.
  void RemovePoller(int id);

  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  Random& random() { return random_; }
  Application& app() { return app_; }
  SequenceScheduler& sequences() { return sequences_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  // Announcements deferred to the start of the next frame (after input and network events).
  EventQueue& events() { return events_; }

  // The device settings store, or nullptr when none is attached.
  DeviceSettings* settings() const { return settings_; }
  void SetSettings(DeviceSettings* settings) { settings_ = settings; }
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  void SetAudio(AudioBackend* audio) { audio_ = audio; }
  // How wide texts are drawn: the window's fonts when one is attached, else an estimate.
  const TextMeasure& textMeasure() const { return textMeasure_ ? *textMeasure_ : estimate_; }
  void SetTextMeasure(const TextMeasure* measure) { textMeasure_ = measure; }

  float audioVolume = 1.0f;  // the listener's volume
  bool audioPaused = false;

  // A court point under a screen pixel.
  Vec2 ScreenToCourt(Vec2 pixel) const { return camera_.ScreenToWorld(screen_, pixel); }
  // A screen pixel of a court point.
  Vec2 CourtToScreen(Vec2 court) const { return camera_.WorldToScreen(screen_, court); }

  // Lifecycle plumbing for nodes and behaviours.
  void Register(Behaviour& behaviour);
  void Unregister(Behaviour& behaviour);
  void RefreshLifecycle(Behaviour& behaviour);
  void RequestDestroy() { ++pendingDestroys_; }
  // Every sound source in the world, for the audio backend.
  const std::vector<AudioSource*>& audioSources() const { return audioSources_; }
  void RegisterAudioSource(AudioSource* source, bool add);
  // Number of live behaviours.
  size_t BehaviourCount() const;

 private:
  template <typename F>
  void SafeCall(Behaviour& b, const char* what, F&& call);
  void RunPendingStarts(size_t count);
  void DeliverAppEvents();
  void ProcessDestroys();
  void DestroyNodeNow(Node* node);
  void TearDown(Node& node);

  GameClock clock_;
  SequenceScheduler sequences_{clock_};
  Input input_;
  Screen screen_;
  Camera camera_;
  Random random_;
  Application app_;
  MainThreadQueue mainThread_;
  EventQueue events_;
  DeviceSettings* settings_ = nullptr;
  Renderer* renderer_ = nullptr;
  AudioBackend* audio_ = nullptr;
  const TextMeasure* textMeasure_ = nullptr;
  TextMeasure estimate_;

  std::unique_ptr<Node> root_;
  std::unique_ptr<Node> uiRoot_;
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  std::vector<AudioSource*> audioSources_;
  double physicsAccumulator_ = 0.0;
  int pendingDestroys_ = 0;
  struct AppEvent {
    bool isFocus;
    bool value;
  };
  std::vector<AppEvent> appEvents_;
  struct Poller {
    int id;
    std::function<void()> poll;
  };
  std::vector<Poller> pollers_;
  int nextPollerId_ = 1;
  bool tearingDown_ = false;
};
