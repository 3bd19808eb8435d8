// The real server process on loopback: who may read and write what, accounts and linking, the
// limits, and the operator's commands.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "ApiClient.h"
#include "CloudTestSupport.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "common/DataJson.h"
#include "server/documents/LeaderboardWeek.h"

namespace {

// The same value goes into the server's token file in SetUp and into TABLETIDE_ADMIN_TOKEN for the
// operator's commands, so the two sides match. It must stay long: ServerOperator below shows that
// a short token makes the server refuse to start.
const std::string kAdminToken = "operator-token-0123456789abcdef";

// Joins the parts without escaping, so an id such as "a.b" reaches the server as written and its
// own check has to answer 400.
std::string Doc(const std::string& collection, const std::string& id) {
  return "/v1/documents/" + collection + "/" + id;
}

// Everything but the score is fixed, so two entries differ exactly when their scores do. The
// leaderboard test relies on this: Entry(1) in place of Entry(40) is a changed entry, while a
// second Entry(40) counts as untouched.
DataMap Entry(int64_t score) {
  return DataMap{{"avatar", 2}, {"username", "Ada"}, {"score", score}, {"trophy", 5}};
}

// Gives each test a server process of its own on an empty data folder, so accounts, documents and
// used-up allowances do not carry over from one test to the next. Request rates are set to 0,
// which switches those limits off, so a test can send many calls without meeting a 429 it did not
// ask for. The limit on password guesses still applies.
class ServerAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the server starts and reads it. The file ends in a newline while the environment
    // variable has none, so the commands below succeed only if the server leaves the newline out
    // of the token.
    std::ofstream(folder_.path() / "admin-token") << kAdminToken << "\n";
    server_ = std::make_unique<ServerProcess>(
        folder_.path() / "data",
        std::vector<std::string>{"--admin-token-file", (folder_.path() / "admin-token").string(),
                                 "--token-rate", "0", "--address-rate", "0", "--accounts-rate",
                                 "0"});
    // A fatal failure here keeps the test body from running, so no test goes on without a server;
    // the server's log is printed as the reason.
    ASSERT_TRUE(server_->Start()) << server_->log();
    api_ = std::make_unique<ApiClient>(server_->url());
  }
  // Declared first and therefore destroyed last, after the client and the server process that
  // works inside the folder.
  TemporaryFolder folder_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<ApiClient> api_;
};

}  // namespace

