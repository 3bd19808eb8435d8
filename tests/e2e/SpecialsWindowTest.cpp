// Every special move drawn in the real window (SDL's offscreen driver, in this process): the
// match scene with both figures dressed, each move fired from the local figure, and the frame
// read back. Each move's own colour must show around the flying ball, and the effects that
// strike the returner must show on the other figure. The pictures are kept in the folder named
// by TT_SPECIAL_SHOTS (else the build tree) to be looked at.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScreenshotPicture.h"

#include "game/CourtCatalogue.h"
#include "game/CourtPorts.h"
#include "match/BallScript.h"
#include "match/MatchScene.h"
#include "match/MatchSounds.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlWindow.h"

namespace {
// Pixels within a court radius of a court point near a wanted colour.
int CountNear(const ScreenshotPicture& picture, Vec2 at, float radius, Color want, int tolerance) {
  return picture.CountNear(at.x, at.y, radius, static_cast<int>(want.r * 255),
                           static_cast<int>(want.g * 255), static_cast<int>(want.b * 255),
                           tolerance);
}

std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_SPECIAL_SHOTS");
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

class SpecialsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.software = true;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    window.Attach(world);
    // The hall around the court, as the window's scene has it.
    Node* hall = world.CreateNode("hall");
    hall->AddComponent<Sprite>("hallBackground", Vec2{24.0f, 34.0f}, -100);
    Node* court = world.CreateNode("court");
    court->AddComponent<Sprite>("court", Vec2{13.0f, 24.0f}, -90);
    parts = MatchScene::Build(world, CourtPorts{});  // a bare court: no game around it
    score = parts.score;
    Frame();
    score->OnEnterHall("Normal", false, true, true, true);
    for (int i = 0; i < 600 && !score->Rally().ballResetDone; ++i) Frame();
    ASSERT_TRUE(score->Rally().ballResetDone);
    parts.opponent->isBot = false;     // the bot's returns are played by hand
    score->Rally().scoreLimit = 1000;  // points only put the ball back in hand
    // The table's half flashes rest unlit until a bounce.
    for (const char* flash : {"flashYou", "flashOpponent"})
      if (Node* n = score->Nodes().table->Find(flash)) n->GetComponent<Sprite>()->color.a = 0.0f;
    parts.you->UpdateCharacterSkinAndStats(0, 0, 0, 0, 0, 0, 0);
    parts.opponent->UpdateCharacterSkinAndStats(1, 3, 0, 0, 0, 0, 0);
  }
  void TearDown() override { window.Detach(world); }
  void Frame() {
    window.PumpEvents(world);
    world.Step(1.0f / 60.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  std::filesystem::path Save(const std::string& name) {
    std::filesystem::path file = ShotFolder() / (name + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    return file;
  }
  // A shot from the local figure toward the far half, with a bend to the right.
  void YouHit(float speed, int move) {
    score->HandleBallHit(score->CarrierPosition(), {0.8f, 2.7f}, {2.5f, -0.5f}, speed, move, 3,
                         "You");
  }
  void BotHit() {
    score->HandleBallHit(score->CarrierPosition(), {-0.5f, -2.6f}, {-1.5f, 0.5f}, 1.8f, 0, 0,
                         "Bot");
  }
  // The ball back in the local player's hand, for the next move.
  void Reset() {
    score->Score(score->LocalRole());
    score->Rally().servingTurn = "You";
    score->Rally().yourTurn = true;
    score->Nodes().ballHolder->localPosition = {0.0f, -7.0f};
    score->Nodes().ballHolder->SetActive(true);
    score->StopSequence("ResetBall");
    score->Rally().ballResetDone = true;
    score->Rally().ballInHand = false;
    Frames(30);
  }

  SdlWindow window;
  World world{11};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;
};
}  // namespace

TEST_F(SpecialsWindowTest, EveryMoveShowsItsOwnColourAroundTheBall) {
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  for (int move = 0; move <= 16; ++move) {
    std::string name(BallScript::EffectName(move));
    if (name.empty()) name = "Titan";
    SCOPED_TRACE(name);
    Reset();
    YouHit(-2.6f, move);
    Frames(move == 7 ? 14 : 9);
    Vec2 ball = score->DrawnBallPosition();
    ScreenshotPicture picture(Save(std::to_string(move) + "-" + name));
    ASSERT_TRUE(picture.ok());
    // The launch flash, head, particles or trail in the move's colour near the ball (the titan's
    // rage burns in the shooter's hands).
    Vec2 where = move == 16 ? parts.you->Position() : ball;
    float radius = move == 7 ? 14.0f : 4.0f;  // the eagle dives in from beyond the bend
    int coloured = CountNear(picture, where, radius, catalogue.SpecialBarColor(move), 40);
    if (move == 13) coloured += CountNear(picture, where, radius, Color::FromHex("#ffb23a"), 40);
    EXPECT_GT(coloured, 60) << "too little of the move's colour at " << where.x << ", " << where.y;
  }
}

TEST_F(SpecialsWindowTest, TheReturnerShowsWhatTheSpecialLeftOnTheBall) {
  struct Case {
    int move;
    const char* name;
    Color colour;  // what must show around the other figure once it has returned the ball
  };
  const Case cases[] = {{2, "Frozen", parts.opponent->Looks().frozenColor},
                        {6, "Glued", Color::FromHex("#b6e34a")},
                        {8, "Stunned", Color::FromHex("#ffe14d")},
                        {11, "Shrunk", Color::Clear()},
                        {15, "CurseBroken", Color::FromHex("#b25cff")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    YouHit(-2.6f, c.move);
    parts.opponent->node()->localPosition = {0.5f, 7.5f};
    score->Nodes().ballHolder->localPosition = {0.5f, 7.5f};
    score->Nodes().curveSimulatedTransform->localPosition = {};
    BotHit();
    Frames(c.move == 15 ? 3 : 8);
    ScreenshotPicture picture(Save("returner-" + std::string(c.name)));
    ASSERT_TRUE(picture.ok());
    if (c.move == 11) {
      EXPECT_LT(parts.opponent->node()->localScale.x, 0.85f);
      continue;
    }
    EXPECT_GT(CountNear(picture, {0.5f, 7.5f}, 2.5f, c.colour, 60), 40);
  }
}

TEST_F(SpecialsWindowTest, EachSkinDressesTheFigureInItsShirtColour) {
  const Color shirts[] = {Color::FromHex("#409cff"), Color::FromHex("#ff5a3c"),
                          Color::FromHex("#3fbf6a"), Color::FromHex("#8e7bff")};
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  for (int skin = 0; skin < 4; ++skin) {
    SCOPED_TRACE(catalogue.SkinName(skin));
    parts.you->UpdateCharacterSkinAndStats(skin, skin, 0, 0, 0, 0, 0);
    parts.opponent->UpdateCharacterSkinAndStats((skin + 1) % 4, (skin + 1) % 4, 0, 0, 0, 0, 0);
    Frames(20);
    ScreenshotPicture picture(
        Save("skin-" + std::to_string(skin) + "-" + catalogue.SkinName(skin)));
    ASSERT_TRUE(picture.ok());
    EXPECT_GT(CountNear(picture, parts.you->Position(), 1.5f, shirts[skin], 30), 150);
    EXPECT_GT(CountNear(picture, parts.opponent->Position(), 1.5f, shirts[(skin + 1) % 4], 30),
              150);
  }
}
