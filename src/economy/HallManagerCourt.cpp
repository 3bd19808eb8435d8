// The hall manager's court dressing: scenery, table, colours, stands and spectators.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Words.h"
#include "economy/HallManager.h"
#include "game/AudioManager.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace {
// Where a spectator without a free spot stands, out of view.
constexpr Vec2 kNoSpot{20.0f, 20.0f};
// The cap is reached at popularity 7, where GenerateAudience's 2 * 7 + 6 gives exactly 20.
constexpr int kMaxSpectators = 20;
constexpr float kStandHeight = 5.0f;
constexpr float kStandY = 12.0f;

// Returns a copy, or the fallback for a negative index or one past the end, so a hall without an
// entry in a picture list gets an empty name instead of an out-of-range read.
template <typename T>
T At(const std::vector<T>& list, int index, T fallback = T()) {
  if (index < 0 || index >= static_cast<int>(list.size())) return fallback;
  return list[static_cast<size_t>(index)];
}

void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// A null node or one without a Sprite is passed over, here and in Dress and Resize, so
// ActivateHall can run on a court that has only some of its parts.
void Tint(Node* node, Color color) {
  if (Sprite* sprite = node ? node->GetComponent<Sprite>() : nullptr) sprite->color = color;
}

void Dress(Node* node, const std::string& picture) {
  if (Sprite* sprite = node ? node->GetComponent<Sprite>() : nullptr) sprite->picture = picture;
}

void Resize(Node* node, Vec2 size) {
  if (Sprite* sprite = node ? node->GetComponent<Sprite>() : nullptr) sprite->size = size;
}

// The spots of one hall's group: the children of group hall under holder, or the authored spots
// when the court has no such group.
std::vector<Vec2> SpotsOf(Node* holder, const std::vector<std::vector<Vec2>>& authored, int hall) {
  std::vector<Vec2> spots;
  // A bound holder settles the answer alone: a hall index beyond its children gives an empty list,
  // and the authored spots are read only when holder is null.
  if (holder) {
    if (hall >= 0 && hall < static_cast<int>(holder->children().size()))
      for (const auto& spot : holder->children()[static_cast<size_t>(hall)]->children())
        spots.push_back(spot->WorldPosition());
    return spots;
  }
  return At(authored, hall);
}

Node* Named(Node* root, Node* current, std::initializer_list<const char*> names) {
  // A node that is already set wins over the search; otherwise the names are tried in order and
  // the first hit is taken.
  if (current || !root) return current;
  for (const char* name : names)
    if (Node* found = root->FindDeep(name)) return found;
  return nullptr;
}
}  // namespace

void HallManager::ResetWorld() {
  Show(targetsWorld, false);
  Show(bagHuntWorld, false);
  Show(robots, false);
  if (sceneryGroups)
    for (const auto& group : sceneryGroups->children()) group->SetActive(false);
}