// Follows one document through allowed and refused requests, then the operator's settings. The
// order matters: the document stored first is the one the refused writes aim at, and its 300 coins
// are read back afterwards to show that they changed nothing.
TEST_F(ServerAccess, PlayersDocumentsAndTheOperatorsSettings) {
  auto a = api_->NewGuest(), b = api_->NewGuest();
  // A failed guest sign-in shows up as an empty token, which would make the 403 cases below fail
  // as 401.
  ASSERT_FALSE(a.token.empty() || b.token.empty());
  DataMap mine{{"username", "Ada"}, {"coins", 300}, {"trophy", 12}, {"Winnings", DataMap{}}};
  ASSERT_EQ(api_->Call("PUT", Doc("users", a.userId), a.token, mine).status, 200);

  // Another player sees only the profile fields and may not write.
  auto seen = api_->Call("GET", Doc("users", a.userId), b.token);
  EXPECT_EQ(seen.status, 200);
  EXPECT_EQ(data::Text(seen.body, "username"), "Ada");
  EXPECT_FALSE(seen.body.count("coins") || seen.body.count("Winnings"));
  EXPECT_EQ(api_->Call("GET", Doc("users", a.userId), a.token).body.count("coins"), 1u);
  // The body is raw text rather than a DataMap, since several rows send what a DataMap could not
  // express, such as broken JSON or a name given twice. The extra headers come last so that rows
  // without them can leave them out.
  struct Case {
    const char* what;
    std::string method, path, token, body;
    int status;
    httplib::Headers extra;
  };
  // The rows run in order against one server, and those expecting 200 do change it. Several values
  // sit just past a limit: 9223372036854775808 is INT64_MAX plus one, 18446744073709551616 is 2 to
  // the 64th, 1e400 exceeds the largest double of about 1.8e308, the 1100000 padding characters
  // exceed the 1048576 bytes of 1 MiB, and 201 characters are one over 200.
  const Case cases[] = {
      {"write another player's document", "PUT", Doc("users", a.userId), b.token, "{\"coins\":1}",
       403},
      {"merge into another player's document", "PATCH", Doc("users", a.userId), b.token,
       "{\"coins\":1}", 403},
      {"delete another player's document", "DELETE", Doc("users", a.userId), b.token, "", 403},
      {"no token", "GET", Doc("users", a.userId), "", "", 401},
      {"a made-up token", "GET", Doc("users", a.userId), std::string(64, 'a'), "", 401},
      {"a player writes the settings", "PUT", Doc("gamesettings", "settings"), a.token,
       "{\"botsForce\":\"on\"}", 403},
      {"an unknown collection", "GET", Doc("_tokens", "x"), a.token, "", 403},
      {"the accounts' records", "GET", Doc("accounts", a.userId), a.token, "", 403},
      {"a bad id", "GET", Doc("users", "a.b"), a.token, "", 400},
      {"not JSON", "PUT", Doc("users", a.userId), a.token, "{coins:", 400},
      {"not an object", "PUT", Doc("users", a.userId), a.token, "[1,2]", 400},
      {"a body over 1 MiB", "PUT", Doc("users", a.userId), a.token,
       "{\"pad\":\"" + std::string(1100000, 'x') + "\"}", 413},
      // What the game could not read back is refused, and nothing of it is stored.
      {"a number beyond the floating range", "PUT", Doc("users", a.userId), a.token,
       R"({"coins":500,"big":1e400})", 400},
      {"a negative one merged", "PATCH", Doc("users", a.userId), a.token, R"({"big":-1e400})", 400},
      {"a lone surrogate", "PUT", Doc("users", a.userId), a.token,
       R"({"coins":500,"name":"\ud800"})", 400},
      {"a lone low surrogate merged", "PATCH", Doc("users", a.userId), a.token,
       R"({"name":"a\udc00b"})", 400},
      {"a whole number beyond 64 bits merged", "PATCH", Doc("users", a.userId), a.token,
       R"({"coins":18446744073709551616})", 400},
      {"one just beyond", "PUT", Doc("users", a.userId), a.token,
       R"({"coins":9223372036854775808})", 400},
      {"a byte-order mark merged", "PATCH", Doc("users", a.userId), a.token,
       "\xEF\xBB\xBF{\"coins\":1}", 400},
      {"a byte-order mark", "PUT", Doc("users", a.userId), a.token, "\xEF\xBB\xBF{\"coins\":1}",
       400},
      {"one name twice", "PUT", Doc("users", a.userId), a.token, R"({"coins":1,"coins":2})", 400},
      {"an empty If-Match",
       "PUT",
       Doc("users", a.userId),
       a.token,
       R"({"coins":1})",
       400,
       {{"If-Match", ""}}},
      {"someone else's feedback", "PATCH", Doc("feedback", a.userId), b.token,
       "{\"txt12\":\"nice\"}", 403},
      {"reading feedback", "GET", Doc("feedback", a.userId), a.token, "", 403},
      {"feedback that is not a message", "PATCH", Doc("feedback", a.userId), a.token,
       "{\"coins\":5}", 400},
      {"own feedback", "PATCH", Doc("feedback", a.userId), a.token, "{\"txt12\":\"nice game\"}",
       200},
      {"empty feedback", "PATCH", Doc("feedback", a.userId), a.token, "{\"txt13\":\"  \"}", 400},
      {"feedback over 200 characters", "PATCH", Doc("feedback", a.userId), a.token,
       "{\"txt14\":\"" + std::string(201, 'x') + "\"}", 400},
      {"a region's count", "PATCH", Doc("onlineCounters", "counters"), a.token, "{\"eu\":17}", 200},
      {"a made-up region", "PATCH", Doc("onlineCounters", "counters"), a.token, "{\"mars\":17}",
       400},
      {"a huge count", "PATCH", Doc("onlineCounters", "counters"), b.token, "{\"us\":99999999999}",
       400},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's text
    // tells which one failed.
    EXPECT_EQ(api_->Call(c.method, c.path, c.token, c.body, c.extra).status, c.status) << c.what;
  }
  // Some refused bodies held a valid "coins":500 beside the bad value. Still reading 300 shows
  // that a refused body is dropped whole, not stored up to the point of the error.
  EXPECT_EQ(data::Int32(api_->Call("GET", Doc("users", a.userId), a.token).body, "coins"), 300);
  // The extremes the game can read are kept exactly.
  auto extremes =
      api_->Call("PATCH", Doc("users", a.userId), a.token,
                 R"({"most":9223372036854775807,"least":-9223372036854775808,"tiny":5e-324,)"
                 R"("ball":"\ud83c\udfd3","far":1.7976931348623157e308})");
  EXPECT_EQ(extremes.status, 200);
  auto back = api_->Call("GET", Doc("users", a.userId), a.token).body;
  // A value that passed through a double would not survive here: 9223372036854775807 has no exact
  // double and would round up to 2 to the 63rd.
  EXPECT_EQ(data::Int64(back, "most"), INT64_MAX);
  EXPECT_EQ(data::Int64(back, "least"), INT64_MIN);
  EXPECT_EQ(data::Text(back, "ball"), "\xF0\x9F\x8F\x93");
  // PATCH merges, so the fields it did not name are still there.
  EXPECT_EQ(data::Int32(back, "coins"), 300);
  // Read by the other player, so the counters are shared rather than kept per account. The 17
  // comes from the accepted row above.
  EXPECT_EQ(data::Int32(api_->Call("GET", Doc("onlineCounters", "counters"), b.token).body, "eu"),
            17);

  // The operator changes the settings with the command and the admin token; players read them.
  std::ofstream(folder_.path() / "settings.json")
      << R"({"entryFees":[0,20,50],"updateCheck":"off"})";
  std::string out;
  // The commands take the admin token from the environment, not from their arguments.
  std::vector<std::string> env = {"TABLETIDE_ADMIN_TOKEN=" + kAdminToken};
  EXPECT_EQ(
      ServerProcess::RunCommand({"settings", "set", (folder_.path() / "settings.json").string(),
                                 "--server", server_->url()},
                                &out, env),
      0)
      << out;
  auto settings = api_->Call("GET", Doc("gamesettings", "settings"), b.token);
  ASSERT_EQ(settings.status, 200);
  EXPECT_EQ(data::Text(settings.body, "updateCheck"), "off");
  EXPECT_EQ(ServerProcess::RunCommand({"settings", "get", (folder_.path() / "got.json").string(),
                                       "--server", server_->url()},
                                      &out, env),
            0)
      << out;
  // Forty characters is longer than the accepted token, so this one is not turned down for being
  // short but because it does not match.
  EXPECT_NE(
      ServerProcess::RunCommand({"settings", "set", (folder_.path() / "settings.json").string(),
                                 "--server", server_->url()},
                                &out, {"TABLETIDE_ADMIN_TOKEN=" + std::string(40, 'z')}),
      0);
}

