// The kept sign-in file: a damaged file never loses the way back to the account. It is put
// aside (never deleted), its previous copy stands in when there is one, and a sign-in put aside
// keeps asking for the player's say until it is settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/DataJson.h"
#include "platform/cloud/TokenFile.h"

namespace {

class TokenFileTest : public ::testing::Test {
 protected:
  TokenFileTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("tt-token-file-" + std::to_string(::getpid()))),
        file_(folder_ / "cloud-signin.json") {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~TokenFileTest() override { std::filesystem::remove_all(folder_); }

  void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
  }
  static DataMap SignIn(const std::string& token) {
    return DataMap{{"token", token}, {"userId", "u-" + token}};
  }
  int FilesMarked(const std::string& mark) const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().filename().string().find(mark) != std::string::npos) ++count;
    return count;
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace

TEST_F(TokenFileTest, ADamagedSignInIsPutAsideAndItsPreviousCopyStandsIn) {
  const std::string good = datajson::ToText(SignIn("old"));
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  } cases[] = {
      {"empty", [&](const auto& p) { Write(p, ""); }},
      {"garbage", [&](const auto& p) { Write(p, "\x7f\x45\x4c\x46 not json"); }},
      {"cut short", [&](const auto& p) { Write(p, good.substr(0, good.size() / 2)); }},
      {"no token", [&](const auto& p) { Write(p, "{\"userId\":\"u1\"}"); }},
      {"a folder", [&](const auto& p) { std::filesystem::create_directories(p / "x"); }},
      {"an endless device",
       [&](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool withPrevious : {false, true}) {
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
      TokenFile file(file_);
      if (withPrevious) Write(file.previousPath(), good);
      c.damage(file_);
      KeptSignIn kept = file.Load();
      EXPECT_EQ(FilesMarked(".aside-"), 1) << "the damaged file is kept, under another name";
      if (withPrevious) {
        EXPECT_EQ(kept.state, KeptSignIn::State::Kept);
        EXPECT_EQ(data::Text(kept.content, "token"), "old");
        EXPECT_EQ(file.Load().state, KeptSignIn::State::Kept);  // and put back in place
      } else {
        EXPECT_EQ(kept.state, KeptSignIn::State::Unreadable);
        EXPECT_FALSE(kept.problem.empty());
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept.putAsideFile)));
        // Until the player settles it, every start says so.
        KeptSignIn next = file.Load();
        EXPECT_EQ(next.state, KeptSignIn::State::PutAside);
        EXPECT_FALSE(next.problem.empty());
        file.SettlePutAside();
        EXPECT_EQ(file.Load().state, KeptSignIn::State::None);
        EXPECT_EQ(FilesMarked(".settled-"), 1);
      }
    }
  }
}

TEST_F(TokenFileTest, SavingKeepsThePreviousSignInAndSigningOutForgetsBoth) {
  TokenFile file(file_);
  EXPECT_EQ(file.Load().state, KeptSignIn::State::None);
  ASSERT_TRUE(file.Save(SignIn("first")));
  ASSERT_TRUE(file.Save(SignIn("second")));
  EXPECT_EQ(data::Text(file.Load().content, "token"), "second");
  // A crash between moving the file to its previous copy and putting the new one in place.
  std::filesystem::remove(file_);
  KeptSignIn kept = file.Load();
  EXPECT_EQ(kept.state, KeptSignIn::State::Kept);
  EXPECT_EQ(data::Text(kept.content, "token"), "first");
  // Readable by the player only.
  auto perms = std::filesystem::status(file_).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  file.Clear();
  EXPECT_EQ(file.Load().state, KeptSignIn::State::None);
  EXPECT_FALSE(std::filesystem::exists(file.previousPath()));
}

TEST_F(TokenFileTest, ARefusedSignInPutAsideCanBeReadBackForAnotherTry) {
  TokenFile file(file_);
  ASSERT_TRUE(file.Save(SignIn("older")));
  ASSERT_TRUE(file.Save(SignIn("refused")));
  std::filesystem::path aside = file.PutAside("refused", true);
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(aside.filename().string().find("refused"), std::string::npos);
  // Its previous copy went aside with it: neither is used without the player's say.
  EXPECT_FALSE(std::filesystem::exists(file.previousPath()));
  EXPECT_EQ(file.PutAsideFiles().size(), 2u);
  KeptSignIn kept = file.Load();
  EXPECT_EQ(kept.state, KeptSignIn::State::PutAside);
  EXPECT_EQ(data::Text(kept.content, "token"), "refused");
}
