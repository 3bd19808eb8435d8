/*
 * Holds the hall table with its pictures and colours, answers questions about single halls, and
 * builds and orders the play list. The constructor copies a catalogue into the public fields,
 * Awake then makes the list elements, and Subscribe ties redraws to the remote settings and the
 * entry fees. For the order, each hall is reduced to one number made from its fee, its position
 * and whether the trophy record opens it. The hall number is the shared index into the table, the
 * views and the elements.
 */
#include "economy/HallManager.h"

#include <algorithm>
#include <numeric>

#include "economy/CollectionManager.h"
#include "economy/HallCatalogue.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

HallManager* HallManager::instance = nullptr;

namespace {
// Has static lifetime, so GetHallLogo can return a reference even when there are no logos.
const std::string kNoLogo;

// Without a DataManager each fee counts as 0, and open halls then sort by hall number alone.
int EntryFee(int hall) {
  return DataManager::instance ? DataManager::instance->GetEntryFee(hall) : 0;
}
}  // namespace

HallManager::HallManager(const ManagerPorts& ports) : ports_(ports) {
  instance = this;
  ApplyCatalogue(HallCatalogue::FromAssets());
}

// A newer manager may have taken over instance, and destroying the older one must not clear it.
HallManager::~HallManager() {
  if (instance == this) instance = nullptr;
}

// Each trophyLimit lies above the next hall's unlockReq, such as 400 against 100 for the first
// two, so a hall can still raise trophies after the next one has opened.
std::vector<HallManager::Hall> HallManager::DefaultHalls() {
  auto hall = [](const char* name, int32_t speed, int32_t rarity, int32_t req, int32_t limit,
                 int32_t win, int32_t loss, int32_t group, Color slot, int index) {
    std::string n = std::to_string(index);
    // The values follow the order of the fields in Hall, so a change of order there must be
    // repeated here.
    return Hall{name,          speed, rarity, req,  limit,
                win,           loss,  group,  slot, "hallSlotBase" + n,
                "hallLogo" + n};
  };
  return {
      hall("Helsinki Garage", 0, 0, 0, 400, 30, 10, 0, Color::FromBytes(96, 200, 92), 0),
      hall("London Club", 1, 1, 100, 800, 30, 20, 1, Color::FromBytes(64, 150, 255), 1),
      hall("Paris Pavilion", 1, 2, 300, 1400, 30, 25, 2, Color::FromBytes(176, 86, 240), 2),
      hall("New York Arena", 1, 3, 600, 2200, 30, 30, 3, Color::FromBytes(255, 120, 60), 3),
      hall("Tokyo Dome", 1, 4, 1000, 3500, 30, 30, 4, Color::FromBytes(255, 70, 90), 4),
      hall("Sydney Stadium", 1, 4, 1500, 100000, 30, 30, 5, Color::FromBytes(255, 196, 64), 5),
  };
}

// Copies everything, so the catalogue may be a temporary. A list it lacks becomes empty. Hall
// elements are not rebuilt here, so the table should be in place before Awake.
void HallManager::ApplyCatalogue(const HallCatalogue& catalogue) {
  halls = catalogue.halls;
  hallLogos = catalogue.Pictures("hallLogos");
  hallLockedLogos = catalogue.Pictures("hallLockedLogos");
  hallCityBackgrounds = catalogue.Pictures("hallCityBackgrounds");
  hallLocationTextSprites = catalogue.Pictures("hallLocationTextSprites");
  hallNewTileSprites = catalogue.Pictures("hallNewTileSprites");
  tableSprites = catalogue.Pictures("tableSprites");
  audienceSprites = catalogue.Pictures("audienceSprites");
  tournamentHallTileSprites = catalogue.Pictures("tournamentHallTileSprites");
  tournamentTableSprites = catalogue.Pictures("tournamentTableSprites");
  tournamentAudienceSprites = catalogue.Pictures("tournamentAudienceSprites");
  audienceMemberSprites = catalogue.Pictures("audienceMemberSprites");
  playAreaColors = catalogue.Colors("playAreaColors");
  rangeRingColors = catalogue.Colors("rangeRingColors");
  mapOverlayColors = catalogue.Colors("mapOverlayColors");
  mapOverlayShadowColors = catalogue.Colors("mapOverlayShadowColors");
  mapGlobeColors = catalogue.Colors("mapGlobeColors");
  mapGlobeGroundColors = catalogue.Colors("mapGlobeGroundColors");
  tournamentPlayAreaColors = catalogue.Colors("tournamentPlayAreaColors");
  tournamentSideHexxaColors = catalogue.Colors("tournamentSideHexxaColors");
  tournamentRangeRingColors = catalogue.Colors("tournamentRangeRingColors");
  topAudienceSpots = catalogue.topAudienceSpots;
  bottomAudienceSpots = catalogue.bottomAudienceSpots;
}