// Each refused write breaks one rule and keeps the others, so its status can be put down to that
// rule. The etag handed from step to step decides which version a write is judged against.
TEST_F(ServerAccess, LeaderboardWritesAreConditionalAndOwnEntryOnly) {
  auto a = api_->NewGuest(), b = api_->NewGuest();
  // The week's key is worked out from the server's clock, so the test and the server mean the same
  // board.
  std::string week =
      LeaderboardWeek::KeyOf(data::Int64(api_->Call("GET", "/v1/time").body, "unixMillis"));
  std::string board = Doc("leaderboards", week);
  DataMap first{{"Scores", DataMap{{a.userId, Entry(40)}}}, {"playerCount", 1}};
  EXPECT_EQ(api_->Call("PUT", board, a.token, first).status, 403) << "unconditional";
  // "If-None-Match: *" lets the write through only while no board exists. The same request from b
  // then gets 412, so two players who both try to create the week's board cannot overwrite each
  // other.
  auto created = api_->Call("PUT", board, a.token, first, {{"If-None-Match", "*"}});
  ASSERT_EQ(created.status, 200);
  EXPECT_EQ(api_->Call("PUT", board, b.token, first, {{"If-None-Match", "*"}}).status, 412);

  // b forges a's entry, or raises the count by more than one: refused.
  DataMap forged{{"Scores", DataMap{{a.userId, Entry(1)}, {b.userId, Entry(10)}}},
                 {"playerCount", 2}};
  // The etag is current and the count of 2 is right for two entries, which leaves a's score,
  // changed from 40 to 1, as the reason for the refusal.
  EXPECT_EQ(api_->Call("PUT", board, b.token, forged, {{"If-Match", created.etag}}).status, 403);
  DataMap inflated{{"Scores", DataMap{{a.userId, Entry(40)}, {b.userId, Entry(10)}}},
                   {"playerCount", 5}};
  // Here a's entry is intact and the count jumps from 1 to 5. Neither refused write makes a new
  // version, so created.etag still fits the honest write that follows.
  EXPECT_EQ(api_->Call("PUT", board, b.token, inflated, {{"If-Match", created.etag}}).status, 403);
  DataMap honest{{"Scores", DataMap{{a.userId, Entry(40)}, {b.userId, Entry(10)}}},
                 {"playerCount", 2}};
  auto joined = api_->Call("PUT", board, b.token, honest, {{"If-Match", created.etag}});
  ASSERT_EQ(joined.status, 200);
  // A write against the old version meets the newer one.
  EXPECT_EQ(api_->Call("PUT", board, a.token, first, {{"If-Match", created.etag}}).status, 412);
  // Deleting and merging are closed to players on a board, even to one who has an entry in it; the
  // way in is a conditional PUT of the whole board.
  EXPECT_EQ(api_->Call("DELETE", board, a.token).status, 403);
  EXPECT_EQ(api_->Call("PATCH", board, a.token, first).status, 403);
  auto read = api_->Call("GET", board, a.token);
  // The same etag as after b's write shows that the three refused requests since then left the
  // version alone.
  EXPECT_EQ(read.etag, joined.etag);
  EXPECT_EQ(data::Int64(read.body, "playerCount"), 2);
}

