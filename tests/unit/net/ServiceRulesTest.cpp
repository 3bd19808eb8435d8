// The service's own rules: the flood limits and the region list of its configuration.
#include <gtest/gtest.h>

#include "server/rooms/FloodGuard.h"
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