// Works in layers, so the order counts: ResetWorld clears the previous mode world and scenery, the
// shared parts are then shown and dressed, and the mode branch comes after them because it hides
// some of what they have just shown.
void HallManager::ActivateHall(std::string_view type, int hallIndex) {
  // 1. Tournament matches dress the court with the tournament set, as hall 0.
  const bool tournament = type == words::kModeTournament;
  const int hall = tournament ? 0 : hallIndex;
  const int set = tournament ? 0 : hall;
  const std::vector<Color>& areaColors = tournament ? tournamentPlayAreaColors : playAreaColors;
  const std::vector<std::string>& tables = tournament ? tournamentTableSprites : tableSprites;
  const std::vector<std::string>& tiles =
      tournament ? tournamentHallTileSprites : hallNewTileSprites;
  const std::vector<std::string>& stands = tournament ? tournamentAudienceSprites : audienceSprites;
  const std::vector<Color>& rings = tournament ? tournamentRangeRingColors : rangeRingColors;

  // 2-3. Only this hall's scenery.
  ResetWorld();
  // Groups are matched by name, not position: hall 3 shows the group named "3" wherever it stands
  // among the children. SpotsOf, by contrast, picks by position.
  if (sceneryGroups)
    for (const auto& group : sceneryGroups->children())
      if (group->name() == std::to_string(hall)) group->SetActive(true);

  // 4. Colours and pictures of the set.
  const Color areaColor = At(areaColors, set, Color::White());
  for (Node* node : {yourSideGraphic, enemySideGraphic, yourPlayArea, enemyPlayArea})
    Tint(node, areaColor);
  // ResetWorld does not touch the table or the enemy area, and a targets or bag-hunt match hides
  // both, so they have to be shown again here.
  Show(table, true);
  Dress(table, At(tables, set));
  Show(enemyArea, true);
  Dress(groundTile, At(tiles, set));
  for (Node* stand : {topAudienceStand, bottomAudienceStand}) {
    Dress(stand, At(stands, set));
    Show(stand, true);
  }

  // 5. The spectators.
  RemoveAudience();
  if (type != words::kModeTutorial) GenerateAudience(hall, hall);

  // 6. The game mode's own world.
  if (type == words::kModeTargets) {
    Show(targetsWorld, true);
    for (Node* node : {table, enemyArea, yourSideGraphic, enemySideGraphic}) Show(node, false);
    ++targetsResets;
  } else if (type == words::kModeBagHunt) {
    Show(bagHuntWorld, true);
    for (Node* node : {table, enemyArea, yourSideGraphic, enemySideGraphic}) Show(node, false);
  } else if (type == words::kModeRobots) {
    Show(robots, true);
  } else if (type == words::kModeTutorial) {
    Show(robots, true);
    Show(bottomAudienceStand, false);
  }

  // 7. Sizes follow the screen's aspect.
  const float aspect = world() ? world()->screen().Aspect() : 9.0f / 16.0f;
  const float x = 26.0f * aspect;
  // Rounds down to whole steps of 1.5 and adds three. At an aspect of 9/16, x is 14.625, which
  // holds 9 whole steps, so the tile is 12 * 1.5 = 18 wide and the stands are 16.125 wide.
  Resize(groundTile, {(std::trunc(x / 1.5f) + 3.0f) * 1.5f, 30.0f});
  for (Node* stand : {topAudienceStand, bottomAudienceStand})
    Resize(stand, {x + 1.5f, kStandHeight});

  // 8. Range ring, ambience, and no glue left from an earlier match.
  currentRangeRingColor = At(rings, set, Color::White());
  if (Movement* you = ScoreHandler::YourMovementScript())
    you->currentRangeRingColor = currentRangeRingColor;
  if (AudioManager* audio = AudioManager::instance) audio->HandleHallAmbience(hall);
  if (ScoreHandler* score = ScoreHandler::instance; score && score->glueHolder)
    for (const auto& glue : score->glueHolder->children()) glue->SetActive(false);
}

void HallManager::RemoveAudience() {
  for (Node* spectator : audienceCharactersPool)
    if (spectator) spectator->SetActive(false);
}

// Activates the first spectators of the pool and hides none, so RemoveAudience has to run first.
// After hall 5 with 16 spectators, hall 0 needs 6, and the other 10 would otherwise stay in view.
void HallManager::GenerateAudience(int popularity, int hallIndex) {
  // 1. The free spots of both stands.
  std::vector<Vec2> topSpots = SpotsOf(topAudiencePoints, topAudienceSpots, hallIndex);
  std::vector<Vec2> bottomSpots = SpotsOf(bottomAudiencePoints, bottomAudienceSpots, hallIndex);
  if (audienceCharactersPool.empty() || !audienceCharactersPool.front()) {
    Log::Warning("no spectators to place in hall " + std::to_string(hallIndex));
    return;
  }
  // 2-3. Spectators alternate between the stands, the first in the bottom one.
  const int count = std::min(2 * popularity + 6, kMaxSpectators);
  Random& rng = random();
  for (int k = 0; k < count; ++k) {
    // The pool grows by one when k reaches its size, so the copy lands at index k and stays for
    // later halls. Its model, the first spectator, has already been placed by then, which is why
    // position, scale and rotation are set anew below.
    if (k >= static_cast<int>(audienceCharactersPool.size())) {
      const Node& model = *audienceCharactersPool.front();
      audienceCharactersPool.push_back(CopyNode(model, model.parent()));
    }
    Node* spectator = audienceCharactersPool[static_cast<size_t>(k)];
    spectator->SetActive(true);
    if (!audienceMemberSprites.empty()) {
      const int pick = rng.Range(0, static_cast<int>(audienceMemberSprites.size()));
      Dress(spectator, audienceMemberSprites[static_cast<size_t>(pick)]);
    }
    const bool bottom = k % 2 == 0;
    // A reference, so erasing a picked spot shrinks that stand's own list and no entry is handed
    // out twice. The lists are local copies, so the authored spots stay whole. Once a list is
    // empty, its remaining spectators go to kNoSpot.
    std::vector<Vec2>& free = bottom ? bottomSpots : topSpots;
    Vec2 position = kNoSpot;
    if (!free.empty()) {
      const int pick = rng.Range(0, static_cast<int>(free.size()));
      position = free[static_cast<size_t>(pick)];
      free.erase(free.begin() + pick);
    }
    // The direction from the origin, in degrees. At (0, 12) it is 90, and the top turn is 270 + 90
    // = 360; at (0, -12) it is -90, and the bottom turn is 90 - 90 = 0. The negative y scale then
    // mirrors the bottom spectator.
    const float angle = std::atan2(position.y, position.x) * 180.0f / 3.14159265f;
    spectator->SetWorldPosition(position);
    spectator->localScale = bottom ? Vec2{1.0f, -1.0f} : Vec2{1.0f, 1.0f};
    spectator->SetWorldRotation((bottom ? 90.0f : 270.0f) + angle);
  }
}