void HallManager::Awake() {
  BuildHallList();
}

// The handlers capture this, so the connections must not outlast the manager. The retry button is
// hidden while a retry runs and shown again when it ends.
void HallManager::Subscribe(CloudManager& cloud, DataManager& data) {
  settingsLoaded_ = cloud.settingsLoaded.Connect([this](bool found) { EnableOnlineHalls(found); });
  settingsRetrying_ = cloud.settingsRetrying.Connect([this](bool retrying) {
    if (hallsDisabledRetryButton) hallsDisabledRetryButton->SetActive(!retrying);
  });
  feesChanged_ = data.entryFeesChanged.Connect([this] { UpdatePlaylistVisuals(); });
}

int HallManager::HallCount() const {
  return static_cast<int>(halls.size());
}

int HallManager::HallBallSpeedClass(int hallIndex) const {
  if (hallIndex < 0 || hallIndex >= HallCount()) return 0;
  return halls[static_cast<size_t>(hallIndex)].ballSpeed;
}

// The bound is the colour list's own size, since that list may differ in length from the hall
// table.
Color HallManager::HallRangeRingColor(int hallIndex) const {
  if (hallIndex < 0 || hallIndex >= static_cast<int>(rangeRingColors.size())) return Color::White();
  return rangeRingColors[static_cast<size_t>(hallIndex)];
}

// With no collection the record is 0, which in the built-in table opens only the first hall.
int32_t HallManager::TrophyRecord() const {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->RequestAmount("TrophyMax") : 0;
}

// Reaching the requirement exactly is enough: a record of 100 opens a hall that asks for 100, and
// 99 does not.
bool HallManager::EntryTrophiesHasAccessToHall(int hallIndex, int32_t trophies) const {
  if (hallIndex < 0 || hallIndex >= static_cast<int>(halls.size())) return false;
  return trophies >= halls[static_cast<size_t>(hallIndex)].unlockReq;
}

// A negative index also gets the first logo. The reference points into hallLogos, so do not hold
// it across ApplyCatalogue.
const std::string& HallManager::GetHallLogo(int index) const {
  if (hallLogos.empty()) return kNoLogo;
  if (index < 0 || index >= static_cast<int>(hallLogos.size())) return hallLogos.front();
  return hallLogos[static_cast<size_t>(index)];
}

// Locked halls stay just below zero: hall 0 gets -0.0001, hall 3 gets -0.0004. An open hall adds
// 10 plus its fee, so hall 2 at fee 500 gets about 509.9997, and at equal fees the lower hall
// number leads.
float HallManager::HallSortKey(int hallIndex, int entryFee, bool unlocked) {
  float key = -static_cast<float>(hallIndex + 1) / 10000.0f;
  if (unlocked) key += 10.0f + static_cast<float>(entryFee);
  return key;
}

