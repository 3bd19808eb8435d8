// The operator's settings: file lines, flags over the file, and bad input refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/http/RateLimiter.h"
#include "server/http/ServerConfig.h"

TEST(ServerConfig, FlagsWinOverTheConfigFile) {
  auto path = std::filesystem::temp_directory_path() / "tabletide-config-test.conf";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // parser opens it. The lines cover a comment, blanks around the equals sign, and a comment after
  // a value.
  std::ofstream(path) << "# backend\nport = 9000\nhost=0.0.0.0\n  data-dir = /srv/tt  # where\n";
  // Keeps the characters alive that argv points to.
  std::string file = path.string();
  // The file says port 9000 and the flag 9100. "settings" after --help is no truth word, so it
  // must stay positional.
  const char* argv[] = {"tabletide-server", "--config", file.c_str(), "--port=9100",
                        "--help",           "settings", "get",        "out.json"};
  ServerConfig config;
  std::string error;
  ASSERT_TRUE(config.ParseCommandLine(8, argv, &error)) << error;
  EXPECT_EQ(config.GetInt("port", 0), 9100);
  EXPECT_EQ(config.Get("host"), "0.0.0.0");
  EXPECT_EQ(config.Get("data-dir"), "/srv/tt");
  EXPECT_TRUE(config.GetBool("help", false));
  EXPECT_EQ(config.positional(), (std::vector<std::string>{"settings", "get", "out.json"}));
  config.Set("threads", "many");
  // A value that is not a number yields nothing, rather than quietly becoming the fallback 64.
  EXPECT_FALSE(config.GetInt("threads", 64).has_value());

  std::ofstream(path) << "port 9000\n";
  ServerConfig broken;
  EXPECT_FALSE(broken.ParseCommandLine(3, argv, &error));
  EXPECT_NE(error.find(":1:"), std::string::npos);
  const char* dangling[] = {"tabletide-server", "--port"};
  EXPECT_FALSE(ServerConfig().ParseCommandLine(2, dangling, &error));
  std::filesystem::remove(path);
}

TEST(RateLimiter, AllowsTheBurstThenRefusesPerKey) {
  // The second number is the burst: three requests pass at once and the fourth is refused, while
  // another key has its own allowance.
  RateLimiter limiter(1.0, 3.0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a"));
  EXPECT_FALSE(limiter.Allow("a"));
  EXPECT_TRUE(limiter.Allow("b"));
  // Zeros switch the limiter off.
  RateLimiter off(0, 0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Allow("a"));
}

TEST(ServerConfig, SwitchesTakeATruthWordOrNothing) {
  struct Case {
    std::vector<const char*> words;
    bool logRequests;
    std::vector<std::string> positional;
  };
  // A switch takes the next word only if that is a truth word. After "false", the --port flag
  // still gets its 9; "settings" is left as a command.
  const Case cases[] = {
      {{"--log-requests"}, true, {}},
      {{"--log-requests", "true"}, true, {}},
      {{"--log-requests", "false", "--port", "9"}, false, {}},
      {{"--log-requests", "off"}, false, {}},
      {{"--log-requests=no"}, false, {}},
      {{"--log-requests", "settings", "get"}, true, {"settings", "get"}},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"tabletide-server"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    ServerConfig config;
    std::string error;
    ASSERT_TRUE(config.ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &error))
        << error;
    EXPECT_EQ(config.GetBool("log-requests", false), c.logRequests) << c.words.size();
    EXPECT_EQ(config.positional(), c.positional) << c.words.size();
  }
}

TEST(RateLimiter, AGivenBackRequestCostsNothing) {
  RateLimiter limiter(0.001, 2.0);
  // With a burst of 2, ten rounds pass only because each request is given back. The key "wrong"
  // gives nothing back and stops at its third.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(limiter.Allow("right"));
    limiter.GiveBack("right");
  }
  EXPECT_TRUE(limiter.Allow("wrong"));
  EXPECT_TRUE(limiter.Allow("wrong"));
  EXPECT_FALSE(limiter.Allow("wrong"));
}
