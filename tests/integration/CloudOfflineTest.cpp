// The game's cloud client against the server process: reads fall back to the local cache only
// when the server cannot be reached, and the platform sign-in links a guest or, when that
// identity has an account of its own, signs in to that account instead.
#include <gtest/gtest.h>
#include <httplib.h>

#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "platform/cloud/CloudStack.h"
#include "platform/cloud/PlatformGameServices.h"
#include "platform/cloud/TokenFile.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/CloudDatabase.h"

namespace {

struct Device {
  Device(const std::string& url, const std::filesystem::path& folder) {
    cloud = CloudStack::Start(CloudOptions{url, folder, {}}, queue);
    platform = std::make_unique<PlatformGameServices>(url, folder, queue);
  }
  AuthResult Guest() {
    std::optional<AuthResult> result;
    cloud->auth().SignInAnonymously([&](const AuthResult& r) { result = r; });
    PumpUntil(queue, [&] { return result.has_value(); });
    return result.value_or(AuthResult{});
  }
  DocumentResult Read(const std::string& c, const std::string& id, CloudDatabase::Source source) {
    std::optional<DocumentResult> got;
    cloud->database().Get(
        c, id, [&](const DocumentResult& r) { got = r; }, source);
    PumpUntil(queue, [&] { return got.has_value(); });
    return got.value_or(DocumentResult{});
  }
  // Signs in to the platform stand-in as the player would type it.
  bool PlatformSignIn(const std::string& name, bool create) {
    platform->SetLoginPrompt([name, create](auto answer) {
      answer(PlatformLogin{name, "platform password 1", create});
    });
    std::optional<bool> ok;
    platform->SignIn(true, [&](bool r) { ok = r; });
    PumpUntil(queue, [&] { return ok.has_value(); });
    return ok.value_or(false);
  }
  std::string Code() {
    std::optional<std::optional<std::string>> code;
    platform->RequestServerAuthCode([&](std::optional<std::string> c) { code = c; });
    PumpUntil(queue, [&] { return code.has_value(); });
    return code && *code ? **code : "";
  }
  AuthResult Use(bool link, const std::string& code) {
    std::optional<AuthResult> result;
    AuthCredential credential{"playgames", code};
    auto done = [&](const AuthResult& r) { result = r; };
    if (link) {
      cloud->auth().LinkWithCredential(credential, done);
    } else {
      cloud->auth().SignInWithCredential(credential, done);
    }
    PumpUntil(queue, [&] { return result.has_value(); });
    return result.value_or(AuthResult{});
  }
  MainThreadQueue queue;
  std::unique_ptr<CloudStack> cloud;
  std::unique_ptr<PlatformGameServices> platform;
};

}  // namespace

TEST(CloudOffline, ReadsFallBackToTheCacheOnlyWhenTheServerIsGone) {
  TemporaryFolder folder;
  ServerProcess server(folder.path() / "server");
  ASSERT_TRUE(server.Start()) << server.log();
  Device device(server.url(), folder.path() / "device");
  ASSERT_TRUE(device.Guest().ok);
  std::string me = device.cloud->auth().currentUser()->userId;
  std::optional<WriteResult> written;
  device.cloud->database().Set("users", me, DataMap{{"coins", 77}},
                               [&](const WriteResult& r) { written = r; });
  ASSERT_TRUE(PumpUntil(device.queue, [&] { return written.has_value(); }));
  ASSERT_TRUE(written->ok);

  DocumentResult online = device.Read("users", me, CloudDatabase::Source::Default);
  EXPECT_TRUE(online.ok && online.exists && !online.fromCache);
  server.Kill();
  DocumentResult offline = device.Read("users", me, CloudDatabase::Source::Default);
  ASSERT_TRUE(offline.ok) << offline.error;
  EXPECT_TRUE(offline.fromCache);
  EXPECT_EQ(data::Int32(offline.fields, "coins"), 77);
  EXPECT_FALSE(device.Read("users", me, CloudDatabase::Source::Server).ok);
  EXPECT_FALSE(device.Read("users", "someone-else", CloudDatabase::Source::Default).ok);
}

