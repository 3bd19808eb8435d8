// The documents' service on a real SQLite file: what is stored stays readable, and a merge never
// writes over a stored document it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "common/DataJson.h"
#include "server/documents/DocumentService.h"
#include "server/storage/SqliteStore.h"

namespace {

class DocumentServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tabletide-documents-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    std::string error;
    store_ = SqliteStore::Open(folder_ / "documents.sqlite", false, &error);
    ASSERT_TRUE(store_) << error;
    service_ = std::make_unique<DocumentService>(*store_, 1 << 20);
  }
  void TearDown() override {
    service_.reset();
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  DocumentReply Write(WriteKind kind, const std::string& text) {
    auto given = datajson::Parse(text);
    return service_->Write(owner_, "users", "u1", kind, Precondition{},
                           given && given->AsMap() ? *given->AsMap() : DataMap{}, text);
  }
  std::filesystem::path folder_;
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<DocumentService> service_;
  Caller owner_{"u1", false};
};

}  // namespace

TEST_F(DocumentServiceTest, AMergeNeverWritesOverADocumentItCannotRead) {
  // Stored before the server checked what it stores: the parser cannot read it.
  const std::string unreadable = R"({"coins":500,"name":"\ud800"})";
  ASSERT_TRUE(store_->Put("users", "u1", unreadable, WriteCondition::Always()).ok());
  EXPECT_EQ(Write(WriteKind::Patch, R"({"cash":3})").status, 409);
  EXPECT_EQ(store_->Get("users", "u1").document->body, unreadable);
  // A whole write replaces it; merges go on from there.
  EXPECT_EQ(Write(WriteKind::Put, R"({"coins":500})").status, 200);
  EXPECT_EQ(Write(WriteKind::Patch, R"({"cash":3})").status, 200);
  auto merged = datajson::Parse(store_->Get("users", "u1").document->body);
  ASSERT_TRUE(merged && merged->AsMap());
  EXPECT_EQ(*merged->AsMap(), (DataMap{{"coins", 500}, {"cash", 3}}));
}
