// The service's own rules: the flood limits, the log's limit on lines about bad peers and the
// region list of its configuration.
#include <gtest/gtest.h>

#include "server/rooms/FloodGuard.h"
#include "server/rooms/LogThrottle.h"
#include "server/rooms/RoomServerConfig.h"

TEST(FloodGuard, AllowsBurstsAndASteadyRateButNotMore) {
  FloodLimits limits;
  limits.messagesPerSecond = 10;
  limits.messageBurst = 20;
  limits.bytesPerSecond = 1000;
  limits.byteBurst = 2000;
  FloodGuard guard(limits, 0.0);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(guard.Allow(0.0, 10)) << i;
  EXPECT_FALSE(guard.Allow(0.0, 10)) << "the burst is spent";

  FloodGuard steady(limits, 0.0);
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(steady.Allow(i * 0.1, 10)) << i;  // 10 a second

  FloodGuard bytes(limits, 0.0);
  EXPECT_TRUE(bytes.Allow(0.0, 1500));
  EXPECT_FALSE(bytes.Allow(0.0, 600)) << "too many bytes at once";
}

TEST(LogThrottle, LetsAFewLinesThroughAWindowAndCountsTheRestOnce) {
  LogThrottle throttle(3, 10.0);
  int passed = 0;
  for (int i = 0; i < 1000; ++i) passed += throttle.Allow(100.0 + i * 0.005);
  EXPECT_EQ(passed, 3);
  EXPECT_EQ(throttle.TakeLeftOut(105.0), 0u) << "the window is still open";
  EXPECT_EQ(throttle.TakeLeftOut(110.0), 997u);
  EXPECT_EQ(throttle.TakeLeftOut(130.0), 0u) << "handed over once";
  // A new window lets lines through again, and a quiet one has nothing to tell.
  EXPECT_TRUE(throttle.Allow(131.0));
  EXPECT_EQ(throttle.TakeLeftOut(150.0), 0u);
  // At the end, the open window's count too.
  for (int i = 0; i < 5; ++i) throttle.Allow(151.0);
  EXPECT_EQ(throttle.TakeAllLeftOut(), 2u);
  EXPECT_EQ(throttle.TakeAllLeftOut(), 0u);
  // A clock that stands still never reopens the window.
  LogThrottle still(2, 1.0);
  for (int i = 0; i < 50; ++i) still.Allow(7.0);
  EXPECT_FALSE(still.Allow(7.0));
  EXPECT_EQ(still.TakeLeftOut(7.0), 0u);
}

TEST(RoomServerConfig, ParsesRegionListsAndRefusesUnknownRegions) {
  std::string error;
  auto regions = RoomServerConfig::ParseRegions("eu:5055,us:5056x4,asia", &error);
  ASSERT_TRUE(regions) << error;
  ASSERT_EQ(regions->size(), 3u);
  EXPECT_EQ((*regions)[0].region, "eu");
  EXPECT_EQ((*regions)[0].port, 5055);
  EXPECT_EQ((*regions)[1].listeners, 4);
  EXPECT_EQ((*regions)[2].port, 0) << "no port: any free one";

  for (const char* bad :
       {"", "mars:1", "eu:5055,eu:5056", "eu:http", "eu:70000", "eu:1x0", "eu:1x99", "EU:1"}) {
    EXPECT_FALSE(RoomServerConfig::ParseRegions(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}