TEST(CloudOffline, PlatformSignInLinksAGuestOrFallsBackToItsOwnAccount) {
  TemporaryFolder folder;
  ServerProcess server(folder.path() / "server", {"--accounts-rate", "0"});
  ASSERT_TRUE(server.Start()) << server.log();

  // The first device signs in with a new platform account: a new game account.
  Device first(server.url(), folder.path() / "first");
  ASSERT_TRUE(first.PlatformSignIn("table_ace", true));
  AuthResult signedIn = first.Use(false, first.Code());
  ASSERT_TRUE(signedIn.ok) << signedIn.error;
  std::string platformUser = first.cloud->auth().currentUser()->userId;
  EXPECT_FALSE(first.cloud->auth().currentUser()->anonymous);

  // A guest on a second device links a fresh platform account: same user id, no longer a guest.
  Device second(server.url(), folder.path() / "second");
  ASSERT_TRUE(second.Guest().ok);
  std::string guestId = second.cloud->auth().currentUser()->userId;
  ASSERT_TRUE(second.PlatformSignIn("new_player", true));
  AuthResult linked = second.Use(true, second.Code());
  ASSERT_TRUE(linked.ok) << linked.error;
  EXPECT_EQ(second.cloud->auth().currentUser()->userId, guestId);
  EXPECT_EQ(second.cloud->auth().currentUser()->providers, std::vector<std::string>{"playgames"});

  // A guest on a third device links the first platform account: refused as a conflict, and a
  // new code signs it in to that account.
  Device third(server.url(), folder.path() / "third");
  ASSERT_TRUE(third.Guest().ok);
  ASSERT_TRUE(third.PlatformSignIn("table_ace", false));
  AuthResult refused = third.Use(true, third.Code());
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.conflict);
  AuthResult fallback = third.Use(false, third.Code());
  ASSERT_TRUE(fallback.ok) << fallback.error;
  EXPECT_EQ(third.cloud->auth().currentUser()->userId, platformUser);

  // The platform session is kept for the next run; signing out forgets it.
  Device again(server.url(), folder.path() / "third");
  std::optional<bool> silent;
  again.platform->SignIn(false, [&](bool ok) { silent = ok; });
  ASSERT_TRUE(PumpUntil(again.queue, [&] { return silent.has_value(); }));
  EXPECT_TRUE(*silent);
  again.platform->SignOut();
  EXPECT_FALSE(again.platform->signedIn());
}

TEST(CloudOffline, AKeptSignInThatTheServerRefusesIsPutAsideAndNoGuestIsMadeOverIt) {
  TemporaryFolder folder;
  ServerProcess server(folder.path() / "server");
  ASSERT_TRUE(server.Start()) << server.log();
  std::string token, userId;
  std::filesystem::path signInFile;
  {
    Device device(server.url(), folder.path() / "device");
    ASSERT_TRUE(device.Guest().ok);
    userId = device.cloud->auth().currentUser()->userId;
    signInFile = device.cloud->signInFile();
    KeptSignIn kept = TokenFile(signInFile).Load();
    ASSERT_EQ(kept.state, KeptSignIn::State::Kept);
    token = data::Text(kept.content, "token");
  }
  // Revoked elsewhere (say, from another copy of the game): the next run restores the sign-in,
  // then puts it aside once the server refuses it, and tells why.
  httplib::Client raw(server.url());
  auto revoked = raw.Post("/v1/accounts/signout", {{"Authorization", "Bearer " + token}}, "{}",
                          "application/json");
  ASSERT_TRUE(revoked);
  ASSERT_EQ(revoked->status, 204);
  {
    Device again(server.url(), folder.path() / "device");
    int notifications = 0;
    again.cloud->auth().AddStateListener([&] { ++notifications; });
    ASSERT_TRUE(PumpUntil(again.queue, [&] { return notifications == 2; }));
    EXPECT_EQ(again.cloud->auth().currentUser(), nullptr);
    EXPECT_FALSE(again.cloud->auth().keptSignInProblem().empty());
    EXPECT_FALSE(std::filesystem::exists(signInFile));
    std::vector<std::filesystem::path> aside = TokenFile(signInFile).PutAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(aside[0].filename().string().find("refused"), std::string::npos);
    // Nothing makes a new guest over it without the player's say.
    AuthResult guest = again.Guest();
    EXPECT_FALSE(guest.ok);
    EXPECT_EQ(again.cloud->auth().currentUser(), nullptr);
  }
  {
    // The next start asks again; once the player agrees, a new guest is made and the old
    // sign-in stays on the device.
    Device third(server.url(), folder.path() / "device");
    ASSERT_TRUE(
        PumpUntil(third.queue, [&] { return !third.cloud->auth().keptSignInProblem().empty(); }));
    third.cloud->auth().AgreeToNewGuest();
    ASSERT_TRUE(third.Guest().ok);
    EXPECT_NE(third.cloud->auth().currentUser()->userId, userId);
    EXPECT_TRUE(TokenFile(signInFile).PutAsideFiles().empty());
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(signInFile.parent_path()))
      if (entry.path().filename().string().find(".settled-") != std::string::npos) ++kept;
    EXPECT_GE(kept, 1);
  }
}