// Platform sign-in yields a code, and the code is exchanged for a game account by signing in or by
// linking. The test walks both paths, including the conflict between them, and ends with a
// sign-out.
TEST_F(ServerAccess, AccountsSignInLinkAndSignOut) {
  std::string code = api_->PlatformCode("ada_lovelace", "correct horse battery");
  ASSERT_FALSE(code.empty());
  DataMap credential{{"provider", "playgames"}, {"code", code}};
  auto signedIn = api_->Call("POST", "/v1/accounts/signin", "", credential);
  ASSERT_EQ(signedIn.status, 200);
  // Kept to compare with the fallback sign-in near the end, which must reach this same account.
  std::string platformUser = data::Text(signedIn.body, "userId");
  EXPECT_EQ(signedIn.body["anonymous"], DataValue(false));
  // A code works once.
  EXPECT_EQ(api_->Call("POST", "/v1/accounts/signin", "", credential).status, 401);
  DataMap wrong{{"name", "ada_lovelace"}, {"password", "wrong password!"}};
  EXPECT_EQ(api_->Call("POST", "/v1/platform/signin", "", wrong).status, 401);
  // The name alone decides the conflict: a different password does not make a second account under
  // it.
  EXPECT_EQ(api_->Call("POST", "/v1/platform/accounts", "",
                       DataMap{{"name", "ada_lovelace"}, {"password", "another one!"}})
                .status,
            409);

  // A guest links a new platform identity: same account, no longer anonymous.
  auto guest = api_->NewGuest();
  DataMap fresh{{"provider", "playgames"}, {"code", api_->PlatformCode("grace", "hopper-1906")}};
  auto linked = api_->Call("POST", "/v1/accounts/link", guest.token, fresh);
  ASSERT_EQ(linked.status, 200);
  // Linking keeps the user id, so documents stored under the guest's id stay reachable after the
  // change.
  EXPECT_EQ(data::Text(linked.body, "userId"), guest.userId);
  auto me = api_->Call("GET", "/v1/accounts/me", guest.token);
  EXPECT_EQ(me.body["anonymous"], DataValue(false));
  EXPECT_EQ(me.body["providers"], DataValue(DataList{"playgames"}));

  // Another guest tries to link the identity that has its own account: 409, so the game signs in
  // to that account with a new code instead.
  auto other = api_->NewGuest();
  DataMap taken{{"provider", "playgames"},
                {"code", api_->PlatformCode("ada_lovelace", "correct horse battery")}};
  EXPECT_EQ(api_->Call("POST", "/v1/accounts/link", other.token, taken).status, 409);
  // Asks for a new code instead of reusing the one given to the refused link, since a code works
  // once.
  DataMap again{{"provider", "playgames"},
                {"code", api_->PlatformCode("ada_lovelace", "correct horse battery")}};
  auto fallback = api_->Call("POST", "/v1/accounts/signin", "", again);
  EXPECT_EQ(data::Text(fallback.body, "userId"), platformUser);

  // 204 means success without a body. Afterwards the token is refused on the account route and on
  // the document route alike, so both look at the same sign-in state.
  EXPECT_EQ(api_->Call("POST", "/v1/accounts/signout", other.token, "{}").status, 204);
  EXPECT_EQ(api_->Call("GET", "/v1/accounts/me", other.token).status, 401);
  EXPECT_EQ(api_->Call("GET", Doc("users", other.userId), other.token).status, 401);

  // The password is stored only as an Argon2id hash and never logged.
  EXPECT_EQ(server_->log().find("correct horse"), std::string::npos);
}

