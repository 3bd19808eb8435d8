#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

class Random;
struct GameClock;

// A component with a lifecycle: the world calls it when it is created, enabled, on its first
// frame, once per frame, once per physics step, and when it is disabled or destroyed. Managers
// and scene objects are behaviours.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Called once, when the behaviour first exists on an active node.
  virtual void Awake() {}
  // Called each time the behaviour becomes enabled on an active node.
  virtual void OnEnable() {}
  // Called once, before the behaviour's first frame call.
  virtual void Start() {}
  // Called once per drawn frame while enabled and active.
  virtual void Update() {}
  // Called once per physics step (50 per second) while enabled and active.
  virtual void FixedUpdate() {}
  // Called once per drawn frame after every frame call and the sequences due, just before
  // drawing (the interface lays itself out here, so what is drawn is what is hit).
  virtual void LateUpdate() {}
  // Called each time the behaviour stops being enabled and active.
  virtual void OnDisable() {}
  // Called once, before the behaviour is removed.
  virtual void OnDestroy() {}
  // Called when the app gains (true) or loses (false) the focus.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  // Called when the app is sent to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Switches the behaviour on or off, calling OnEnable or OnDisable when that changes anything.
  void SetEnabled(bool value) override;
  // True when enabled and the node is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Starts a timed sequence under a name, stopping a running one of the same name first.
  void StartSequence(std::string name, Sequence sequence);
  // Stops the running sequence of that name, if any.
  void StopSequence(std::string_view name);
  // Stops every sequence of this behaviour.
  void StopAllSequences();
  // True while a sequence of that name runs.
  bool IsSequenceRunning(std::string_view name) const;

  // The world's clock.
  const GameClock& clock() const;
  // Seconds of this frame (the fixed step inside physics steps).
  float deltaTime() const;
  // Game seconds since the world started.
  double time() const;
  // The world's random source.
  Random& random() const;

 private:
  friend class World;
  friend class Node;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroyed_ = false;
};
