// The account moves of the login flow against the real backend (accounts, the platform's
// stand-in and documents on loopback), in the game as the window builds it on the headless
// backend: a guest with progress moves to a platform account and keeps everything; a platform
// identity that already has its own account takes over the guest's progress only when the guest
// has more trophies; signing out and in again brings the progress back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BrokenDataKit.h"
#include "CloudTestSupport.h"
#include "app/OnlineServices.h"
#include "platform/ports/AuthService.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/LoginFlow.h"

namespace {

using State = LoginFlow::State;

struct Account : ::testing::Test {
  TemporaryFolder folder;
  BackendServer server{folder.path() / "server"};
  BrokenDataSession s{folder.path() / "device", server.url()};

  LoginFlow& flow() { return *s.services->login(); }
  bool InMenu() { return flow().state() == State::InMenu && s.loaded(); }
  // The player's progress as the game holds it.
  int32_t Trophies() { return s.cloud().ReadAmount(DataManager::trophyKey); }
  std::string Name() { return s.cloud().Read(DataManager::usernameKey).ToText(); }
  void Play(int32_t trophies, const std::string& name) {
    s.cloud().Write(DataManager::trophyKey, trophies);
    s.cloud().Write(DataManager::usernameKey, name);
    ASSERT_TRUE(s.Settle());
  }
  // The platform's sign-in asks; the player types a platform account's name and password.
  void AnswerPlatform(const std::string& name, bool create) {
    ASSERT_TRUE(s.RunUntil([&] { return flow().state() == State::PlatformPrompt; }))
        << s.Transcript();
    flow().AnswerPlatformLogin(LoginFlow::PlatformAnswer{name, "secret-" + name, create});
  }
  // Signs out and waits for the login screen's method panel.
  void SignOut() {
    flow().LogOut();
    ASSERT_TRUE(s.RunUntil([&] { return flow().state() == State::ChoosingMethod; }))
        << s.Transcript();
    EXPECT_EQ(s.services->auth().currentUser(), nullptr);
  }
};

}  // namespace

TEST_F(Account, AGuestWithProgressMovesToAPlatformAccountAndKeepsItAcrossSignOut) {
  ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
  Play(120, "Ada");
  const std::string guestId = s.cloud().GetUserId();
  EXPECT_TRUE(flow().IsGuest());

  // From the settings: the guest links a new platform account.
  flow().PlayGamesLogin(LoginFlow::kSettings);
  AnswerPlatform("ada", true);
  ASSERT_TRUE(s.RunUntil([&] { return flow().IsAuthenticatedWithProvider("PlayGames"); }))
      << s.Transcript();
  ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
  EXPECT_EQ(s.cloud().GetUserId(), guestId);  // the same account, now not a guest
  EXPECT_FALSE(flow().IsGuest());
  EXPECT_EQ(Trophies(), 120);
  EXPECT_EQ(Name(), "Ada");
  // Linked once, the settings entry does nothing more.
  flow().PlayGamesLogin(LoginFlow::kSettings);
  EXPECT_EQ(flow().state(), State::InMenu);

  // Signing out and in again with the platform account brings it all back.
  SignOut();
  EXPECT_TRUE(s.cloud().yourData.empty());
  flow().LoginWithMethod(LoginFlow::kPlatform);
  AnswerPlatform("ada", false);
  ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
  EXPECT_EQ(s.cloud().GetUserId(), guestId);
  EXPECT_EQ(Trophies(), 120);
  EXPECT_EQ(Name(), "Ada");
}

TEST_F(Account, LinkingToAnIdentityWithItsOwnAccountKeepsTheDataWithMoreTrophies) {
  struct Case {
    int32_t platformTrophies;
    int32_t guestTrophies;
    const char* kept;
  };
  // More trophies on the guest: the guest's progress becomes the platform account's; fewer: the
  // platform account's own stays.
  const Case cases[] = {{40, 200, "Guest"}, {300, 10, "Platform"}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string identity = "bob" + std::to_string(n++);
    // The platform identity's own account, played before on this device.
    ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
    SignOut();
    flow().LoginWithMethod(LoginFlow::kPlatform);
    AnswerPlatform(identity, true);
    ASSERT_TRUE(s.RunUntil([&] { return InMenu() && !flow().IsGuest(); })) << s.Transcript();
    const std::string platformId = s.cloud().GetUserId();
    Play(c.platformTrophies, "Platform");
    SignOut();

    // A new guest plays, then links to that identity.
    flow().LoginWithMethod(LoginFlow::kGuest);
    ASSERT_TRUE(s.RunUntil([&] { return InMenu() && flow().IsGuest(); })) << s.Transcript();
    Play(c.guestTrophies, "Guest");
    flow().PlayGamesLogin(LoginFlow::kSettings);
    AnswerPlatform(identity, false);
    // The link is refused (the identity has its account), so the game signs in to that one.
    ASSERT_TRUE(s.RunUntil([&] { return InMenu() && s.cloud().GetUserId() == platformId; }))
        << s.Transcript();
    EXPECT_EQ(Name(), c.kept);
    EXPECT_EQ(Trophies(), std::max(c.platformTrophies, c.guestTrophies));
    EXPECT_TRUE(s.cloud().cachedDataOnTransition.empty());
    // What was kept is what the server holds for the account.
    ASSERT_TRUE(s.Settle());
    SignOut();
    flow().LoginWithMethod(LoginFlow::kPlatform);
    AnswerPlatform(identity, false);
    ASSERT_TRUE(s.RunUntil([&] { return InMenu() && s.cloud().GetUserId() == platformId; }))
        << s.Transcript();
    EXPECT_EQ(Name(), c.kept);
  }
}
