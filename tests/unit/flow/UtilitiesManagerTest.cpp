/*
 * Checks the shared helpers for room codes, names, numbers, pictures and delayed hiding, mostly by
 * running tables of inputs against exact expected texts. Static helpers are called on the class,
 * while the others go through one UtilitiesManager that the fixture creates in a new world for
 * each test. Randomised results are checked by drawing many samples and testing what must hold for
 * all of them, then how varied they are. Time passes only when a test runs frames on the headless
 * backend, so delays are exact and cost no real waiting.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/UtilitiesManager.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/phone/ProfanityFilter.h"
#include "services/DataManager.h"

namespace {

// The order of the members matters: backend and utilities are both initialised from world, and C++
// initialises members in the order they are declared. GoogleTest builds a new fixture for each
// test, so nodes and callbacks set in one do not reach the next.
class UtilitiesTest : public ::testing::Test {
 protected:
  World world{7};
  HeadlessBackend backend{world};
  UtilitiesManager* utilities =
      world.CreateBehaviour<UtilitiesManager>("Utilities", nullptr, ProfanityFilter::Shipped());
};

using U = UtilitiesManager;

}  // namespace

TEST_F(UtilitiesTest, RoomCodesEndInTheRegionLetter) {
  // Twenty-three letters, A to X without I. The 300 codes below give 900 random letters, enough
  // that missing one of the 23 would be extremely unlikely with an even draw.
  const std::string allowed = "ABCDEFGHJKLMNOPQRSTUVWX";
  std::set<char> seen;
  for (int i = 0; i < 300; ++i) {
    std::string code = utilities->GenerateRandomRoomName(4, "eu");
    ASSERT_EQ(code.size(), 4u);
    // The last letter stands for the region and is not random, which is why the loop below looks
    // at the first three only.
    EXPECT_EQ(code.back(), 'D');
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_NE(allowed.find(code[k]), std::string::npos) << code;
      seen.insert(code[k]);
    }
  }
  EXPECT_EQ(seen.size(), allowed.size());  // "I", "Y", "Z" never occur; the rest all do
  // An empty, an unknown and an upper-case region all end in X. The look-up is case-sensitive
  // here, so a caller has to pass "eu" and not "EU".
  EXPECT_EQ(utilities->GenerateRandomRoomName(4, "").back(), 'X');
  EXPECT_EQ(utilities->GenerateRandomRoomName(4, "mars").back(), 'X');
  EXPECT_EQ(utilities->GenerateRandomRoomName(4, "EU").back(), 'X');
  // With a length of 1 there is room for the region letter alone, so the result is fully
  // determined.
  EXPECT_EQ(utilities->GenerateRandomRoomName(1, "usw"), "M");
}

TEST_F(UtilitiesTest, RegionLettersAndCodes) {
  // This is the way back from a room code: "eu" gave D above and D gives "eu" here. X marks an
  // unknown region, so it leads back to an empty text.
  EXPECT_EQ(U::GetRegionWithChar("D"), "eu");
  EXPECT_EQ(U::GetRegionWithChar("M"), "usw");
  EXPECT_EQ(U::GetRegionWithChar("d"), "");  // codes are upper-cased before the look-up
  EXPECT_EQ(U::GetRegionWithChar("X"), "");
  EXPECT_EQ(U::GetRegionWithChar(""), "");
  // Case is ignored here, unlike in GenerateRandomRoomName: "EU" passes this check but would give
  // a code ending in X if handed on unchanged.
  EXPECT_TRUE(U::IsEntryValidRegion("EU"));
  EXPECT_TRUE(U::IsEntryValidRegion("rue"));
  EXPECT_FALSE(U::IsEntryValidRegion("europe"));
  EXPECT_FALSE(U::IsEntryValidRegion(""));
  EXPECT_FALSE(U::IsEntryValidRegion(std::nullopt));
}

TEST_F(UtilitiesTest, LettersAndNumbers) {
  // Upper and lower case give the same number. Text of more than one letter gives 0, which a
  // caller cannot tell from "a".
  EXPECT_EQ(U::IntFromAlphabet("a"), 0);
  EXPECT_EQ(U::IntFromAlphabet("z"), 25);
  EXPECT_EQ(U::IntFromAlphabet("A"), 0);
  EXPECT_EQ(U::IntFromAlphabet("ab"), 0);
  // Numbers outside 0 to 25 are clamped to the nearest end: -3 becomes 0 and so "a", 400 becomes
  // 25 and so "z".
  EXPECT_EQ(U::AlphabetFromNumbre(-3), "a");
  EXPECT_EQ(U::AlphabetFromNumbre(1), "b");
  EXPECT_EQ(U::AlphabetFromNumbre(24), "y");
  EXPECT_EQ(U::AlphabetFromNumbre(25), "z");
  EXPECT_EQ(U::AlphabetFromNumbre(400), "z");
}

TEST_F(UtilitiesTest, NameChecksAndShownNames) {
  // Angle brackets count as bad symbols along with the single characters, so tags are refused too.
  // FilterUsername does not cut the symbol out but replaces the whole name with "Player".
  for (const char* bad : {"a#b", "a*b", "a/b", "a?b", "a|b", "<b>Bob</b>", "Bob<sprite=0>"}) {
    EXPECT_TRUE(U::ContainsBadSymbols(bad)) << bad;
    EXPECT_FALSE(U::IsUsernameValid(bad)) << bad;
    EXPECT_EQ(utilities->FilterUsername(bad), "Player") << bad;
  }
  EXPECT_FALSE(U::ContainsBadSymbols("Spin Master 99"));
  EXPECT_EQ(utilities->FilterUsername(""), "Player");
  EXPECT_EQ(utilities->FilterUsername("Spin Master"), "Spin Master");
  // The blank is removed before the filter looks, so a split word is still found.
  EXPECT_TRUE(utilities->ContainsBad("fu ck"));
  EXPECT_EQ(utilities->FilterUsername("sh it head"), "Player");
  // Words a blank keeps apart are seen as well; innocent names stay as they are.
  EXPECT_EQ(utilities->FilterUsername("big dick"), "Player");
  // "Sam Ethan" is the hard one: once its blank is removed, a filtered word spans the joint of the
  // two names, and still the name must come back unchanged.
  for (const char* name : {"Dickson", "Hitchcock", "Cumberbatch", "Sam Ethan", "Methos", "Sextus"})
    EXPECT_EQ(utilities->FilterUsername(name), name);

  // At most sixteen characters, counted as characters, not bytes.
  EXPECT_TRUE(U::IsUsernameValid("abcdefghijklmnop"));
  EXPECT_FALSE(U::IsUsernameValid("abcdefghijklmnopq"));
  // Swaps one plain letter for an accented one of two bytes, giving sixteen characters in
  // seventeen bytes. A limit on size() would refuse this name.
  const std::string sixteenAccented = std::string(16 * 1, 'a').replace(0, 1, "\xc3\xa9");
  EXPECT_TRUE(U::IsUsernameValid(sixteenAccented));
  // A name that is merely too long is shortened, not replaced by "Player".
  EXPECT_EQ(utilities->FilterUsername("abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnop");
  // Eighteen characters in nineteen bytes are cut to sixteen characters in seventeen bytes.
  // Cutting at sixteen bytes would lose the final "p".
  EXPECT_EQ(utilities->FilterUsername("\xc3\xa9"
                                      "bcdefghijklmnopqr"),
            "\xc3\xa9"
            "bcdefghijklmnop");

  // A name is shown as plain text, so whatever it holds never turns into markup.
  Text text("<sprite=3> 1", 40);
  // The text object starts out holding a sprite tag, and both values of the last argument must
  // leave rich text off.
  utilities->ShowName(text, "Zed", true);
  EXPECT_FALSE(text.richText);
  EXPECT_EQ(text.text, "Zed");
  utilities->ShowName(text, "a<b>c", false);
  EXPECT_EQ(text.text, "a<b>c");
  EXPECT_FALSE(text.richText);
}

TEST_F(UtilitiesTest, BotNicknamesAreShortAndVaried) {
  std::set<std::string> names;
  bool sawNumber = false, sawFragment = false;
  for (int i = 0; i < 2000; ++i) {
    std::string name = utilities->GenerateRandomName();
    ASSERT_FALSE(name.empty());
    // The limit is compared with size(), so it is counted in bytes here.
    EXPECT_LE(name.size(), static_cast<size_t>(U::kMaxNameLength)) << name;
    EXPECT_FALSE(U::ContainsBadSymbols(name)) << name;
    if (name.find_first_of("0123456789") != std::string::npos) sawNumber = true;
    // Fragments of four characters or fewer are not counted, because such a short run of letters
    // could also turn up by chance.
    for (std::string_view fragment : U::NameFragments()) {
      if (name.find(fragment) != std::string::npos && fragment.size() > 4) sawFragment = true;
    }
    names.insert(name);
  }
  // Repeats are allowed, but more than half of the 2000 names must differ.
  EXPECT_GT(names.size(), 1000u);
  EXPECT_TRUE(sawNumber);
  EXPECT_TRUE(sawFragment);
  // Pins the length of the table, so adding or removing a fragment means changing this number too.
  EXPECT_EQ(U::NameFragments().size(), 127u);
}

TEST_F(UtilitiesTest, CompactNumbers) {
  struct Case {
    int64_t number;
    bool onlySpaces;
    const char* text;
  };
  // In the short form, spaces are used below 100000, K from there and M from 10000000. The rest is
  // cut off, not rounded: 1234567 gives 1234K and 9999999 gives 9999K. With onlySpaces no letter
  // is used, and 12345678 comes back without spaces.
  const Case cases[] = {
      {999, true, "999"},        {999, false, "999"},          {1000, false, "1 000"},
      {12345, true, "12 345"},   {99999, false, "99 999"},     {100000, false, "100K"},
      {123456, true, "123 456"}, {1234567, true, "1 234 567"}, {1234567, false, "1234K"},
      {9999999, false, "9999K"}, {10000000, false, "10M"},     {12345678, true, "12345678"},
      {-123, true, "- 123"},     {-1234, false, "-1 234"},     {0, false, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U::HandleBigNumbers(c.number, c.onlySpaces), c.text)
        << c.number << (c.onlySpaces ? " spaces" : " short");
  }
}

TEST_F(UtilitiesTest, LeaderboardNumbers) {
  struct Case {
    int64_t number;
    const char* text;
  };
  // Up to 9999999 the results match the short form of HandleBigNumbers; from 10000000 on there is
  // one decimal. The unit is chosen before rounding, so 999999999 stays in millions and 999.999999
  // rounds to 1000.0M, while one more gives 1.0B.
  const Case cases[] = {
      {99999, "99 999"},   {100000, "100K"},       {9999999, "9999K"},   {10000000, "10.0M"},
      {12345678, "12.3M"}, {999999999, "1000.0M"}, {1000000000, "1.0B"}, {2500000000, "2.5B"},
  };
  for (const Case& c : cases) EXPECT_EQ(U::HandleLeaderboardNumbers(c.number), c.text);
}

TEST_F(UtilitiesTest, SplittingAndParsing) {
  using V = std::vector<std::string>;
  // Empty pieces at the start or in the middle are kept, so later fields keep their positions. An
  // underscore at the very end adds no empty piece.
  EXPECT_EQ(U::GetInfoFromString("a__b_"), (V{"a", "", "b"}));
  EXPECT_EQ(U::GetInfoFromString("_x"), (V{"", "x"}));
  EXPECT_EQ(U::GetInfoFromString("Currency_150_2"), (V{"Currency", "150", "2"}));
  EXPECT_EQ(U::GetInfoFromString(""), V{});
  EXPECT_EQ(U::GetIntFromString("42"), 42);
  EXPECT_EQ(U::GetIntFromString("-7"), -7);
  // Text that is no number and a number too large for a 32-bit int both give 0, so 0 alone does
  // not prove that the text held a zero.
  EXPECT_EQ(U::GetIntFromString("abc"), 0);
  EXPECT_EQ(U::GetIntFromString("99999999999"), 0);
}

TEST_F(UtilitiesTest, ProgressReadsAStatisticsMap) {
  DataManager* dataManager = world.CreateBehaviour<DataManager>("Data", nullptr, nullptr, nullptr);
  // Creating the behaviour must also have made it the shared instance. The test stops here if it
  // did not, before any progress is read.
  ASSERT_EQ(DataManager::instance, dataManager);
  DataValue stats(DataMap{{"GamesWon", 12}, {"Shots", "x"}});
  EXPECT_EQ(U::GetProgress("GamesWon", &stats), 12);
  // A value of the wrong type, a missing key and data that is no map all read as 0, so a caller
  // needs no check of its own for them.
  EXPECT_EQ(U::GetProgress("Shots", &stats), 0);
  EXPECT_EQ(U::GetProgress("Curve", &stats), 0);
  DataValue notAMap(5);
  EXPECT_EQ(U::GetProgress("GamesWon", &notAMap), 0);
}

TEST_F(UtilitiesTest, WordsSymbolsPicturesAndColoursOfKinds) {
  struct Case {
    const char* kind;
    const char* word;
    const char* symbol;
    const char* picture;
  };
  const Case cases[] = {
      {"Currency", "coins", "<sprite=0>", "coins0"},
      {"SpecialCurrency", "cash", "<sprite=1>", "cash1"},
      {"Infinity", "Infinity", "<sprite=2>", ""},
      {"Trophy", "Trophy", "<sprite=3>", ""},
      {"Experience", "xp", "???", "xp"},
      {"ExperienceSingle", "ExperienceSingle", "???", "xpSingle"},
      {"DoubleXp", "double xp", "???", "doubleXp"},
      {"SkillPoint", "Skill Pont", "???", "skillPoint"},
      {"Move", "Special", "???", ""},
      {"Ball", "Grip", "???", ""},
      {"Stat0", "Strength", "???", "stat0icon"},
      {"Stat3", "Reach", "???", "stat3icon"},
      {"Stat4", "-", "???", "stat4icon"},
      {"Electric", "Electric", "???", "elementalElectric"},
      {"Banana", "Banana", "???", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U::ReturnWordFromIdentifier(c.kind), c.word) << c.kind;
    EXPECT_EQ(U::GetSymbolToText(c.kind), c.symbol) << c.kind;
    EXPECT_EQ(utilities->ReturnSprite(c.kind), c.picture) << c.kind;
  }
  EXPECT_EQ(utilities->ReturnColorForType("Currency"), utilities->coinsTextColor);
  EXPECT_EQ(utilities->ReturnColorForType("SpecialCurrency"), utilities->cashTextColor);
  // A kind without a text colour of its own gets white.
  EXPECT_EQ(utilities->ReturnColorForType("Trophy"), Color::White());
  EXPECT_EQ(utilities->GetRarityWord(3), "Epic");
  EXPECT_EQ(utilities->GetRarityColor(6), utilities->rarityColors[6]);
}

TEST_F(UtilitiesTest, AmountPicturesBySize) {
  struct Case {
    const char* kind;
    int64_t amount;
    const char* picture;
  };
  // Amounts on both sides of each limit pin where the picture changes. The first coin step differs
  // from the later ones: 250 still has the smaller picture, while 1000 already has the next. A
  // kind without amount pictures gives "emptySprite", not the empty text that ReturnSprite gives.
  const Case cases[] = {
      {"Currency", 0, "coins1"},          {"Currency", 250, "coins1"},
      {"Currency", 251, "coins2"},        {"Currency", 999, "coins2"},
      {"Currency", 1000, "coins3"},       {"Currency", 9999, "coins3"},
      {"Currency", 10000, "coins4"},      {"Currency", 49999, "coins4"},
      {"Currency", 50000, "coins5"},      {"Currency", 99999, "coins5"},
      {"Currency", 100000, "coins6"},     {"SpecialCurrency", 2, "cash1"},
      {"SpecialCurrency", 3, "cash2"},    {"SpecialCurrency", 9, "cash2"},
      {"SpecialCurrency", 10, "cash3"},   {"SpecialCurrency", 99, "cash3"},
      {"SpecialCurrency", 100, "cash4"},  {"SpecialCurrency", 499, "cash4"},
      {"SpecialCurrency", 500, "cash5"},  {"SpecialCurrency", 999, "cash5"},
      {"SpecialCurrency", 1000, "cash6"}, {"Trophy", 5000, "emptySprite"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utilities->GetSpriteForTypeAndSprite(c.kind, c.amount), c.picture)
        << c.kind << " " << c.amount;
  }
}

TEST_F(UtilitiesTest, ImagesFitTheirBoxKeepingProportions) {
  // Supplies width, height and pivot by picture name in place of real image files. An empty result
  // means the picture is unknown, which the last part of the test relies on.
  utilities->pictureInfo = [](const std::string& picture) -> std::optional<U::PictureInfo> {
    if (picture == "wide") return U::PictureInfo{400, 200, 0.5f, 0.0f};
    if (picture == "tall") return U::PictureInfo{100, 400, 0.5f, 0.5f};
    if (picture == "long") return U::PictureInfo{300, 100, 0.5f, 0.5f};
    if (picture == "small") return U::PictureInfo{50, 20, 0.5f, 0.5f};
    return std::nullopt;
  };
  Node* node = world.CreateNode("Image", &world.uiRoot());
  Sprite* image = node->AddComponent<Sprite>("wide");
  struct Case {
    const char* picture;
    int maxW, maxH;
    float w, h;
  };
  // Both sides shrink by one factor: 400 x 200 halves to 200 x 100, 100 x 400 halves to 50 x 200,
  // and 300 x 100 becomes 200 x 66.7. A picture smaller than its box is not enlarged, so 50 x 20
  // stays.
  const Case cases[] = {
      {"wide", 200, 200, 200, 100},
      {"tall", 200, 200, 50, 200},
      {"long", 200, 100, 200, 100.0f * 200 / 300},  // too tall after the height step: shrunk again
      {"small", 200, 200, 50, 20},
  };
  for (const Case& c : cases) {
    image->picture = c.picture;
    utilities->FixImageSize(image, c.maxW, c.maxH, false);
    EXPECT_NEAR(image->size.x, c.w, 1e-3) << c.picture;
    EXPECT_NEAR(image->size.y, c.h, 1e-3) << c.picture;
  }
  // Gives the node an offset first, so that the zero expected below proves the last argument moved
  // it. The pivot follows the picture's own, 0.0 for "wide".
  node->localPosition = {30, 40};
  image->picture = "wide";
  utilities->FixImageSize(image, 200, 200, true);
  EXPECT_FLOAT_EQ(image->pivot.y, 0.0f);
  EXPECT_FLOAT_EQ(node->localPosition.x, 0.0f);
  image->picture = "unknown";
  image->size = {7, 7};
  utilities->FixImageSize(image, 200, 200, false);
  EXPECT_FLOAT_EQ(image->size.x, 7.0f);  // nothing known of the picture: left alone
  // There is nothing to compare here: the call passes if it returns without touching the missing
  // image.
  utilities->FixImageSize(nullptr, 200, 200, false);
}

TEST_F(UtilitiesTest, DisableWithDelayHidesLaterAndSurvivesARemovedNode) {
  Node* panel = world.CreateNode("Panel", &world.uiRoot());
  Node* gone = world.CreateNode("Gone", &world.uiRoot());
  utilities->DisableWithDelay(panel, 0.5f);
  utilities->DisableWithDelay(gone, 0.5f);
  // The node goes while its delay is still running, so the later step must notice this and not
  // reach into a destroyed node.
  world.DestroyImmediate(gone);
  backend.RunFrames(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(panel->activeSelf());
  backend.RunFrames(10, 0.02f);  // 0.6 s
  EXPECT_FALSE(panel->activeSelf());
}
