// The notifications for the time away, on a test clock: what leaving the app schedules (a table
// of bag and free-spin times), that coming back cancels it all, and that a notification is
// delivered to the desktop's display when its moment comes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "common/Ticks.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"
#include "platform/phone/DesktopNotifications.h"
#include "platform/phone/NotificationDisplay.h"
#include "services/NotificationsManager.h"

namespace {
// A desktop display that keeps what it was asked to show.
struct ShownList : NotificationDisplay {
  bool Show(const std::string& title, const std::string& text, const std::string&) override {
    shown.push_back(title + " / " + text);
    return true;
  }
  void CloseAll() override { ++closes; }
  std::vector<std::string> shown;
  int closes = 0;
};

// The world with the manager, on a wall clock the test moves by hand.
struct AwayWorld {
  AwayWorld() : backend(world), notifications(&display) {
    Ticks::SetClockForTests([this] { return now; });
    manager = world.CreateBehaviour<NotificationsManager>("Notifications", nullptr, &notifications);
    backend.RunFrames(1);
  }
  ~AwayWorld() { Ticks::SetClockForTests({}); }
  int64_t Delay(const LocalNotifications::Notification& n) const {
    return (n.fireTicks - Ticks::NowLocal()) / Ticks::kPerSecond;
  }
  std::chrono::system_clock::time_point now =
      std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
  World world{3};
  HeadlessBackend backend;
  ShownList display;
  DesktopNotifications notifications;
  NotificationsManager* manager = nullptr;
};
}  // namespace

TEST(Notifications, LeavingSchedulesTheKindsAtTheirTimesAndComingBackCancelsThem) {
  using Scheduled = std::vector<std::pair<std::string, int64_t>>;  // title, seconds from now
  const std::string bag = "Your bag is ready!";
  const std::string spin = "Your daily free spin is available!";
  const std::string remind = "Your next opponent is waiting!";
  struct Case {
    const char* what;
    std::vector<int32_t> bags;  // seconds left of the bags opening, in slot order
    int32_t freeSpin;
    Scheduled expected;
  } cases[] = {
      {"two bags: the sooner one; a spin 3 s away is too close",
       {300, 120},
       3,
       {{bag, 120}, {remind, 86400}, {remind, 604800}}},
      {"no bag opening, the spin in an hour",
       {},
       3600,
       {{spin, 3600}, {remind, 86400}, {remind, 604800}}},
      {"the smallest of three",
       {500, 700, 200},
       0,
       {{bag, 200}, {remind, 86400}, {remind, 604800}}},
      {"a first bag that is done holds the others back",
       {0, 50},
       0,
       {{remind, 86400}, {remind, 604800}}},
      {"a bag 5 s away is too close", {5, 400}, 0, {{remind, 86400}, {remind, 604800}}},
  };
  for (const Case& c : cases) {
    AwayWorld w;
    w.manager->openingBagsTimeLeft = [&c] { return c.bags; };
    w.manager->freeSpinTimeLeft = [&c] { return c.freeSpin; };
    EXPECT_EQ(w.notifications.channel().id, "channel_id");
    EXPECT_EQ(w.notifications.channel().name, "Notifications Channel");
    EXPECT_EQ(w.notifications.channel().importance, 3);

    w.world.PostFocus(false);
    w.backend.RunFrames(1);
    Scheduled got;
    for (const auto& n : w.notifications.pending()) {
      got.emplace_back(n.title, w.Delay(n));
      EXPECT_EQ(n.channelId, "channel_id");
      EXPECT_EQ(n.smallIcon, "icon_0");
      EXPECT_EQ(n.largeIcon, "icon_1");
      EXPECT_EQ(n.text, NotificationsManager::TextsOf(n.title == bag    ? "BagSlot"
                                                      : n.title == spin ? "FreeSpin"
                                                                        : "PlayReminder0")
                            .text);
    }
    EXPECT_EQ(got, c.expected) << c.what;

    w.world.PostFocus(true);
    w.backend.RunFrames(1);
    EXPECT_TRUE(w.notifications.pending().empty()) << c.what;
  }
  EXPECT_EQ(NotificationsManager::TextsOf("Unknown").title, remind);
}

TEST(Notifications, AReminderReachesTheDesktopWhenItsDayComes) {
  AwayWorld w;
  w.world.PostFocus(false);
  w.backend.RunFrames(1);
  ASSERT_EQ(w.notifications.pending().size(), 2u);
  // Just short of a day nothing shows; a day on, the first reminder does.
  w.now += std::chrono::seconds(86399);
  w.backend.RunFrames(1);
  EXPECT_TRUE(w.display.shown.empty());
  w.now += std::chrono::seconds(2);
  w.backend.RunFrames(1);
  EXPECT_EQ(w.display.shown,
            std::vector<std::string>{"Your next opponent is waiting! / Play now!"});
  EXPECT_EQ(w.notifications.pending().size(), 1u);
  // Back in the game: the rest is cancelled and the desktop's are taken down.
  const int closes = w.display.closes;
  w.world.PostFocus(true);
  w.backend.RunFrames(1);
  EXPECT_TRUE(w.notifications.pending().empty());
  EXPECT_GT(w.display.closes, closes);
}
