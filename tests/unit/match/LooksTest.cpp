// The figures dressed and tuned from their lineups.
#include <filesystem>
#include <fstream>

#include "MatchFixture.h"
#include "game/CourtCatalogue.h"
#include "match/GestureScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"

namespace {
struct LooksTest : MatchFixture {
  Movement* you = parts.you;
  Movement* other = parts.opponent;
  // The slot's sprite, or nullptr.
  static Sprite* Slot(Movement* m, std::string_view node) {
    for (const auto& slot : m->Looks().spriteSlots)
      if (slot.sprite->node()->name() == node) return slot.sprite;
    return nullptr;
  }
  static bool Shown(Movement* m, std::string_view node) {
    Sprite* s = Slot(m, node);
    return s && s->node()->activeSelf() && !s->picture.empty();
  }
};
}  // namespace

TEST_F(LooksTest, TheCatalogueHasSkinsOfBothGendersOneLeftHandedAndFourRackets) {
  const CourtCatalogue& c = CourtCatalogue::Shared();
  ASSERT_GE(c.skinNames.size(), 4u);
  EXPECT_EQ(c.moveHitReqs.size(), 17u);
  EXPECT_EQ(c.specialBarColors.size(), 17u);
  EXPECT_GE(c.racketIngameSprites.size(), 4u);
  int female = 0, left = 0;
  for (size_t i = 0; i < c.skinNames.size(); ++i) {
    female += c.SkinGender(static_cast<int>(i)) == "Female";
    left += c.SkinLeftHanded(static_cast<int>(i));
  }
  EXPECT_GE(female, 1);
  EXPECT_GE(left, 1);
}

TEST_F(LooksTest, MissingPartsShowNothingAndAMissingHeadFallsBackToTheDefault) {
  // Skin 0 has no head, shoe, hat, back or beard of its own.
  you->UpdateCharacterSkinAndStats(0, 2, 0, 0, 0, 0, 0);
  EXPECT_EQ(Slot(you, "Head")->picture, "figureHead");
  EXPECT_EQ(Slot(you, "ShoeL")->picture, "figureShoe");
  EXPECT_TRUE(Shown(you, "Hair"));
  for (const char* empty : {"Hat", "Back", "Beard"}) EXPECT_FALSE(Shown(you, empty)) << empty;
  EXPECT_EQ(Slot(you, "Shirt0R")->picture, "skinRookieShirt0");
  EXPECT_EQ(Slot(you, "Shirt0L")->picture, "skinRookieShirt0");  // both sides alike
  EXPECT_EQ(Slot(you, "Racket")->picture, "racketGreen");
  // Skin 3 brings its own head, hair and back, and no beard.
  you->UpdateCharacterSkinAndStats(3, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(Slot(you, "Head")->picture, "skinFrostHead");
  EXPECT_TRUE(Shown(you, "Back"));
  EXPECT_FALSE(Shown(you, "Beard"));
  EXPECT_EQ(you->Looks().skinGender, "Female");
}

TEST_F(LooksTest, ALeftHandedSkinMirrorsTheFigureAndSwapsTheHandStates) {
  you->UpdateCharacterSkinAndStats(2, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(you->Looks().leftHanded);
  EXPECT_EQ(you->Nodes().flip->localScale, (Vec2{-1.1f, 1.1f}));
  EXPECT_EQ(you->Looks().rightSideHandState, 2);
  EXPECT_EQ(you->Looks().leftSideHandState, 1);
  // A swipe to the right swings with hand state 2.
  auto* gestures = world.CreateBehaviour<GestureScript>("gestures", nullptr);
  gestures->Press({0, -7.5f}).DragTo({2.5f, -6.0f}, 0.1f);
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 2.0));
  EXPECT_EQ(you->Swipe().side, "Right");
  EXPECT_EQ(you->Nodes().handsAnimator->GetInteger("State"), 2);
  gestures->Release();
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 1.0));
  // A right-handed skin turns it back.
  you->UpdateCharacterSkinAndStats(1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(you->Nodes().flip->localScale, (Vec2{1.1f, 1.1f}));
  EXPECT_EQ(you->Looks().rightSideHandState, 1);
  EXPECT_EQ(you->Looks().leftSideHandState, 2);
}

