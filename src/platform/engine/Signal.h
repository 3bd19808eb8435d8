#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Connection.h"

// A typed announcement from a lower layer to whoever listens above it. Listeners are called in
// the order they connected; a listener connected or disconnected during an emit (its own or
// another's) takes effect at once without disturbing the emit: the emit walks a copy of the
// list and skips listeners that were disconnected meanwhile. Main thread only.
template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {}
  ~Signal() { state_->alive = false; }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Connects a listener; it stays connected while the returned handle lives.
  [[nodiscard]] Connection Connect(Listener listener) {
    auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
    state_->slots.push_back(slot);
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Connection([weakState, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->connected = false;
      if (auto state = weakState.lock()) {
        auto& slots = state->slots;
        slots.erase(std::remove(slots.begin(), slots.end(), s), slots.end());
      }
    });
  }

  // Calls every connected listener with the arguments.
  void Emit(Args... args) const {
    std::vector<std::shared_ptr<Slot>> snapshot = state_->slots;
    std::shared_ptr<State> keep = state_;
    for (const auto& slot : snapshot) {
      if (!keep->alive) return;  // the signal's owner was destroyed by a listener
      if (slot->connected) slot->listener(args...);
    }
  }

  // Number of connected listeners.
  size_t listenerCount() const { return state_->slots.size(); }

 private:
  struct Slot {
    Listener listener;
    bool connected = true;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    bool alive = true;
  };
  std::shared_ptr<State> state_;
};
