#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/engine/World.h"

TEST(Signal, CallsListenersInOrderUntilTheirHandlesGo) {
  Signal<int> changed;
  std::vector<std::string> calls;
  Connection a = changed.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
  {
    Connection b = changed.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
    changed.Emit(1);
  }
  changed.Emit(2);
  a.Disconnect();
  changed.Emit(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_EQ(changed.listenerCount(), 0u);
}

TEST(Signal, ListenersChangingTheListDuringAnEmit) {
  Signal<> fired;
  std::vector<std::string> calls;
  Connection second;
  std::optional<Connection> late;
  // The first listener disconnects the second and connects a third: the second is skipped in
  // this emit, the third is called from the next one on.
  Connection first = fired.Connect([&] {
    calls.push_back("first");
    second.Disconnect();
    if (!late) late = fired.Connect([&] { calls.push_back("late"); });
  });
  second = fired.Connect([&] { calls.push_back("second"); });
  fired.Emit();
  fired.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Signal, AListenerMayDisconnectItselfOrDestroyTheSignal) {
  auto owner = std::make_unique<Signal<>>();
  int calls = 0;
  Connection self;
  self = owner->Connect([&] {
    ++calls;
    self.Disconnect();
  });
  Connection killer = owner->Connect([&] { owner.reset(); });
  Connection after = owner->Connect([&] { ++calls; });
  owner->Emit();  // the third listener is not reached: its signal is gone
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(self.connected());
  // Handles outliving their signal disconnect harmlessly.
  killer.Disconnect();
}

TEST(EventQueue, TheWorldDrainsDeferredCallsAtTheStartOfTheNextFrame) {
  World world;
  std::vector<int> seen;
  world.events().Post([&] {
    seen.push_back(1);
    world.events().Post([&] { seen.push_back(2); });  // posted while draining: next frame
  });
  EXPECT_TRUE(seen.empty());
  world.Step(0.02f);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  world.Step(0.02f);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}
