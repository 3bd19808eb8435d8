/*
 * Keeps one heap-allocated state per sequence and drives its coroutine from one wait to the next.
 * Start runs a sequence at once; ResumeDue later polls each state's wait and resumes those due. A
 * sequence that is executing cannot be destroyed, so stopping it only raises a flag that Resume
 * acts on once control returns. Dead states stay in the list until Compact, which keeps indices
 * valid during a pass.
 */
#include "platform/engine/SequenceScheduler.h"

#include <algorithm>

#include "platform/engine/GameClock.h"

namespace {
thread_local SequenceScheduler* g_current = nullptr;

class CurrentScope {
 public:
  // Restores the previous scheduler on exit, since a running sequence may start another and must
  // still find its own scheduler afterwards.
  explicit CurrentScope(SequenceScheduler* s) : previous_(g_current) { g_current = s; }
  ~CurrentScope() { g_current = previous_; }

 private:
  SequenceScheduler* previous_;
};
}  // namespace

SequenceScheduler* CurrentSequenceScheduler() {
  return g_current;
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& state : states_)
    if (state) Destroy(*state);
}

void SequenceScheduler::Start(Behaviour* owner, std::string name, Sequence sequence) {
  // Stopping comes before the validity check, so an empty sequence just ends the running one.
  Stop(owner, name);
  if (!sequence.valid()) return;
  auto state = std::make_unique<SequenceState>();
  state->owner = owner;
  state->name = std::move(name);
  state->root = sequence.Release();
  state->root.promise().state = state.get();
  state->resumeAt = state->root;
  // The state itself does not move when states_ grows, as it may while the coroutine runs.
  SequenceState& ref = *state;
  states_.push_back(std::move(state));
  Resume(ref);
}

void SequenceScheduler::Stop(const Behaviour* owner, std::string_view name) {
  for (auto& state : states_) {
    if (!state || state->finished || state->owner != owner || state->name != name) continue;
    if (state->running) {
      state->stopRequested = true;
    } else {
      Destroy(*state);
    }
  }
}

void SequenceScheduler::StopAll(const Behaviour* owner) {
  for (auto& state : states_) {
    if (!state || state->finished || state->owner != owner) continue;
    if (state->running) {
      state->stopRequested = true;
    } else {
      Destroy(*state);
    }
  }
}

bool SequenceScheduler::IsRunning(const Behaviour* owner, std::string_view name) const {
  return std::any_of(states_.begin(), states_.end(), [&](const auto& s) {
    return s && !s->finished && !s->stopRequested && s->owner == owner && s->name == name;
  });
}

size_t SequenceScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(states_.begin(), states_.end(), [](const auto& s) {
    return s && !s->finished && !s->stopRequested;
  }));
}

bool SequenceScheduler::Due(const SequenceState& s) const {
  if (s.running || s.finished || s.stopRequested) return false;
  if (clock_.frameCount < s.wait.frame) return false;
  constexpr double kSlack = 1e-9;
  switch (s.wait.kind) {
    case SequenceWait::Kind::GameTime:
      return clock_.time + kSlack >= s.wait.due;
    case SequenceWait::Kind::RealTime:
      return clock_.unscaledTime + kSlack >= s.wait.due;
    case SequenceWait::Kind::Until:
      return !s.wait.predicate || s.wait.predicate();
    default:
      return true;
  }
}

void SequenceScheduler::ResumeDue() {
  inEndOfFrame_ = true;
  // The size is read anew each turn because a resumed sequence may append others.
  for (size_t i = 0; i < states_.size(); ++i) {
    SequenceState* state = states_[i].get();
    if (state && Due(*state)) Resume(*state);
  }
  inEndOfFrame_ = false;
  Compact();
}

void SequenceScheduler::Resume(SequenceState& state) {
  CurrentScope scope(this);
  state.running = true;
  // Cleared first, because the coroutine writes its next wait during resume().
  state.wait = {};
  state.resumeAt.resume();
  state.running = false;
  if (state.finished || state.stopRequested) Destroy(state);
}

void SequenceScheduler::Destroy(SequenceState& state) {
  if (state.root) {
    // The fields are cleared before the frame dies, so a destructor in it that calls Stop finds
    // the state finished.
    Sequence::Handle root = state.root;
    state.root = {};
    state.resumeAt = {};
    state.finished = true;
    root.destroy();
  }
  state.finished = true;
}

void SequenceScheduler::Compact() {
  if (inEndOfFrame_) return;
  std::erase_if(states_, [](const auto& s) { return !s || (s->finished && !s->running); });
}
