// The item catalogue file: the shipped one is complete, a bad one leaves the built-in lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ItemsWorld.h"
#include "common/Log.h"
#include "game/CourtCatalogue.h"

namespace {
// The folder has a fixed name and is not removed afterwards, so files written by one run are still
// there in the next. Creating it again does no harm, which lets each test call this freely.
std::filesystem::path Folder() {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "tt-item-catalogue";
  std::filesystem::create_directories(folder);
  return folder;
}
}  // namespace

TEST(ItemCatalogueFile, TheShippedCatalogueHasEqualListsAndTheItemsThePlayerStartsWith) {
  // Capturing starts before the load, because a catalogue that could not be read is noticed here
  // through its log line.
  LogCapture log;
  const ItemCatalogue c = ItemCatalogue::FromAssets();
  EXPECT_FALSE(log.Contains("Item catalogue not read"));
  const CourtCatalogue& court = CourtCatalogue::Shared();
  const size_t skins = court.skinNames.size();
  ASSERT_GE(skins, 2u);
  EXPECT_EQ(c.skins.thumbnails.size(), skins);
  EXPECT_EQ(c.skins.baseStats.size(), skins);
  EXPECT_EQ(c.skins.rarities.size(), skins);
  EXPECT_EQ(c.rackets.names.size(), court.racketIngameSprites.size());
  EXPECT_EQ(c.moves.names.size(), court.moveHitReqs.size());
  EXPECT_EQ(c.moveDescriptions.size(), c.moves.names.size());
  EXPECT_EQ(c.ballPrices.size(), c.balls.names.size());
  for (const char* type : {"Racket", "Shoe", "Training", "Ball", "Move"}) {
    const ItemCatalogue::TypeLists& lists = *c.Lists(type);
    ASSERT_GE(lists.names.size(), 1u) << type;
    EXPECT_EQ(lists.thumbnails.size(), lists.names.size()) << type;
    EXPECT_EQ(lists.rarities.size(), lists.names.size()) << type;
    // Wrapped in a string_view so that the characters are compared; two plain char pointers would
    // compare addresses.
    if (std::string_view(type) != "Move") {  // specials have no base stats
      EXPECT_EQ(lists.baseStats.size(), lists.names.size()) << type;
    }
    EXPECT_EQ(lists.rarities[0], 0) << type;  // the starting items are Common
  }
  EXPECT_EQ(c.skins.rarities[0], 0);
  ASSERT_GE(c.chats.size(), 5u);
  EXPECT_EQ(c.avatars.size(), CollectionManager::StarterAvatars().size());
  EXPECT_EQ(c.avatars[0].avatarColor, CollectionManager::StarterAvatars()[0].avatarColor);
}

// One catalogue goes through all three refused loads before it is compared with the defaults, so a
// change left behind by any of them would show.
TEST(ItemCatalogueFile, ABadFileIsRefusedWithAReasonAndChangesNothing) {
  const std::filesystem::path folder = Folder();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before LoadFile reads it.
  std::ofstream(folder / "bad.json") << "{ not json";
  // This one is valid JSON, but its top level is an array where the catalogue needs named lists.
  std::ofstream(folder / "list.json") << "[1, 2]";
  ItemCatalogue c = ItemCatalogue::Defaults();
  std::string error;
  EXPECT_FALSE(c.LoadFile((folder / "bad.json").string(), &error));
  EXPECT_FALSE(error.empty());
  // Emptied so that the next check cannot pass on the message of the previous load.
  error.clear();
  EXPECT_FALSE(c.LoadFile((folder / "list.json").string(), &error));
  EXPECT_NE(error.find("list.json"), std::string::npos);
  EXPECT_FALSE(c.LoadFile((folder / "missing.json").string(), &error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
  EXPECT_EQ(c.rackets.names, ItemCatalogue::Defaults().rackets.names);
  EXPECT_EQ(c.chats.size(), 5u);
  // Wrongly shaped entries read as absent or as 0.
  std::ofstream(folder / "odd.json") << R"({"racketNames": "Classic", "racketRarities": [1, "x"],
      "avatars": [7, {"name": "A", "reqAmount": "12", "avatarColor": "nope"}],
      "chats": [{"message": "Hi", "packNumber": 2}, "Hello"]})";
  ASSERT_TRUE(c.LoadFile((folder / "odd.json").string(), &error));
  EXPECT_TRUE(c.rackets.names.empty());
  EXPECT_EQ(c.rackets.rarities, (std::vector<int>{1, 0}));
  // The bare 7 is dropped, so the object after it becomes avatar 0; its amount \"12\" is text and
  // still reads as 12.
  ASSERT_EQ(c.avatars.size(), 1u);
  EXPECT_EQ(c.avatars[0].reqAmount, 12);
  EXPECT_EQ(c.avatars[0].avatarColor, Color::White());
  ASSERT_EQ(c.chats.size(), 1u);
  EXPECT_EQ(c.chats[0].packNumber, 2);
}

TEST(ItemCatalogueFile, WithoutTheFileTheCollectionPlaysWithTheBuiltInLists) {
  CourtCatalogue::Shared();  // the court's catalogue is read from the real assets first
  const std::filesystem::path folder = Folder() / "no-assets";
  std::filesystem::create_directories(folder);
  const char* previous = std::getenv("TABLETIDE_ASSETS");
  // Copied because the pointer from getenv may stop being valid once setenv changes the variable.
  const std::string kept = previous ? previous : "";
  setenv("TABLETIDE_ASSETS", folder.c_str(), 1);
  LogCapture log;
  {
    ManagerPorts ports;
    World world(1);  // the collection alone, so no other catalogue is read from here
    CollectionManager& items = *world.CreateBehaviour<CollectionManager>(
        "Collection", world.CreateNode("Managers"), ports);
    // Only EXPECT checks are used in this block: a failing ASSERT would return at once and leave
    // the changed variable to later tests.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Item catalogue not read"));
    EXPECT_EQ(items.GetItemCountWithType("Racket"), 1);
    EXPECT_EQ(items.GetItemCountWithType("Chat"), 5);
    EXPECT_EQ(items.GetItemInfo("Skin", 1, "Thumbnail"), DataValue("skinBlazeHead"));
    EXPECT_EQ(items.avatars.size(), CollectionManager::StarterAvatars().size());
  }
  // A variable that was not set before is removed again, since an empty value is not the same as
  // none.
  if (previous) {
    setenv("TABLETIDE_ASSETS", kept.c_str(), 1);
  } else {
    unsetenv("TABLETIDE_ASSETS");
  }
}
