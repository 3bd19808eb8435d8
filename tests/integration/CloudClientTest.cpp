// The game's cloud client against the embedded server: sign-in kept across runs, documents,
// merges, transactions, server time, and the state notification.
#include <gtest/gtest.h>

#include <optional>

#include "CloudTestSupport.h"
#include "app/GameCloud.h"
#include "common/Ticks.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/CloudDatabase.h"
#include "server/documents/LeaderboardWeek.h"

namespace {

// Stands for one run of the game: its own main-thread queue and its own cloud stack over the given
// folder. With no url the stack runs on the embedded server, and a second Client on the same
// folder plays the next run.
struct Client {
  explicit Client(const std::filesystem::path& folder, std::string url = "",
                  DataMap settings = {{"entryFees", DataList{0, 20, 50}}, {"updateCheck", "off"}}) {
    GameCloudOptions options;
    options.serverUrl = std::move(url);
    options.dataFolder = folder;
    options.defaultSettings = std::move(settings);
    stack = GameCloud::Start(options, queue);
  }
  // Turns the callback call into a blocking one. The callback sets got while PumpUntil drains the
  // queue, so the result is nullopt when no answer came within PumpUntil's ten seconds; that is
  // why the tests check the optional before its fields.
  std::optional<DocumentResult> Read(
      const std::string& c, const std::string& id,
      CloudDatabase::Source source = CloudDatabase::Source::Default) {
    std::optional<DocumentResult> got;
    stack->database().Get(
        c, id, [&](const DocumentResult& r) { got = r; }, source);
    PumpUntil(queue, [&] { return got.has_value(); });
    return got;
  }
  std::optional<WriteResult> Set(const std::string& c, const std::string& id,
                                 const DataMap& fields) {
    std::optional<WriteResult> got;
    stack->database().Set(c, id, fields, [&](const WriteResult& r) { got = r; });
    PumpUntil(queue, [&] { return got.has_value(); });
    return got;
  }
  // Declared before stack, so it is built first and destroyed last: the stack is started with a
  // reference to this queue and must not outlive it.
  MainThreadQueue queue;
  std::unique_ptr<GameCloud> stack;
};

}  // namespace