// Checks that the limit belongs to the account: neither changing the address nor the spelling of
// the name may win more guesses, and another account must not suffer for it.
TEST_F(ServerAccess, PasswordGuessesAreLimitedPerAccount) {
  DataMap login{{"name", "ada_guessed"}, {"password", "the right password"}};
  DataMap other{{"name", "bob_untouched"}, {"password", "another password"}};
  ASSERT_EQ(api_->Call("POST", "/v1/platform/accounts", "", login).status, 201);
  ASSERT_EQ(api_->Call("POST", "/v1/platform/accounts", "", other).status, 201);
  // Five addresses take turns at one account's password (this server limits no address).
  int wrong = 0, refused = 0;
  for (int i = 0; i < 100; ++i) {
    RawConnection from(server_->port(), "127.0.0." + std::to_string(2 + i % 5));
    // Even rounds use other capitals. If the limit counted spellings apart, each would have its
    // own allowance.
    std::string name = i % 2 ? "ada_guessed" : "ADA_Guessed";
    // For i = 0 the pieces join to {"name":"ADA_Guessed","password":"guess number 0"}, a wrong
    // password each time.
    std::string guess =
        R"({"name":")" + name + R"(","password":"guess number )" + std::to_string(i) + R"("})";
    int status = from.Exchange(RawRequest("POST", "/v1/platform/signin", "", guess)).status;
    wrong += status == 401 ? 1 : 0;
    refused += status == 429 ? 1 : 0;
  }
  // A 401 means the guess was judged, a 429 that it was turned away. With at most 20 judged and
  // the two adding up to 100, at least 80 were turned away and no request got some other answer.
  EXPECT_LE(wrong, 20);
  EXPECT_EQ(wrong + refused, 100);
  // The account guessed at waits for its allowance too; the other account signs in as ever.
  EXPECT_EQ(api_->Call("POST", "/v1/platform/signin", "", login).status, 429);
  // Sent from the same client as the refused login just before, so the refusal hangs on the
  // account name and not on the client.
  EXPECT_EQ(api_->Call("POST", "/v1/platform/signin", "", other).status, 200);
}

TEST_F(ServerAccess, TheOperatorRevokesEveryTokenOfAnAccount) {
  // One account signed in on two phones, and another player.
  DataMap first{{"provider", "playgames"}, {"code", api_->PlatformCode("carol", "two phones!")}};
  // Each sign-in needs its own code, and each gives its own token, so there are two tokens of one
  // account to revoke.
  DataMap second{{"provider", "playgames"}, {"code", api_->PlatformCode("carol", "two phones!")}};
  auto phone1 = api_->Call("POST", "/v1/accounts/signin", "", first);
  auto phone2 = api_->Call("POST", "/v1/accounts/signin", "", second);
  std::string userId = data::Text(phone1.body, "userId");
  ASSERT_EQ(data::Text(phone2.body, "userId"), userId);
  auto bystander = api_->NewGuest();
  // Both tokens must work first; otherwise the 401s after the command would prove nothing.
  for (const auto& answer : {phone1, phone2}) {
    ASSERT_EQ(api_->Call("GET", "/v1/accounts/me", data::Text(answer.body, "token")).status, 200);
  }

  std::string out;
  std::vector<std::string> env = {"TABLETIDE_ADMIN_TOKEN=" + kAdminToken};
  EXPECT_NE(
      ServerProcess::RunCommand({"accounts", "revoke-tokens", userId, "--server", server_->url()},
                                &out, {"TABLETIDE_ADMIN_TOKEN=" + std::string(40, 'z')}),
      0)
      << "refused without the admin token";
  // The command with the wrong token must not only fail but also leave the phones signed in.
  EXPECT_EQ(api_->Call("GET", "/v1/accounts/me", data::Text(phone1.body, "token")).status, 200);
  EXPECT_EQ(ServerProcess::RunCommand(
                {"accounts", "revoke-tokens", userId, "--server", server_->url()}, &out, env),
            0)
      << out;
  for (const auto& answer : {phone1, phone2}) {
    std::string token = data::Text(answer.body, "token");
    EXPECT_EQ(api_->Call("GET", "/v1/accounts/me", token).status, 401);
    EXPECT_EQ(api_->Call("GET", Doc("users", userId), token).status, 401);
  }
  // Revoking is bound to the named account, so a player outside it keeps the token.
  EXPECT_EQ(api_->Call("GET", "/v1/accounts/me", bystander.token).status, 200);
  // Signing in again afterwards gives a token that works.
  DataMap third{{"provider", "playgames"}, {"code", api_->PlatformCode("carol", "two phones!")}};
  auto again = api_->Call("POST", "/v1/accounts/signin", "", third);
  EXPECT_EQ(data::Text(again.body, "userId"), userId);
  EXPECT_EQ(api_->Call("GET", "/v1/accounts/me", data::Text(again.body, "token")).status, 200);
}