std::vector<int> HallManager::HallOrder(int32_t trophyRecord) const {
  const int n = static_cast<int>(halls.size());
  std::vector<float> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    keys[static_cast<size_t>(i)] =
        HallSortKey(i, EntryFee(i), EntryTrophiesHasAccessToHall(i, trophyRecord));
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // A large fee swallows the small position term in a float: at fee 10000, halls 0 and 1 both get
  // 10010. The stable sort then still keeps the lower number first.
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
    return keys[static_cast<size_t>(a)] > keys[static_cast<size_t>(b)];
  });
  return order;
}

// The record is read once, so the order and the stored keys agree. Views and elements may be fewer
// than the halls, hence the checks on each index.
void HallManager::SortHalls() {
  const int32_t record = TrophyRecord();
  playlistOrder = HallOrder(record);
  for (int hall : playlistOrder) {
    if (hall < static_cast<int>(hallViews.size()))
      hallViews[static_cast<size_t>(hall)].sortKey =
          HallSortKey(hall, EntryFee(hall), EntryTrophiesHasAccessToHall(hall, record));
  }
  for (size_t place = 0; place < playlistOrder.size(); ++place) {
    const auto hall = static_cast<size_t>(playlistOrder[place]);
    if (hall < hallElements.size() && hallElements[hall])
      hallElements[hall]->SetSiblingIndex(static_cast<int>(place));
  }
}

void HallManager::UnselectAllMaps() {
  for (HallView& view : hallViews) view.selected = false;
}

// Unselecting comes second so that it acts on the views as the redraw leaves them.
void HallManager::EnterPlay() {
  UpdatePlaylistVisuals();
  UnselectAllMaps();
}

void HallManager::EnableOnlineHalls(bool enable) {
  hallsDisabledNoticeShown = !enable;
  UpdatePlaylistVisuals();
}

// Copies the node and its children recursively. Only Sprite and Text components are carried over,
// field by field, so a new field or component type used in the template must be added here.
Node* HallManager::CopyNode(const Node& source, Node* parent) {
  Node* copy = source.world()->CreateNode(source.name(), parent);
  copy->localPosition = source.localPosition;
  copy->localRotation = source.localRotation;
  copy->localScale = source.localScale;
  for (const auto& component : source.components()) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(component.get())) {
      auto* s = copy->AddComponent<Sprite>(sprite->picture, sprite->size, sprite->order);
      s->pivot = sprite->pivot;
      s->color = sprite->color;
      s->flipX = sprite->flipX;
      s->flipY = sprite->flipY;
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      auto* t = copy->AddComponent<Text>(text->text, text->size);
      t->color = text->color;
      t->align = text->align;
      t->bold = text->bold;
      t->richText = text->richText;
      t->outline = text->outline;
      t->maxWidth = text->maxWidth;
      t->order = text->order;
    }
  }
  for (const auto& child : source.children()) CopyNode(*child, copy);
  copy->SetActive(source.activeSelf());
  return copy;
}

// The first child becomes hall 0 and is the template for the rest, so six halls need five copies.
// With no list or no child to copy, hallElements stays empty.
void HallManager::BuildHallList() {
  hallElements.clear();
  if (!playlistContent || playlistContent->children().empty()) return;
  Node* first = playlistContent->children().front().get();
  for (size_t i = 0; i < halls.size(); ++i) {
    Node* element = i == 0 ? first : CopyNode(*first, playlistContent);
    element->SetName("Hall_" + std::to_string(i));
    hallElements.push_back(element);
  }
  RefreshListLayout();
}

void HallManager::RefreshListLayout() {
  // The list's layout settles over one frame: it is recomputed at the frame's end.
  StartSequence("RefreshPlaylistLayout", RefreshLayoutAtFrameEnd());
}

// Suspends until the frame ends and then emits through this, so the manager must still exist when
// it resumes.
Sequence HallManager::RefreshLayoutAtFrameEnd() {
  co_await EndOfFrame();
  playlistLayoutChanged.Emit();
}
