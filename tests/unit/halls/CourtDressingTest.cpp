/*
 * Checks how the hall manager furnishes a court: how many spectators come and where they stand,
 * what each game mode shows, and which ball speed and ring colour a hall reports. The first two
 * tests build a new CourtWorld for each case, so nothing carries over between cases. They fill the
 * lists of spots, sprites and colours, call BindCourt to connect the manager with the node tree,
 * and only then ask for an audience or a hall. The results are read from the nodes themselves, not
 * from return values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "HallsWorld.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace {
// A court with the nodes the scene builders make (table, play area, hall background), scenery
// groups for three halls and the minigame worlds; the stands, spots and spectators are added by
// the hall manager.
struct CourtWorld : HallsWorld {
  Node* root = nullptr;
  CourtWorld() {
    World& world = *game.world;
    root = world.CreateNode("Court");
    world.CreateNode("Hall", root)->AddComponent<Sprite>("hallBackground");
    world.CreateNode("PlayArea", root)->AddComponent<Sprite>("court");
    world.CreateNode("Table", root)->AddComponent<Sprite>("table");
    Node* scenery = world.CreateNode("Scenery", root);
    for (const char* name : {"0", "1", "2"}) world.CreateNode(name, scenery);
    world.CreateNode("TargetsWorld", root);
    world.CreateNode("Robots", root);
    // A portrait screen with width / height = 0.5625. The ground tile and stand sizes expected
    // further down are worked out from this ratio.
    world.screen().Resize(1080, 1920);
  }
  // The pool also holds hidden spectators, so its size says nothing about how many are on view.
  int ShownSpectators() const {
    int shown = 0;
    for (Node* s : halls.audienceCharactersPool) shown += s->activeSelf() ? 1 : 0;
    return shown;
  }
};

// Spots one unit apart from x = -3, so Row(5, 12) runs from -3 to 1. No two are equal, which the
// check for doubly used spots depends on.
std::vector<Vec2> Row(int n, float y) {
  std::vector<Vec2> spots;
  for (int k = 0; k < n; ++k) spots.push_back({static_cast<float>(k) - 3.0f, y});
  return spots;
}
}  // namespace

TEST(CourtDressingTest, SpectatorsNeverExceedTwentyAndTheRestStandAside) {
  struct Case {
    int popularity;
    int spotsPerStand;
    int shown;
    int aside;  // placed at (20, 20) for lack of a free spot
  };
  // The expected counts fit 6 + 2 x popularity, capped at 20: popularity 2 gives 10, and 10 would
  // give 26 but stops at 20. Half go to each stand, so with 5 spots per stand and 20 spectators, 5
  // on each side find no place and 10 stand aside.
  for (Case c : {Case{0, 2, 6, 2}, Case{2, 5, 10, 0}, Case{7, 10, 20, 0}, Case{10, 5, 20, 10},
                 Case{50, 30, 20, 0}}) {
    CourtWorld w;
    w.halls.topAudienceSpots = {Row(c.spotsPerStand, 12.0f)};
    w.halls.bottomAudienceSpots = {Row(c.spotsPerStand, -12.0f)};
    w.halls.BindCourt(w.root);
    w.halls.GenerateAudience(c.popularity, 0);
    EXPECT_EQ(w.ShownSpectators(), c.shown) << c.popularity;
    int aside = 0;
    std::set<std::pair<float, float>> taken;
    // Relies on the shown spectators being the first ones in the pool, taken in turn by the bottom
    // and the top stand.
    for (int k = 0; k < c.shown; ++k) {
      Node* s = w.halls.audienceCharactersPool[static_cast<size_t>(k)];
      const Vec2 p = s->WorldPosition();
      const bool bottom = k % 2 == 0;  // the first goes to the bottom stand
      // Those without a spot share one position, so they are counted and skipped before the checks
      // for distinct spots and for the right side.
      if (p.x == 20.0f && p.y == 20.0f) {
        ++aside;
        continue;
      }
      EXPECT_TRUE(taken.insert({p.x, p.y}).second) << "two spectators on one spot";
      EXPECT_EQ(p.y < 0, bottom) << k;
      EXPECT_EQ(s->localScale.y, bottom ? -1.0f : 1.0f) << k;
      // The turn follows the direction from the court's centre to the spot. At (0, -12) the angle
      // is -90, giving 0 at the bottom; at (0, 12) it is 90, giving 360 at the top. The sum is not
      // wrapped back below 360.
      const float angle = std::atan2(p.y, p.x) * 180.0f / 3.14159265f;
      EXPECT_NEAR(s->localRotation, (bottom ? 90.0f : 270.0f) + angle, 1e-3f) << k;
      EXPECT_FALSE(s->GetComponent<Sprite>()->picture.empty());
    }
    EXPECT_EQ(aside, c.aside) << c.popularity;
  }
}

TEST(CourtDressingTest, ActivateHallDressesTheCourtForEachGameMode) {
  struct Case {
    const char* type;
    int hall;
    const char* scenery;  // the one scenery group shown
    bool table;
    bool targets;
    bool robots;
    bool bottomStand;
    bool spectators;
  };
  // A tournament shows scenery 0 even when hall 2 is asked for. "Targets" is the one mode here
  // without a table, and "Tutorial" shows the robots but neither a bottom stand nor spectators.
  for (Case c : {Case{"Normal", 2, "2", true, false, false, true, true},
                 Case{"Tournament", 2, "0", true, false, false, true, true},
                 Case{"Targets", 1, "1", false, true, false, true, true},
                 Case{"Robots", 1, "1", true, false, true, true, true},
                 Case{"Tutorial", 0, "0", true, false, true, false, false}}) {
    CourtWorld w;
    w.halls.tableSprites = {"table0", "table1", "table2"};
    w.halls.tournamentTableSprites = {"tableTournament"};
    // Only the entry for hall 2 has a colour that can be told apart, so the colour checks below
    // run for that hall alone. The tournament lists hold one entry, used whatever the hall number.
    w.halls.playAreaColors = {Color::Black(), Color::Black(), Color::FromBytes(9, 9, 9)};
    w.halls.tournamentPlayAreaColors = {Color::FromBytes(7, 7, 7)};
    w.halls.rangeRingColors = {Color::Black(), Color::Black(), Color::FromBytes(5, 5, 5)};
    w.halls.tournamentRangeRingColors = {Color::FromBytes(6, 6, 6)};
    w.halls.BindCourt(w.root);
    // Hidden beforehand, so that in the "Targets" case ActivateHall has to switch it on itself.
    w.halls.targetsWorld->SetActive(false);
    w.halls.ActivateHall(c.type, c.hall);

    for (const auto& group : w.halls.sceneryGroups->children())
      EXPECT_EQ(group->activeSelf(), group->name() == c.scenery) << c.type << group->name();
    EXPECT_EQ(w.halls.table->activeSelf(), c.table) << c.type;
    EXPECT_EQ(w.halls.targetsWorld->activeSelf(), c.targets) << c.type;
    EXPECT_EQ(w.halls.robots->activeSelf(), c.robots) << c.type;
    EXPECT_EQ(w.halls.bottomAudienceStand->activeSelf(), c.bottomStand) << c.type;
    EXPECT_EQ(w.ShownSpectators() > 0, c.spectators) << c.type;
    const bool tournament = std::string(c.type) == "Tournament";
    // The picture is set even in "Targets", where the table stays hidden: hall 1 still gives
    // "table1".
    EXPECT_EQ(w.halls.table->GetComponent<Sprite>()->picture,
              tournament ? "tableTournament" : "table" + std::to_string(c.hall));
    if (c.hall == 2) {
      const Color area = tournament ? Color::FromBytes(7, 7, 7) : Color::FromBytes(9, 9, 9);
      EXPECT_EQ(w.halls.yourPlayArea->GetComponent<Sprite>()->color, area);
      EXPECT_EQ(w.halls.currentRangeRingColor,
                tournament ? Color::FromBytes(6, 6, 6) : Color::FromBytes(5, 5, 5));
    }
    // The court takes the ring colour and loses an earlier match's glue.
    EXPECT_EQ(w.game.court.rangeRingColor, w.halls.currentRangeRingColor) << c.type;
    EXPECT_EQ(w.game.court.glueCleared, 1) << c.type;
    // 1080 x 1920: x = 26 x 0.5625 = 14.625; the tile is (9 + 3) x 1.5 wide.
    EXPECT_FLOAT_EQ(w.halls.groundTile->GetComponent<Sprite>()->size.x, 18.0f);
    EXPECT_FLOAT_EQ(w.halls.groundTile->GetComponent<Sprite>()->size.y, 30.0f);
    // The stand is 1.5 wider than the 14.625 worked out above.
    EXPECT_FLOAT_EQ(w.halls.topAudienceStand->GetComponent<Sprite>()->size.x, 16.125f);
    EXPECT_FLOAT_EQ(w.halls.topAudienceStand->GetComponent<Sprite>()->size.y, 5.0f);
  }
}

TEST(CourtDressingTest, TheCourtReadsEachHallsBallSpeedAndRingColour) {
  HallsWorld w;
  w.SetHalls({0, 100, 300});
  w.halls.halls[1].ballSpeed = 1;
  w.halls.halls[2].ballSpeed = 2;
  w.halls.rangeRingColors = {Color::FromBytes(1, 1, 1), Color::FromBytes(2, 2, 2)};
  // The calls go through the HallRules interface, not through the manager's own type.
  const HallRules& rules = w.halls;
  for (int hall : {0, 1, 2}) EXPECT_EQ(rules.HallBallSpeedClass(hall), hall);
  EXPECT_EQ(rules.HallBallSpeedClass(3), 0);  // past the table
  EXPECT_EQ(rules.HallBallSpeedClass(-1), 0);
  EXPECT_EQ(rules.HallRangeRingColor(1), Color::FromBytes(2, 2, 2));
  // Hall 2 exists but the colour list has two entries, so the two lists may differ in length and
  // each look-up needs its own range check.
  EXPECT_EQ(rules.HallRangeRingColor(2), Color::White());  // past the colour list
}