// Looks up the members that are still null under root, then creates stands, spot groups and a
// first spectator where the court has none. What it created stays in the members, so a second call
// does not create it again.
void HallManager::BindCourt(Node* root) {
  if (!root) return;
  targetsWorld = Named(root, targetsWorld, {"TargetsWorld"});
  bagHuntWorld = Named(root, bagHuntWorld, {"BagHuntWorld"});
  robots = Named(root, robots, {"Robots"});
  sceneryGroups = Named(root, sceneryGroups, {"Scenery"});
  yourSideGraphic = Named(root, yourSideGraphic, {"YourSide"});
  enemySideGraphic = Named(root, enemySideGraphic, {"EnemySide"});
  yourPlayArea = Named(root, yourPlayArea, {"YourPlayArea", "PlayArea"});
  enemyPlayArea = Named(root, enemyPlayArea, {"EnemyPlayArea"});
  table = Named(root, table, {"Table", "table"});
  enemyArea = Named(root, enemyArea, {"EnemyArea"});
  groundTile = Named(root, groundTile, {"GroundTile", "Hall"});
  topAudienceStand = Named(root, topAudienceStand, {"TopAudienceStand"});
  bottomAudienceStand = Named(root, bottomAudienceStand, {"BottomAudienceStand"});
  topAudiencePoints = Named(root, topAudiencePoints, {"TopAudiencePoints"});
  bottomAudiencePoints = Named(root, bottomAudiencePoints, {"BottomAudiencePoints"});

  World* w = root->world();
  auto stand = [&](const char* name, float y) {
    Node* node = w->CreateNode(name, root);
    node->localPosition = {0.0f, y};
    node->AddComponent<Sprite>(At(audienceSprites, 0), Vec2{16.0f, kStandHeight}, -95);
    return node;
  };
  if (!topAudienceStand) topAudienceStand = stand("TopAudienceStand", kStandY);
  if (!bottomAudienceStand) bottomAudienceStand = stand("BottomAudienceStand", -kStandY);
  auto spots = [&](const char* name, const std::vector<std::vector<Vec2>>& authored) {
    Node* holder = w->CreateNode(name, root);
    // A hall with an empty list still gets its group, because SpotsOf finds the group by its
    // position under the holder; skipping one would shift the later halls.
    for (size_t hall = 0; hall < authored.size(); ++hall) {
      Node* group = w->CreateNode(std::to_string(hall), holder);
      for (size_t k = 0; k < authored[hall].size(); ++k)
        w->CreateNode("Spot" + std::to_string(k), group)->localPosition = authored[hall][k];
    }
    return holder;
  };
  // From here on the holder is set, so SpotsOf reads these nodes and no longer the authored lists.
  if (!topAudiencePoints) topAudiencePoints = spots("TopAudiencePoints", topAudienceSpots);
  if (!bottomAudiencePoints)
    bottomAudiencePoints = spots("BottomAudiencePoints", bottomAudienceSpots);
  if (audienceCharactersPool.empty()) {
    Node* pool = Named(root, nullptr, {"AudienceCharacters"});
    // Without an authored pool, one hidden spectator is enough: GenerateAudience copies the first
    // entry whenever it needs more.
    if (!pool) {
      pool = w->CreateNode("AudienceCharacters", root);
      Node* first = w->CreateNode("Spectator0", pool);
      first->AddComponent<Sprite>(At(audienceMemberSprites, 0), Vec2{1.2f, 1.2f}, -94);
      first->SetActive(false);
    }
    for (const auto& spectator : pool->children())
      audienceCharactersPool.push_back(spectator.get());
  }
}
