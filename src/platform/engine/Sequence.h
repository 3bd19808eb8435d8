#pragma once

#include <coroutine>
#include <functional>
#include <utility>

struct SequenceState;

// A timed sequence of steps: a C++20 coroutine that waits in game seconds.
//   Sequence Blink() { sprite->SetEnabled(false); co_await Wait(0.5f); sprite->SetEnabled(true); }
// Start it on a behaviour with StartSequence(name, Blink()). A sequence may await another one.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  // True when this object holds a coroutine.
  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// What a suspended sequence is waiting for.
struct SequenceWait {
  enum class Kind { None, GameTime, RealTime, EndOfFrame, NextFrame, Until } kind = Kind::None;
  double due = 0.0;
  unsigned long long frame = 0;
  std::function<bool()> predicate;
};

namespace sequence_detail {
// Records the wait on the running sequence's state; used by the awaitables below.
void Suspend(Sequence::Handle h, SequenceWait wait);
struct Awaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { Suspend(h, std::move(wait)); }
  void await_resume() const noexcept {}
};
}  // namespace sequence_detail

// Waits the given number of game seconds (scaled time); resumes at the end of the frame it falls
// due in.
sequence_detail::Awaiter Wait(float seconds);
// Waits the given number of real seconds, whatever the time scale.
sequence_detail::Awaiter WaitRealtime(float seconds);
// Waits until the end of the current frame (of the next one when already at a frame's end).
sequence_detail::Awaiter EndOfFrame();
// Waits one frame.
sequence_detail::Awaiter NextFrame();
// Waits until the condition holds, checked once per frame.
sequence_detail::Awaiter Until(std::function<bool()> condition);
