#pragma once

#include <functional>
#include <utility>
#include <vector>

// Calls deferred to a later point of the frame: a lower layer posts what happened and the
// queue's owner drains it where listeners may safely change the scene (the world drains one at
// the start of every frame). Work posted while draining runs in the next drain. Main thread only.
class EventQueue {
 public:
  // Queues a call for the next drain.
  void Post(std::function<void()> call) { pending_.push_back(std::move(call)); }
  // Runs what was queued before this drain began, in posting order.
  void Drain() {
    std::vector<std::function<void()>> now;
    now.swap(pending_);
    for (auto& call : now) call();
  }
  // Number of calls waiting.
  size_t Pending() const { return pending_.size(); }

 private:
  std::vector<std::function<void()>> pending_;
};
