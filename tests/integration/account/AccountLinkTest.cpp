// The account moves of the login flow against the real backend (accounts, the platform's
// stand-in and documents on loopback), in the game as the window builds it on the headless
// backend: a guest with progress moves to a platform account and keeps everything; a platform
// identity that already has its own account takes over the guest's progress only when the guest
// has more trophies; signing out and in again brings the progress back; a won match unlocks its
// platform achievements once, kept with the player's data.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BrokenDataKit.h"
#include "CloudTestSupport.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/ports/AuthService.h"
#include "server/app/ServerApp.h"
#include "server/storage/DocumentStore.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/LoginFlow.h"
#include "services/ProfileReader.h"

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

  // A platform sign-in that does not go through leaves the guest as it was, and says so.
  flow().PlayGamesLogin(LoginFlow::kSettings);
  ASSERT_TRUE(s.RunUntil([&] { return flow().state() == State::PlatformPrompt; }));
  flow().AnswerPlatformLogin(LoginFlow::PlatformAnswer{"ada", "not-made-yet", false});
  ASSERT_TRUE(s.RunUntil([&] { return s.told().find("did not go through") != std::string::npos; }))
      << s.Transcript();
  EXPECT_TRUE(flow().IsGuest());
  EXPECT_EQ(flow().state(), State::InMenu);
  EXPECT_EQ(Trophies(), 120);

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

TEST_F(Account, ProfilesOfOtherPlayersAndBotsAndTheFeedbackForm) {
  ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
  Play(75, "Ada");
  ProfileReader& reader = *ProfileReader::instance;

  // Another player's document, as the server shows it to others: the name through the word
  // filter, no statistics shown as dashes.
  ASSERT_TRUE(server.app()
                  .store()
                  ->Put("users", "other-player",
                        R"({"username":"Big Dick","trophy":310,"ava":99,"Badges":["Founder"]})", {})
                  .ok());
  reader.OpenPlayer("other-player", "", -1);
  EXPECT_TRUE(reader.loading());
  reader.OpenPlayer("other-player", "", -1);  // a second read while one is in flight
  ASSERT_TRUE(s.RunUntil([&] { return !reader.loading(); })) << s.Transcript();
  EXPECT_NE(s.told().find("Already loading"), std::string::npos);
  ASSERT_TRUE(reader.profile().has_value());
  const ProfileReader::Profile other = *reader.profile();
  EXPECT_EQ(other.name, "Player");
  EXPECT_EQ(other.trophies, 310);
  EXPECT_EQ(other.avatar, 99);  // the screen shows an avatar outside the catalogue as avatar 0
  EXPECT_EQ(other.winRatioText, "-");
  EXPECT_EQ(other.winningsText, "-");
  EXPECT_EQ(other.badges, (std::vector<std::string>{"Name", "Founder"}));
  EXPECT_FALSE(other.own);

  // Nobody under that id.
  reader.OpenPlayer("nobody-here", "", -1);
  ASSERT_TRUE(s.RunUntil([&] { return !reader.loading(); }));
  EXPECT_NE(s.told().find("Couldn't find user"), std::string::npos);

  // A bot's profile comes after its pretend load, from its made-up statistics.
  DataMap bot{{"Stats", DataMap{{"GamesPlayed", 3}, {"GamesWon", 2}, {"Winnings", 1500}}},
              {"trophy", 88}};
  reader.OpenBot(bot, "Zorba", 2);
  EXPECT_TRUE(reader.loading());
  s.RunUntil([] { return false; }, 0.05);
  EXPECT_TRUE(reader.loading());  // still pretending
  ASSERT_TRUE(s.RunUntil([&] { return !reader.loading(); }));
  ASSERT_TRUE(reader.profile().has_value());
  EXPECT_TRUE(reader.profile()->bot);
  EXPECT_EQ(reader.profile()->name, "Zorba");
  EXPECT_EQ(reader.profile()->winRatioText, "67%");
  EXPECT_EQ(reader.profile()->trophies, 88);

  // The own profile shows the stored name as it is.
  reader.OpenOwn();
  EXPECT_TRUE(reader.profile()->own);
  EXPECT_EQ(reader.profile()->name, "Ada");
  EXPECT_EQ(reader.profile()->trophies, 75);

  // Feedback: refused outside 4 to 200 letters, else merged into the player's feedback document.
  EXPECT_NE(reader.SendFeedback("").find("Type"), std::string::npos);
  EXPECT_NE(reader.SendFeedback("abc").find("at least 4"), std::string::npos);
  EXPECT_NE(reader.SendFeedback(std::string(201, 'a')).find("at most 200"), std::string::npos);
  EXPECT_EQ(reader.SendFeedback("Nice"), "");
  EXPECT_EQ(reader.SendFeedback("The bot is too strong in the second hall"), "");
  const std::string id = s.cloud().GetUserId();
  ASSERT_TRUE(s.RunUntil([&] {
    StoreRead stored = server.app().store()->Get("feedback", id);
    return stored.ok && stored.document &&
           stored.document->body.find("second hall") != std::string::npos;
  })) << s.Transcript();
  const std::string body = server.app().store()->Get("feedback", id).document->body;
  EXPECT_NE(body.find("\"Nice\""), std::string::npos) << body;
  EXPECT_EQ(body.find("abc"), std::string::npos) << body;
}

