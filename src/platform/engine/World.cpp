/*
 * Advances the scene one frame per Step and calls the behaviours' hooks in a fixed order: outside
 * events, Start, FixedUpdate, Update, due sequences, LateUpdate, then destruction, drawing and
 * sound. Behaviours sit in creation order in behaviours_; one that goes away leaves a null, and
 * Step removes the nulls after its last pass, so indices hold while hooks add or destroy
 * behaviours. RefreshLifecycle and TearDown pair enable with disable calls through per-behaviour
 * flags. Hooks run through SafeCall, so one that throws does not stop the others.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <exception>

#include "common/Log.h"
#include "platform/engine/AudioBackend.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Renderer.h"

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;
}

World::World(uint64_t seed) : random_(seed) {
  root_ = std::make_unique<Node>(this, "World", nullptr);
  uiRoot_ = std::make_unique<Node>(this, "Interface", nullptr);
}

World::~World() {
  // Makes RefreshLifecycle return at once, so a hook that toggles nodes during shutdown triggers
  // no further lifecycle calls.
  tearingDown_ = true;
  // Every behaviour gets its disable and destroy calls, in creation order, before anything is
  // freed, so managers can still reach each other while they shut down.
  for (Behaviour* b : behaviours_) {
    if (!b) continue;
    sequences_.StopAll(b);
  }
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b) continue;
    if (b->enableCalled_) {
      b->enableCalled_ = false;
      SafeCall(*b, "OnDisable", [&] { b->OnDisable(); });
    }
  }
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b) continue;
    if (b->awoken_ && !b->destroyed_) SafeCall(*b, "OnDestroy", [&] { b->OnDestroy(); });
    b->destroyed_ = true;
    // Stopped again, because OnDisable or OnDestroy may have started a new sequence.
    sequences_.StopAll(b);
  }
  behaviours_.clear();
  uiRoot_.reset();
  root_.reset();
}

template <typename F>
void World::SafeCall(Behaviour& b, const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + b.node()->name() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of " + b.node()->name() + " failed");
  }
}

Node* World::CreateNode(std::string name, Node* parent) {
  return (parent ? parent : root_.get())->CreateChild(std::move(name));
}

void World::Register(Behaviour& behaviour) {
  behaviours_.push_back(&behaviour);
  RefreshLifecycle(behaviour);
}

void World::RegisterAudioSource(AudioSource* source, bool add) {
  if (add) {
    audioSources_.push_back(source);
  } else {
    std::erase(audioSources_, source);
  }
}

void World::Unregister(Behaviour& behaviour) {
  sequences_.StopAll(&behaviour);
  auto it = std::find(behaviours_.begin(), behaviours_.end(), &behaviour);
  // The slot is nulled, not erased, since a loop over the list may be running.
  if (it != behaviours_.end()) *it = nullptr;
}

size_t World::BehaviourCount() const {
  return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                           [](Behaviour* b) { return b != nullptr; }));
}

// Compares what the behaviour should be with what it was last told and calls only the hooks for
// the difference. Awake needs just an active node, even when the behaviour itself is disabled;
// OnEnable needs both. A behaviour under an inactive node stays unawoken until a later refresh
// finds the node active.
void World::RefreshLifecycle(Behaviour& b) {
  if (b.destroyed_ || tearingDown_) return;
  bool nodeActive = b.node()->ActiveInHierarchy();
  if (nodeActive && !b.awoken_) {
    b.awoken_ = true;
    SafeCall(b, "Awake", [&] { b.Awake(); });
  }
  bool wanted = nodeActive && b.enabled_ && !b.destroyed_;
  if (wanted && !b.enableCalled_) {
    // Set before the hook, so a refresh triggered inside OnEnable does not call it twice.
    b.enableCalled_ = true;
    SafeCall(b, "OnEnable", [&] { b.OnEnable(); });
  } else if (!wanted && b.enableCalled_) {
    b.enableCalled_ = false;
    SafeCall(b, "OnDisable", [&] { b.OnDisable(); });
  }
  // A hidden node's sequences end, as a hidden object's timed steps should.
  if (!nodeActive) sequences_.StopAll(&b);
}

void World::PostFocus(bool focused) {
  appEvents_.push_back({true, focused});
}
void World::PostPause(bool paused) {
  appEvents_.push_back({false, paused});
}

int World::AddPoller(std::function<void()> poll) {
  int id = nextPollerId_++;
  pollers_.push_back({id, std::move(poll)});
  return id;
}

void World::RemovePoller(int id) {
  std::erase_if(pollers_, [id](const Poller& p) { return p.id == id; });
}

void World::DeliverAppEvents() {
  std::vector<AppEvent> events;
  // Events posted by a handler land in the emptied queue and wait for the next Step.
  events.swap(appEvents_);
  for (const AppEvent& e : events) {
    if (e.isFocus) {
      app_.focused = e.value;
      if (!e.value) input_.Reset();
    } else {
      app_.paused = e.value;
    }
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
      Behaviour* b = behaviours_[i];
      if (!b || !b->IsActiveAndEnabled()) continue;
      if (e.isFocus) {
        SafeCall(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(e.value); });
      } else {
        SafeCall(*b, "OnApplicationPause", [&] { b->OnApplicationPause(e.value); });
      }
    }
  }
}

void World::RunPendingStarts(size_t count) {
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->started_ && b->IsActiveAndEnabled()) {
      b->started_ = true;
      SafeCall(*b, "Start", [&] { b->Start(); });
    }
  }
}

void World::Step(float dt) {
  if (dt < 0) dt = 0;
  clock_.unscaledDeltaTime = dt;
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += dt;
  ++clock_.frameCount;

  // 1. Input and events from outside.
  input_.BeginFrame();
  DeliverAppEvents();
  for (size_t i = 0; i < pollers_.size(); ++i) pollers_[i].poll();
  mainThread_.Drain();
  events_.Drain();

  // Counted after the outside events, so behaviours they create still start this frame; later ones
  // lie beyond count and wait.
  size_t count = behaviours_.size();
  RunPendingStarts(count);

  // 2. Physics steps due.
  physicsAccumulator_ += clock_.deltaTime;
  int steps = 0;
  const float frameDelta = clock_.deltaTime;
  // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next
  // frame. The slack keeps rounding from delaying a step that is due.
  while (physicsAccumulator_ + 1e-9 >= clock_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= clock_.fixedDeltaTime;
    ++steps;
    clock_.inFixedStep = true;
    // Code that reads deltaTime inside FixedUpdate sees the fixed step; the frame's value returns
    // afterwards.
    clock_.deltaTime = clock_.fixedDeltaTime;
    clock_.fixedTime += clock_.fixedDeltaTime;
    for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && b->IsActiveAndEnabled())
        SafeCall(*b, "FixedUpdate", [&] { b->FixedUpdate(); });
    }
    clock_.inFixedStep = false;
    clock_.deltaTime = frameDelta;
  }
  // At the cap the backlog is dropped, or slow frames would pile up ever more steps: 0.5 s at a
  // fixed step of 0.02 runs eight steps and discards 0.34 s.
  if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0.0;

  // 3. Frame calls in creation order; behaviours made during this pass start next frame.
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->IsActiveAndEnabled()) SafeCall(*b, "Update", [&] { b->Update(); });
  }

  // 4. Sequences due at the end of the frame, then the late frame calls.
  sequences_.ResumeDue();
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->IsActiveAndEnabled())
      SafeCall(*b, "LateUpdate", [&] { b->LateUpdate(); });
  }

  // 5. Nodes destroyed this frame.
  ProcessDestroys();
  std::erase(behaviours_, nullptr);

  // 6. Draw and sound.
  if (renderer_) renderer_->Draw(*this);
  if (audio_) audio_->Sync(*this);
}

void World::ProcessDestroys() {
  if (pendingDestroys_ == 0) return;
  pendingDestroys_ = 0;
  std::vector<Node*> marked;
  std::function<void(Node&)> collect = [&](Node& n) {
    if (n.destroyRequested_) {
      marked.push_back(&n);
      // A marked node's subtree goes with it; collecting a marked descendant too would leave a
      // dangling pointer once the ancestor is freed.
      return;
    }
    for (auto& child : n.children_) collect(*child);
  };
  collect(*root_);
  collect(*uiRoot_);
  for (Node* n : marked) DestroyNodeNow(n);
}

// Children go first, so a node's own OnDestroy calls run after those of everything below it.
void World::TearDown(Node& node) {
  for (auto& child : node.children_) TearDown(*child);
  for (auto& component : node.components_) {
    auto* b = dynamic_cast<Behaviour*>(component.get());
    if (!b || b->destroyed_) continue;
    if (b->enableCalled_) {
      b->enableCalled_ = false;
      SafeCall(*b, "OnDisable", [&] { b->OnDisable(); });
    }
    if (b->awoken_) SafeCall(*b, "OnDestroy", [&] { b->OnDestroy(); });
    b->destroyed_ = true;
    Unregister(*b);
  }
}

void World::DestroyNodeNow(Node* node) {
  if (!node || node == root_.get() || node == uiRoot_.get()) return;
  TearDown(*node);
  // DetachChild hands back the owning pointer, and dropping it here frees the node with its
  // subtree.
  if (Node* parent = node->parent_) parent->DetachChild(node);
}

// Frees the subtree before returning, so pointers into it are dead afterwards; the two roots and
// null are ignored.
void World::DestroyImmediate(Node* node) {
  DestroyNodeNow(node);
}
