#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Sequence.h"

class Behaviour;
struct GameClock;

// A running sequence: its owner, its name, the coroutine to resume and what it waits for.
struct SequenceState {
  Behaviour* owner = nullptr;
  std::string name;
  Sequence::Handle root;
  Sequence::Handle resumeAt;
  SequenceWait wait;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

// Runs the world's sequences: starts them, resumes those due at the end of each frame, and stops
// them by name or owner.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const GameClock& clock) : clock_(clock) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Starts a sequence under a name on its owner, first stopping a running one of the same name.
  // The sequence runs at once up to its first wait.
  void Start(Behaviour* owner, std::string name, Sequence sequence);
  // Stops the owner's running sequence of that name, if any.
  void Stop(const Behaviour* owner, std::string_view name);
  // Stops every sequence of the owner.
  void StopAll(const Behaviour* owner);
  // True when the owner runs a sequence of that name.
  bool IsRunning(const Behaviour* owner, std::string_view name) const;
  // Number of sequences running in the world.
  size_t RunningCount() const;
  // Resumes every sequence that falls due at the end of this frame.
  void ResumeDue();
  // True while the end-of-frame resumption runs.
  bool inEndOfFrame() const { return inEndOfFrame_; }
  // The clock the waits read.
  const GameClock& clock() const { return clock_; }

 private:
  void Resume(SequenceState& state);
  void Destroy(SequenceState& state);
  bool Due(const SequenceState& state) const;
  void Compact();

  const GameClock& clock_;
  std::vector<std::unique_ptr<SequenceState>> states_;
  bool inEndOfFrame_ = false;
};

// The scheduler whose sequence is being started or resumed right now (set while one runs).
SequenceScheduler* CurrentSequenceScheduler();