// Starts its own server, since it needs a lifetime of 3 that the shared fixture does not set. It
// covers the game's tokens and the platform's sessions side by side.
TEST(ServerTokens, LastWhileUsedAndEndWhenIdle) {
  TemporaryFolder folder;
  ServerProcess server(folder.path() / "data", {"--token-lifetime", "3", "--token-rate", "0",
                                                "--address-rate", "0", "--accounts-rate", "0"});
  ASSERT_TRUE(server.Start()) << server.log();
  ApiClient api(server.url());
  auto guest = api.NewGuest();
  DataMap login{{"name", "dora"}, {"password", "a good password"}};
  ASSERT_EQ(api.Call("POST", "/v1/platform/accounts", "", login).status, 201);
  // This token belongs to the platform sign-in and is checked on /v1/platform/me, while the
  // guest's token is checked on /v1/accounts/me.
  std::string session =
      data::Text(api.Call("POST", "/v1/platform/signin", "", login).body, "token");
  // Used every second for twice the lifetime: still signed in.
  for (int second = 0; second < 6; ++second) {
    // The pause stays well under the lifetime of 3 seconds while the whole loop lasts at least 6,
    // so a token whose end was fixed at sign-in would fail about halfway. Each successful call is
    // itself the use that keeps the token alive.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(api.Call("GET", "/v1/accounts/me", guest.token).status, 200) << second;
    EXPECT_EQ(api.Call("GET", "/v1/platform/me", session).status, 200) << second;
  }
  // Left alone for longer than the lifetime: both are gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  // The 4.5 seconds without a call exceed the 3 allowed. A request in between would renew the
  // tokens and spoil the check.
  EXPECT_EQ(api.Call("GET", "/v1/accounts/me", guest.token).status, 401);
  EXPECT_EQ(api.Call("GET", "/v1/platform/me", session).status, 401);
}

// Runs the conditional headers on a player's own document, where they are optional, then reads the
// pages meant for monitoring. The refused writes in the first half also feed the counter looked
// for at the end.
TEST_F(ServerAccess, PreconditionsHealthAndMetrics) {
  auto a = api_->NewGuest();
  std::string path = Doc("users", a.userId);
  auto first = api_->Call("PUT", path, a.token, DataMap{{"coins", 1}}, {{"If-None-Match", "*"}});
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(
      api_->Call("PUT", path, a.token, DataMap{{"coins", 2}}, {{"If-None-Match", "*"}}).status,
      412);
  // The merge succeeds against first.etag and makes a new version, so the next merge with that
  // same etag is out of date and gets 412.
  auto second =
      api_->Call("PATCH", path, a.token, DataMap{{"cash", 3}}, {{"If-Match", first.etag}});
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(
      api_->Call("PATCH", path, a.token, DataMap{{"cash", 4}}, {{"If-Match", first.etag}}).status,
      412);
  auto read = api_->Call("GET", path, a.token);
  // The exact map shows that the merge kept "coins" and that the refused values, 2 and 4, left no
  // trace.
  EXPECT_EQ(read.body, (DataMap{{"coins", 1}, {"cash", 3}}));
  EXPECT_EQ(api_->Call("DELETE", path, a.token).status, 204);
  EXPECT_EQ(api_->Call("GET", path, a.token).status, 404);
  EXPECT_EQ(api_->Call("GET", "/v1/time").status, 200);

  // A plain client without a token: the health and metrics pages answer without sign-in.
  httplib::Client raw(server_->url());
  auto health = raw.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  auto metrics = raw.Get("/metrics");
  ASSERT_TRUE(metrics);
  // This line of the metrics exists because the second PUT above was answered with 412. Without a
  // refused PUT the search could find nothing.
  EXPECT_NE(metrics->body.find("tabletide_http_requests_total{method=\"PUT\",code=\"4xx\"}"),
            std::string::npos);
  EXPECT_NE(metrics->body.find("tabletide_http_request_duration_seconds_bucket"),
            std::string::npos);
}

