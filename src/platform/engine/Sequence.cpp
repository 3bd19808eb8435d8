/*
 * Suspends coroutines by writing down what each one waits for, and leaves resuming to the
 * scheduler. An awaiter carries its wait to Suspend, which stamps it with the clock and stores it
 * with the handle on the shared SequenceState. A nested sequence borrows its parent's state and
 * hands control back when it ends. Waits work only while a scheduler is running the sequence.
 */
#include "platform/engine/Sequence.h"

#include <exception>
#include <string>

#include "common/Log.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/SequenceScheduler.h"

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& promise = h.promise();
  // A nested sequence resumes its parent directly. After a failure or a stop it does not, so
  // control returns to the scheduler, which destroys the whole chain.
  if (promise.continuation && !(promise.state && promise.state->stopRequested)) {
    return promise.continuation;
  }
  if (promise.state && !promise.continuation) promise.state->finished = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  std::string what = "unknown failure";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("sequence " + (state ? state->name : std::string("?")) + " failed: " + what);
  if (state) state->stopRequested = true;
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  handle_.promise().state = parent.promise().state;
  handle_.promise().continuation = parent;
  return handle_;
}

namespace sequence_detail {

void Suspend(Sequence::Handle h, SequenceWait wait) {
  SequenceState* state = h.promise().state;
  SequenceScheduler* scheduler = CurrentSequenceScheduler();
  if (!state || !scheduler) {
    Log::Error("a sequence waited outside the scheduler; it will never resume");
    return;
  }
  const GameClock& clock = scheduler->clock();
  // ResumeDue also visits sequences started during its pass, so a wait made there must target the
  // next frame: Wait(0) in frame 10 gives 11 there but 10 from an Update.
  const unsigned long long thisPass = clock.frameCount + (scheduler->inEndOfFrame() ? 1 : 0);
  switch (wait.kind) {
    case SequenceWait::Kind::GameTime:
      // The duration becomes an absolute time: 0.5 asked at 12.0 is due at 12.5.
      wait.due += clock.time;
      break;
    case SequenceWait::Kind::RealTime:
      wait.due += clock.unscaledTime;
      break;
    default:
      break;
  }
  wait.frame = wait.kind == SequenceWait::Kind::NextFrame ? clock.frameCount + 1 : thisPass;
  state->wait = std::move(wait);
  state->resumeAt = h;
}

}  // namespace sequence_detail

using sequence_detail::Awaiter;

Awaiter Wait(float seconds) {
  return Awaiter{SequenceWait{SequenceWait::Kind::GameTime, static_cast<double>(seconds), 0, {}}};
}

Awaiter WaitRealtime(float seconds) {
  return Awaiter{SequenceWait{SequenceWait::Kind::RealTime, static_cast<double>(seconds), 0, {}}};
}

Awaiter EndOfFrame() {
  return Awaiter{SequenceWait{SequenceWait::Kind::EndOfFrame, 0, 0, {}}};
}

Awaiter NextFrame() {
  return Awaiter{SequenceWait{SequenceWait::Kind::NextFrame, 0, 0, {}}};
}

Awaiter Until(std::function<bool()> condition) {
  return Awaiter{SequenceWait{SequenceWait::Kind::Until, 0, 0, std::move(condition)}};
}
