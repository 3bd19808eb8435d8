// One suite for every document store: SQLite and PostgreSQL must behave the same.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "server/storage/StoreFactory.h"

namespace {

// The PostgreSQL address the test fixture wrote, empty when the suite runs without it.
std::string PostgresAddress() {
  // The variable names a file, and only that file's first line is taken as the address. If the
  // file cannot be opened, getline leaves the string empty, so an unreadable file gives the same
  // result as an unset variable; SetUp has to tell the two apart.
  const char* file = std::getenv("TT_POSTGRES_URL_FILE");
  if (!file) return "";
  std::ifstream in(file);
  std::string url;
  std::getline(in, url);
  return url;
}

// Each test runs once per parameter, on a store opened just for it. The parameter only decides the
// address; after SetUp the tests use the DocumentStore interface alone, and Open can be called
// again to reach the same data through a second store.
class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::random_device random;
    // TearDown deletes no rows, so what a test writes to PostgreSQL stays there. The random prefix
    // keeps a later run from meeting those rows, and for SQLite it also makes the folder name
    // unique.
    prefix_ = "t" + std::to_string(random()) + "_";
    if (GetParam() == "sqlite") {
      folder_ = std::filesystem::temp_directory_path() / ("tabletide-store-" + prefix_);
      std::filesystem::create_directories(folder_);
      address_ = (folder_ / "store.sqlite").string();
    } else {
      // Without the variable the test is skipped, but with it set an empty address fails below, so
      // a broken fixture does not pass for an absent one.
      if (!std::getenv("TT_POSTGRES_URL_FILE")) GTEST_SKIP() << "no PostgreSQL fixture";
      address_ = PostgresAddress();
      ASSERT_FALSE(address_.empty()) << "the PostgreSQL fixture wrote no address";
    }
    store_ = Open();
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override {
    // The store is closed before its folder goes, so the database file is not deleted while it is
    // still open. For PostgreSQL folder_ stays empty and nothing is removed from disk.
    store_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::unique_ptr<DocumentStore> Open() {
    std::string error;
    auto store = OpenStore(address_, StoreOptions{}, &error);
    // The ASSERT macros return without a value and cannot be used in a function that returns
    // something, so a null store is reported here and still handed back; callers check it before
    // use.
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  // A collection name of this test alone, so runs never see each other's rows.
  std::string C(const char* name) { return prefix_ + name; }

  std::string prefix_;
  std::filesystem::path folder_;
  std::string address_;
  std::unique_ptr<DocumentStore> store_;
};

TEST_P(StoreTest, WritesReadBackExactlyWithGrowingVersions) {
  EXPECT_TRUE(store_->Healthy());
  // A document that is not there is a successful read without a value, so ok alone does not mean
  // there is a body.
  StoreRead missing = store_->Get(C("users"), "nobody");
  ASSERT_TRUE(missing.ok);
  EXPECT_FALSE(missing.document.has_value());

  // Escaped quotes, a non-ASCII letter and 65536 bytes of padding must come back byte for byte,
  // which rules out a store that reformats the JSON or cuts long bodies.
  std::string body =
      R"({"name":"Zoë \"the\" ace","coins":300,"pad":")" + std::string(65536, 'x') + "\"}";
  StoreWrite first = store_->Put(C("users"), "u1", body, WriteCondition::Always());
  ASSERT_TRUE(first.ok()) << first.error;
  StoreRead read = store_->Get(C("users"), "u1");
  ASSERT_TRUE(read.ok && read.document);
  EXPECT_EQ(read.document->body, body);
  EXPECT_EQ(read.document->version, first.version);

  StoreWrite second = store_->Put(C("users"), "u1", "{}", WriteCondition::Always());
  ASSERT_TRUE(second.ok());
  // Versions need only grow; the tests do not rely on steps of one.
  EXPECT_GT(second.version, first.version);
  // The same id in another collection is another document.
  EXPECT_FALSE(store_->Get(C("other"), "u1").document.has_value());
}

TEST_P(StoreTest, ConditionsDecideWhetherAWriteLands) {
  std::string c = C("boards");
  StoreWrite created = store_->Put(c, "w", R"({"n":1})", WriteCondition::Absent());
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(store_->Put(c, "w", R"({"n":2})", WriteCondition::Absent()).conflict());
  EXPECT_TRUE(
      store_->Put(c, "w", R"({"n":2})", WriteCondition::AtVersion(created.version + 1)).conflict());
  // A version condition on a missing id is a conflict and creates nothing, which the last check of
  // this test confirms.
  EXPECT_TRUE(
      store_->Put(c, "absent", "{}", WriteCondition::AtVersion(created.version)).conflict());
  StoreWrite updated =
      store_->Put(c, "w", R"({"n":2})", WriteCondition::AtVersion(created.version));
  ASSERT_TRUE(updated.ok());
  // The old version no longer matches.
  EXPECT_TRUE(
      store_->Put(c, "w", R"({"n":3})", WriteCondition::AtVersion(created.version)).conflict());
  EXPECT_EQ(store_->Get(c, "w").document->body, R"({"n":2})");
  EXPECT_FALSE(store_->Get(c, "absent").document.has_value());
}

TEST_P(StoreTest, RemovalsHonourConditionsAndVersionsAreNeverReused) {
  std::string c = C("docs");
  StoreWrite first = store_->Put(c, "d", "{}", WriteCondition::Always());
  ASSERT_TRUE(first.ok());
  // The refused removal must leave the document in place, or the removal at the right version
  // below would find nothing.
  EXPECT_TRUE(store_->Remove(c, "d", WriteCondition::AtVersion(first.version + 5)).conflict());
  StoreWrite removed = store_->Remove(c, "d", WriteCondition::AtVersion(first.version));
  ASSERT_TRUE(removed.ok());
  EXPECT_TRUE(removed.existed);
  // Removing what is already gone succeeds; existed is what tells the two cases apart.
  StoreWrite again = store_->Remove(c, "d", WriteCondition::Always());
  EXPECT_TRUE(again.ok());
  EXPECT_FALSE(again.existed);
  // A document made again gets a version no earlier holder could still be waiting on.
  StoreWrite remade = store_->Put(c, "d", "{}", WriteCondition::Absent());
  ASSERT_TRUE(remade.ok());
  // If numbering started again after a removal, a writer still holding first.version could
  // overwrite the remade document as if it had never changed.
  EXPECT_GT(remade.version, first.version);
}

TEST_P(StoreTest, RacingConditionalIncrementsLoseNothing) {
  std::string c = C("counter");
  ASSERT_TRUE(store_->Put(c, "n", "0", WriteCondition::Always()).ok());
  constexpr int kThreads = 8, kEach = 25;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // A conflict means another thread wrote in between, so the value is read again and the sum
        // redone. If two threads read 7, one writes 8; the other is refused, reads 8 and writes 9.
        // Without the condition both would write 8 and one increment would be lost.
        for (;;) {
          StoreRead read = store_->Get(c, "n");
          if (!read.ok || !read.document) {
            ++failures;
            return;
          }
          int next = std::stoi(read.document->body) + 1;
          StoreWrite write = store_->Put(c, "n", std::to_string(next),
                                         WriteCondition::AtVersion(read.document->version));
          if (write.ok()) break;
          if (!write.conflict()) {
            ++failures;
            return;
          }
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  // Each of the 8 threads lands 25 increments, so the counter must end at 200.
  EXPECT_EQ(store_->Get(c, "n").document->body, std::to_string(kThreads * kEach));
}

// Writes that arrive together (and so share a transaction where the store groups them) are still
// judged one after the other: one create-only write of a key wins, writes on a version that moved
// on meet a conflict, and none of that touches the other writes.
TEST_P(StoreTest, WritesArrivingTogetherKeepTheirOwnOutcome) {
  std::string c = C("together");
  constexpr int kThreads = 16, kRounds = 40;
  ASSERT_TRUE(store_->Put(c, "stale", "0", WriteCondition::Always()).ok());
  // The version is taken before the second write moves the document on, so every later write
  // conditioned on it has to conflict from the first round.
  int64_t staleVersion = store_->Get(c, "stale").document->version;
  ASSERT_TRUE(store_->Put(c, "stale", "1", WriteCondition::Always()).ok());
  std::atomic<int> created{0}, unexpected{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::string own = "own" + std::to_string(t);
      int64_t last = 0;
      for (int round = 0; round < kRounds; ++round) {
        StoreWrite mine = store_->Put(c, own, std::to_string(round), WriteCondition::Always());
        // Only this thread writes its own key, so its versions must rise from round to round even
        // while other keys are written. As last starts at 0, the first version must be positive.
        if (!mine.ok() || mine.version <= last) ++unexpected;
        last = mine.version;
        // All 16 threads try the same 40 keys, 640 attempts in all, of which 40 may succeed; the
        // others must report a conflict and not an error.
        StoreWrite once =
            store_->Put(c, "once" + std::to_string(round), own, WriteCondition::Absent());
        if (once.ok()) ++created;
        if (!once.ok() && !once.conflict()) ++unexpected;
        if (!store_->Put(c, "stale", own, WriteCondition::AtVersion(staleVersion)).conflict())
          ++unexpected;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(unexpected.load(), 0);
  EXPECT_EQ(created.load(), kRounds) << "each create-only key made exactly once";
  EXPECT_EQ(store_->Get(c, "stale").document->body, "1");
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(store_->Get(c, "own" + std::to_string(t)).document->body,
              std::to_string(kRounds - 1));
  }
}

TEST_P(StoreTest, DocumentsSurviveReopening) {
  std::string c = C("kept");
  StoreWrite write = store_->Put(c, "k", R"({"kept":true})", WriteCondition::Always());
  ASSERT_TRUE(write.ok());
  store_.reset();
  auto reopened = Open();
  ASSERT_NE(reopened, nullptr);
  StoreRead read = reopened->Get(c, "k");
  ASSERT_TRUE(read.ok && read.document);
  EXPECT_EQ(read.document->body, R"({"kept":true})");
  // The version must survive too, so a condition built on it before closing still matches
  // afterwards.
  EXPECT_EQ(read.document->version, write.version);
}

// The parameter doubles as the test name suffix, so a new value must hold only characters
// GoogleTest accepts in names. SetUp treats everything but "sqlite" as PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