TEST_F(LooksTest, SkinExtrasAndColoursFollowTheSkin) {
  you->UpdateCharacterSkinAndStats(1, 0, 0, 0, 0, 0, 0);
  Node* extras = you->node()->FindDeep("SkinExtras");
  ASSERT_NE(extras, nullptr);
  EXPECT_TRUE(extras->Find("Blaze")->activeSelf());
  EXPECT_FALSE(extras->Find("Frost")->activeSelf());
  EXPECT_EQ(Slot(you, "Head")->color, Color::FromHex("#fff4e6"));
  EXPECT_EQ(Slot(you, "Racket")->color, Color::White());  // the racket is no skin sprite
  you->UpdateCharacterSkinAndStats(0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(extras->Find("Blaze")->activeSelf());
  EXPECT_EQ(Slot(you, "Head")->color, Color::White());
}

TEST_F(LooksTest, TheOtherFigureKeepsItsShotStatsAndTakesItsPlace) {
  other->Stats().statsPowerBonus = 1.3f;
  other->Stats().statsRangeBonus = 1.2f;
  other->Stats().statsMovementBonus = 0.5f;
  other->node()->localPosition = {3, 6};
  other->UpdateCharacterSkinAndStats(1, 1, 0, 0, 5, 0, 40);
  EXPECT_FLOAT_EQ(other->Stats().statsPowerBonus,
                  1.3f);  // its shots are computed on its own device
  EXPECT_FLOAT_EQ(other->Stats().statsRangeBonus, 1.2f);
  EXPECT_FLOAT_EQ(other->Stats().statsMovementBonus, 1.0f);  // agility's modifier, 1 for now
  EXPECT_EQ(other->Position(), (Vec2{0, 9}));
  EXPECT_EQ(other->Motion().opponentTargetPos, (Vec2{0, 9}));
  EXPECT_FALSE(other->Nodes().rangeRing->activeSelf());
  EXPECT_GT(other->Nodes().skinChangeParticles->totalEmitted, 0);
  EXPECT_EQ(other->Looks().selectedMove, 5);
  EXPECT_EQ(other->Bot().botSpecialBarMax, 7);
  EXPECT_EQ(other->Looks().skinGender, "Female");
  // The local figure takes the multipliers of its own items and goes to its place.
  you->Stats().statsPowerBonus = 2.0f;
  you->node()->localPosition = {2, -6};
  you->UpdateCharacterSkinAndStats(0, 0, 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(you->Stats().statsPowerBonus, 1.0f);
  EXPECT_EQ(you->Position(), (Vec2{0, -9}));
  EXPECT_EQ(you->Motion().yourTargetPos, (Vec2{0, -9}));
}

TEST(CourtCatalogueFile, ABadFileIsRefusedWithAReasonAndTheDefaultsStand) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "tt-court-catalogue";
  std::filesystem::create_directories(folder);
  std::filesystem::path bad = folder / "bad.json";
  std::ofstream(bad) << "{ not json";
  CourtCatalogue catalogue;
  std::string error;
  EXPECT_FALSE(catalogue.LoadFile(bad.string(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(catalogue.LoadFile((folder / "missing.json").string(), &error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
  // Nothing read: every answer is a default.
  EXPECT_EQ(catalogue.MoveHitReq(3), 5);
  EXPECT_EQ(catalogue.SkinGender(2), "Male");
  EXPECT_EQ(catalogue.RacketIngameSprite(1), "racket");
  EXPECT_EQ(catalogue.SkinColor(1), Color::White());
  // Wrongly shaped entries read as absent; a requirement below one segment counts as one, so a
  // bar is never full before any hit.
  std::filesystem::path odd = folder / "odd.json";
  std::ofstream(odd) << R"({"moveHitReqs": [0, -3, "x"], "skinNames": "Rookie",
                           "skinColors": [7], "allSkinColors": ["#zzzzzz"]})";
  ASSERT_TRUE(catalogue.LoadFile(odd.string(), &error));
  EXPECT_EQ(catalogue.MoveHitReq(0), 1);
  EXPECT_EQ(catalogue.MoveHitReq(1), 1);
  EXPECT_EQ(catalogue.MoveHitReq(2), 1);
  EXPECT_TRUE(catalogue.skinNames.empty());
  EXPECT_EQ(catalogue.SkinColor(0), Color::White());  // its colour number points nowhere
  std::filesystem::remove_all(folder);
}