// Uses its own servers because the fixture switches off the limits under test. The allowances are
// spent step by step, so the later checks count on the earlier ones having used them up.
TEST(ServerOperator, HelpRateLimitsAndRefusedStarts) {
  std::string out;
  EXPECT_EQ(ServerProcess::RunCommand({"--help"}, &out), 0);
  EXPECT_NE(out.find("--database"), std::string::npos);
  EXPECT_NE(out.find("--admin-token-file"), std::string::npos);
  out.clear();
  // A value that is not a number must end the start with an error instead of being read as some
  // default.
  EXPECT_NE(ServerProcess::RunCommand({"--port", "0", "--threads", "lots"}, &out), 0);
  TemporaryFolder folder;
  // A short admin token is refused rather than used.
  EXPECT_NE(ServerProcess::RunCommand({"--port", "0", "--data-dir", folder.path().string()}, &out,
                                      {"TABLETIDE_ADMIN_TOKEN=short"}),
            0);

  // Small bursts make the limits bite after a few calls: 5 requests for a token and 2 new accounts
  // before the rate of 1 applies.
  ServerProcess server(folder.path() / "limited",
                       {"--token-rate", "1", "--token-burst", "5", "--accounts-rate", "1",
                        "--accounts-burst", "2", "--log-requests", "true"});
  ASSERT_TRUE(server.Start()) << server.log();
  ApiClient api(server.url());
  auto guest = api.NewGuest();
  ASSERT_FALSE(guest.token.empty());
  int limited = 0;
  for (int i = 0; i < 10; ++i) {
    if (api.Call("GET", Doc("users", guest.userId), guest.token).status == 429) ++limited;
  }
  // Of ten quick calls five fit the burst, which leaves five to refuse; asking for four allows for
  // one that comes back while the loop runs.
  EXPECT_GE(limited, 4);
  // A refused request with a body leaves the kept-alive connection fit for the next request.
  auto refusedPut = api.Call("PUT", Doc("users", guest.userId), guest.token,
                             DataMap{{"pad", std::string(5000, 'x')}});
  // The loop above has just emptied this token's allowance, so the write is refused with its body
  // of over 5000 bytes on the way. Bytes left unread would be taken for the start of the next
  // request on the same connection.
  EXPECT_EQ(refusedPut.status, 429);
  EXPECT_EQ(api.Call("GET", "/v1/time").status, 200);
  // A body on a read takes no way around the limits, on any route.
  for (const char* path : {"/v1/accounts/me", "/v1/platform/me", "/v1/time"}) {
    // One connection serves all twenty requests to a path, so each refusal must also leave it
    // usable for the next.
    RawConnection connection(server.port());
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
      std::string auth = "Authorization: Bearer " + guest.token + "\r\n";
      // Sends "{}" as the body of a GET. Only 429 is counted; whatever else a route answers to a
      // guest's token does not matter here.
      refused += connection.Exchange(RawRequest("GET", path, auth, "{}")).status == 429 ? 1 : 0;
    }
    // Even a full burst lets five of the twenty through, which leaves 15.
    EXPECT_GE(refused, 15) << path;
  }
  int refusedGuests = 0;
  // A refused sign-in yields an empty token. With a burst of 2, at most two of five quick attempts
  // get through, hence at least 3 refusals.
  for (int i = 0; i < 5; ++i) refusedGuests += api.NewGuest().token.empty() ? 1 : 0;
  EXPECT_GE(refusedGuests, 3);
  EXPECT_EQ(server.Stop(), 0);
}