// Two runs over one folder. The inner block destroys the first client before the second opens the
// same folder, so what the second one knows of the user must have come from disk.
TEST(CloudClient, GuestSignInIsKeptAndAnnouncedOnTheNextRun) {
  TemporaryFolder folder;
  std::string userId;
  {
    Client client(folder.path());
    ASSERT_TRUE(client.stack && client.stack->embedded());
    int notifications = 0;
    client.stack->auth().AddStateListener([&] { ++notifications; });
    // The restored (empty) state is announced once after start-up.
    ASSERT_TRUE(PumpUntil(client.queue, [&] { return notifications == 1; }));
    EXPECT_EQ(client.stack->auth().currentUser(), nullptr);

    std::optional<AuthResult> signedIn;
    client.stack->auth().SignInAnonymously([&](const AuthResult& r) { signedIn = r; });
    ASSERT_TRUE(PumpUntil(client.queue, [&] { return signedIn.has_value(); }));
    ASSERT_TRUE(signedIn->ok) << signedIn->error;
    ASSERT_NE(client.stack->auth().currentUser(), nullptr);
    EXPECT_TRUE(client.stack->auth().currentUser()->anonymous);
    // One announcement for the start-up state and one for the sign-in.
    EXPECT_EQ(notifications, 2);
    userId = client.stack->auth().currentUser()->userId;

    auto written = client.Set("users", userId, DataMap{{"coins", 300}, {"username", "Ada"}});
    ASSERT_TRUE(written && written->ok) << written->error;
    EXPECT_FALSE(written->version.empty());
    // Source::Server asks for the server's own copy, so the value shows what the embedded backend
    // was given rather than what a cache holds.
    auto settings = client.Read("gamesettings", "settings", CloudDatabase::Source::Server);
    ASSERT_TRUE(settings && settings->exists);
    EXPECT_EQ(data::Text(settings->fields, "updateCheck"), "off");
  }
  // A newer build brings its own settings: the embedded backend plays with them, not the old.
  Client again(folder.path(), "", DataMap{{"entryFees", DataList{10}}, {"updateCheck", "on"}});
  ASSERT_TRUE(again.stack);
  bool announced = false;
  again.stack->auth().AddStateListener([&] { announced = true; });
  ASSERT_TRUE(PumpUntil(again.queue, [&] { return announced; }));
  // This run has made no sign-in call, so a user here can only be the restored one, and the id
  // must match the first run's.
  ASSERT_NE(again.stack->auth().currentUser(), nullptr);
  EXPECT_EQ(again.stack->auth().currentUser()->userId, userId);
  auto read = again.Read("users", userId);
  ASSERT_TRUE(read && read->ok && read->exists) << read->error;
  EXPECT_FALSE(read->fromCache);
  EXPECT_EQ(data::Int32(read->fields, "coins"), 300);
  auto settings = again.Read("gamesettings", "settings", CloudDatabase::Source::Server);
  ASSERT_TRUE(settings && settings->exists);
  EXPECT_EQ(data::Text(settings->fields, "updateCheck"), "on");
  // The kept token file is the player's alone.
  auto perms = std::filesystem::status(folder.path() / "cloud-signin.json").permissions();
  // The mask keeps the group and others bits alone: a mode of 0600 gives none and passes, while
  // 0640 would leave group_read and fail.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

// The steps build on each other: the sign-in gives the id that the writes use, and the time sync
// gives the week whose board the transaction changes.
TEST(CloudClient, MergeTransactionAndTime) {
  TemporaryFolder folder;
  Client client(folder.path());
  ASSERT_TRUE(client.stack);
  std::optional<AuthResult> signedIn;
  client.stack->auth().SignInAnonymously([&](const AuthResult& r) { signedIn = r; });
  ASSERT_TRUE(PumpUntil(client.queue, [&] { return signedIn.has_value(); }));
  ASSERT_TRUE(signedIn->ok);
  std::string me = client.stack->auth().currentUser()->userId;

  ASSERT_TRUE(client.Set("users", me, DataMap{{"coins", 1}, {"cash", 3}})->ok);
  std::optional<WriteResult> merged;
  // The merge names coins alone, so 1 becomes 7 while cash, which it leaves out, must still be 3
  // in the read below.
  client.stack->database().Merge("users", me, DataMap{{"coins", 7}},
                                 [&](const WriteResult& r) { merged = r; });
  ASSERT_TRUE(PumpUntil(client.queue, [&] { return merged.has_value(); }));
  ASSERT_TRUE(merged->ok) << merged->error;
  auto read = client.Read("users", me);
  EXPECT_EQ(data::Int32(read->fields, "coins"), 7);
  EXPECT_EQ(data::Int32(read->fields, "cash"), 3);

  // The server's time, which names the week whose board is open.
  std::optional<bool> synced;
  client.stack->database().SyncServerTime([&](bool ok) { synced = ok; });
  ASSERT_TRUE(PumpUntil(client.queue, [&] { return synced.has_value(); }));
  EXPECT_TRUE(*synced);
  // Both clocks belong to this machine, so five seconds either way leaves ample room for a slow
  // run.
  EXPECT_LT(std::abs(client.stack->database().ServerTimeUtc() - Ticks::NowUtc()),
            5 * Ticks::kPerSecond);
  // The key is taken from the synced server time and not from the local clock, because near a
  // week's end the two could name different boards.
  const std::string week = LeaderboardWeek::KeyOfTicks(client.stack->database().ServerTimeUtc());

  // A transaction on this week's board adds the player's entry and counts them once.
  std::optional<WriteResult> committed;
  client.stack->database().RunTransaction(
      "leaderboards", week,
      [me](const DocumentResult& current) -> std::optional<DataMap> {
        // On a fresh folder there is no board yet, so the change starts from an empty map and
        // playerCount goes from 0 to 0 + 1 = 1, the value read back at the end. The new board is
        // worked out from the document handed in, not from an earlier read.
        DataMap board = current.exists ? current.fields : DataMap{};
        DataMap scores = data::MapOrEmpty(board, "Scores");
        scores[me] = DataMap{{"avatar", 0}, {"username", "Ada"}, {"score", 40}, {"trophy", 3}};
        board["Scores"] = scores;
        board["playerCount"] = data::Int64(board, "playerCount") + 1;
        return board;
      },
      [&](const WriteResult& r) { committed = r; });
  ASSERT_TRUE(PumpUntil(client.queue, [&] { return committed.has_value(); }));
  ASSERT_TRUE(committed->ok) << committed->error;
  auto board = client.Read("leaderboards", week);
  EXPECT_EQ(data::Int64(board->fields, "playerCount"), 1);
}