TEST_F(Account, ANameChangeCostsFiveCashAndNothingForARefusedOrUnchangedName) {
  ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
  Play(10, "Ada");
  // Cash as a purchase gives it, through the collection's counters.
  const int32_t start = s.cloud().ReadAmount(DataManager::cashKey);
  ASSERT_TRUE(CollectionManager::instance->ModifyAmount("SpecialCurrency", 12 - start));
  const int32_t cash = s.cloud().ReadAmount(DataManager::cashKey);
  ASSERT_EQ(cash, 12);
  struct Case {
    const char* name;
    bool changed;
    const char* why;
  };
  const Case cases[] = {
      {"", false, "Type a new name"},   {"Ada", false, "already"},
      {"a#b", false, "# * /"},          {"Big Dick", false, "word we don't allow"},
      {"Hitchcock", true, ""},          {"Sam Ethan", true, ""},
      {"Cumberbatch", false, "5 cash"},  // 2 cash left
  };
  int32_t expected = cash;
  for (const Case& c : cases) {
    const bool changed = flow().ConfirmNameFromChangeNameScreen(c.name);
    EXPECT_EQ(changed, c.changed) << c.name;
    if (changed) expected -= LoginFlow::kNameChangeCost;
    if (!changed) {
      EXPECT_NE(flow().problem().find(c.why), std::string::npos) << flow().problem();
    }
    s.RunUntil([] { return false; }, 0.05);
    EXPECT_EQ(s.cloud().ReadAmount(DataManager::cashKey), expected) << c.name;
  }
  EXPECT_EQ(Name(), "Sam Ethan");
}

TEST_F(Account, AWonMatchUnlocksItsPlatformAchievementsOnceKeptWithThePlayersData) {
  ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
  auto unlocked = [&] {
    std::vector<std::string> ids;
    const DataValue kept = s.cloud().Read("PlatformAchievements");
    if (const DataList* list = kept.AsList())
      for (const DataValue& id : *list) ids.push_back(id.ToText());
    return ids;
  };
  // A match against the bot won 5-0, its rewards run to their end.
  auto winFlawlessly = [&] {
    GameManager& game = *s.game->game();
    ScoreHandler& score = *s.game->score();
    if (!score.IsGameOn()) {
      game.setup().currentHallIndex = 0;
      game.TakeBetsForMatch("Normal");
      score.OnEnterHall("Normal", false, true, true, true);
    }
    for (int i = 0; i < 20 && score.IsGameOn(); ++i) score.Score(score.LocalRole());
    s.backend->RunFor(12.0);
  };
  const std::vector<std::string> both{"MatchWon", "FlawlessWin"};

  // Not signed in to the platform: nothing is reported.
  winFlawlessly();
  EXPECT_TRUE(unlocked().empty());

  // Signed in: the win and the flawless win, each once though the player wins twice.
  flow().PlayGamesLogin(LoginFlow::kSettings);
  AnswerPlatform("cleo", true);
  ASSERT_TRUE(s.RunUntil([&] {
    return flow().IsAuthenticatedWithProvider("PlayGames") && InMenu();
  })) << s.Transcript();
  winFlawlessly();
  EXPECT_EQ(unlocked(), both) << s.Transcript();
  winFlawlessly();
  EXPECT_EQ(unlocked(), both);

  // Kept on the server with the player's data: back after signing out and in again.
  ASSERT_TRUE(s.Settle());
  SignOut();
  flow().LoginWithMethod(LoginFlow::kPlatform);
  AnswerPlatform("cleo", false);
  ASSERT_TRUE(s.RunUntil([&] { return InMenu(); })) << s.Transcript();
  EXPECT_EQ(unlocked(), both);
}
