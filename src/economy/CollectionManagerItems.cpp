// The item catalogue's facts, the player's ownership and selection of items, grips, avatars and
// the bot's items. Nothing is kept between calls: every query reads the player data store and
// every change writes it back at once.
#include <algorithm>
#include <limits>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Rarity.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "game/AudioManager.h"
#include "game/CourtCatalogue.h"
#include "game/CourtDressing.h"
#include "game/FlowControls.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Sprite.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
constexpr float kEquipVolume = 0.7f;
constexpr float kChatEquipVolume = 0.5f;
constexpr float kPurchaseVolume = 0.9f;

// The clip is named by a pointer to member and looked up on the live AudioManager, so callers need
// no instance of their own. With no AudioManager the call is silent.
void Play(std::string AudioManager::*clip, float volume) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip(audio->*clip, volume);
}
// Both words are keys inside the inventory: item type, then one of these, then the index as text,
// then a number. "Ownage" holds how many copies the player has and "Upgrade" how many levels were
// bought, so changing either word would orphan the saved numbers.
constexpr std::string_view kOwnage = "Ownage";
constexpr std::string_view kUpgrade = "Upgrade";
constexpr std::string_view kSelectedLineup = "Lineup";
constexpr int kLineupCount = 4;
// Copies that one purchase in BuyBall adds.
constexpr int kBallRefill = 10;

// The items whose selection lives in the current lineup.
bool IsLineupType(std::string_view itemType) {
  return itemType == words::kItemRacket || itemType == words::kItemSkin ||
         itemType == words::kItemTraining || itemType == words::kItemShoe;
}

// The five quick-message slots of the "Selected" map.
bool IsChatSlot(std::string_view entry) {
  // Accepts exactly "Chat0" to "Chat4"; "Chat", "Chat5" and "Chat12" fail. The length is tested
  // first so that entry[4] is never read past the end.
  return entry.size() == 5 && entry.substr(0, 4) == "Chat" && entry[4] >= '0' && entry[4] <= '4';
}

// Gives a pointer into the list itself, or null for a negative or too large index. The pointer
// lasts only as long as the list is neither changed nor destroyed.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(index)];
}

std::string TextAt(const std::vector<std::string>& list, int index) {
  const std::string* text = At(list, index);
  return text ? *text : std::string();
}

// The rarity of an item; 0 for avatars, chats and anything the catalogue does not list.
int RarityOf(const ItemCatalogue& catalogue, std::string_view itemType, int itemIndex) {
  const ItemCatalogue::TypeLists* lists = catalogue.Lists(itemType);
  const int* rarity = lists ? At(lists->rarities, itemIndex) : nullptr;
  return rarity ? *rarity : 0;
}

// The highest hall rarity among the halls a trophy record opens; 0 when it opens none.
int HighestOpenHallRarity(int32_t trophies) {
  const HallManager* halls = HallManager::instance;
  if (!halls) return 0;
  bool found = false;
  int highest = 0;
  for (size_t i = 0; i < halls->halls.size(); ++i) {
    if (!halls->EntryTrophiesHasAccessToHall(static_cast<int>(i), trophies)) continue;
    const int rarity = halls->halls[i].hallRarity;
    // The first open hall replaces the starting 0 instead of being compared with it. A player
    // whose only open hall has rarity -1 therefore gets -1, and 0 by default is kept for the case
    // where no hall is open.
    highest = found ? std::max(highest, rarity) : rarity;
    found = true;
  }
  return highest;
}
}  // namespace

// ---------------------------------------------------------------- catalogue facts

int CollectionManager::GetItemCountWithType(std::string_view itemType) const {
  // Skins are tested before the catalogue's lists because their number comes from the shared court
  // catalogue. GetItemInfo uses this count as its index limit, while a skin's rarity and thumbnail
  // still come from the item lists, whose lookups check their own length.
  if (itemType == words::kItemSkin) {
    return static_cast<int>(CourtCatalogue::Shared().skinNames.size());
  }
  if (const ItemCatalogue::TypeLists* lists = catalogue.Lists(itemType)) {
    // The names list decides how many items a type has; the lists beside it may be shorter, which
    // At and TextAt absorb.
    return static_cast<int>(lists->names.size());
  }
  if (itemType == words::kItemAvatar) return static_cast<int>(avatars.size());
  if (itemType == words::kItemChat) return static_cast<int>(chats.size());
  if (itemType == "Lineup") return kLineupCount;
  return 0;
}

DataValue CollectionManager::GetItemInfo(std::string_view itemType, int itemIndex,
                                         std::string_view wantedInfo) const {
  const bool avatar = itemType == words::kItemAvatar;
  const bool chat = itemType == words::kItemChat;
  // "Lineup" has a count but is not known here, so asking for a lineup's facts ends in the null
  // result below.
  const bool known = avatar || chat || catalogue.Lists(itemType) != nullptr;
  // This range test is what makes the direct avatars[index] reads below valid.
  if (known && itemIndex >= 0 && itemIndex < GetItemCountWithType(itemType)) {
    const auto index = static_cast<size_t>(itemIndex);
    if (wantedInfo == "Rarity") return DataValue(RarityOf(catalogue, itemType, itemIndex));
    // The saved level is capped while reading and the save itself stays as it is: with a highest
    // level of 3, a saved 5 reads as 3.
    if (wantedInfo == "Level") {
      return DataValue(std::min(ReadItemSave(itemType, kUpgrade, itemIndex),
                                GetItemMaxPotentialLevel(itemType, itemIndex)));
    }
    if (wantedInfo == "Amount") return DataValue(ReadItemSave(itemType, kOwnage, itemIndex));
    if (wantedInfo == "Name") {
      if (avatar) return DataValue(avatars[index].name);
      if (chat) return DataValue(std::string());
      if (itemType == words::kItemSkin)
        return DataValue(CourtCatalogue::Shared().SkinName(itemIndex));
      // Lists cannot be null here: the item is known and is neither an avatar nor a chat, which
      // leaves catalogue types. An index past a short list gives empty text.
      return DataValue(TextAt(catalogue.Lists(itemType)->names, itemIndex));
    }
    if (wantedInfo == "Thumbnail") {
      if (avatar) return DataValue(avatars[index].avatarSprite);
      if (chat) {
        const UtilitiesManager* utilities = UtilitiesManager::instance;
        return DataValue(utilities ? utilities->emptySprite : std::string());
      }
      return DataValue(TextAt(catalogue.Lists(itemType)->thumbnails, itemIndex));
    }
    if (wantedInfo == "RequirementString" && avatar) return DataValue(avatars[index].reqKey);
  }
  // Reached by an unknown type, an index out of range, or a fact the type does not have, such as
  // "RequirementString" for anything but an avatar.
  Log::Info("Getting null for item type: " + std::string(itemType) +
            ", index: " + std::to_string(itemIndex) + " wanting: " + std::string(wantedInfo));
  return DataValue();
}

// The four stats are stored as one text with underscores between them: "3_0_5_2" gives {3, 0, 5,
// 2}. A short text such as "3_1" gives {3, 1, 0, 0}, parts after the fourth are ignored, and an
// item with no text gets four zeros.
std::array<int, 4> CollectionManager::GetBaseStats(std::string_view itemType, int itemIndex) const {
  std::array<int, 4> stats{};
  const ItemCatalogue::TypeLists* lists = catalogue.Lists(itemType);
  const std::string* text = lists ? At(lists->baseStats, itemIndex) : nullptr;
  if (!text) return stats;
  std::string_view rest = *text;
  for (int& stat : stats) {
    const size_t cut = rest.find('_');
    // With no underscore left, cut is npos and substr takes the whole remainder, so the last
    // number needs no closing separator.
    stat = DataValue(rest.substr(0, cut)).ReadInt32();
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return stats;
}

std::string CollectionManager::StatHint(int stat) {
  switch (stat) {
    case stats::kStrength:
      return "Increases the speed of your shots";
    case stats::kCurve:
      return "Increases your maximum curve";
    case stats::kAgility:
      return "Increases your movement speed";
    case stats::kReach:
      return "Reach the ball from further away";
    default:
      return {};
  }
}

// ---------------------------------------------------------------- ownership

int32_t CollectionManager::ReadItemSave(std::string_view itemType, std::string_view readType,
                                        int itemIndex) const {
  // Walks down inventory, type, save kind and index, and any missing step gives 0. Callers
  // therefore cannot tell an item that was never obtained from one whose count went back to 0.
  const CloudManager* cloud = CloudManager::instance;
  if (!cloud) return 0;
  const DataMap* inventory = data::FindMap(cloud->yourData, DataManager::inventoryKey);
  const DataMap* ofType = inventory ? data::FindMap(*inventory, itemType) : nullptr;
  const DataMap* saves = ofType ? data::FindMap(*ofType, readType) : nullptr;
  return saves ? data::Int32(*saves, std::to_string(itemIndex)) : 0;
}

// Changes one number in the nested inventory by copying each level out, editing the innermost map
// and packing the levels back. The neighbouring entries travel along in the copies, so other items
// and the other save kind survive. Without a CloudManager the change is dropped.
void CollectionManager::ChangeItemState(std::string_view itemType, int itemIndex, int32_t newState,
                                        std::string_view saveType) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  // Wrongly shaped levels are replaced by well-shaped maps on the way back.
  DataMap inventory = data::MapOrEmpty(cloud->yourData, DataManager::inventoryKey);
  DataMap ofType = data::MapOrEmpty(inventory, itemType);
  DataMap saves = data::MapOrEmpty(ofType, saveType);
  saves.insert_or_assign(std::to_string(itemIndex), DataValue(newState));
  // The packing runs from the inside out because each map is moved into its parent. An edit to
  // saves or ofType after its move would not reach the stored data.
  ofType.insert_or_assign(std::string(saveType), DataValue(std::move(saves)));
  inventory.insert_or_assign(std::string(itemType), DataValue(std::move(ofType)));
  cloud->Write(DataManager::inventoryKey, DataValue(std::move(inventory)));
}

bool CollectionManager::IsItemOwned(std::string_view itemType, int itemIndex) const {
  // Items of Club rarity count as owned without any save, so an owned item can still have an
  // "Ownage" of 0. Code that needs the number of copies must read the save instead of relying on
  // this answer.
  if (RarityOf(catalogue, itemType, itemIndex) == static_cast<int>(Rarity::Club)) return true;
  if (itemType == words::kItemBall && itemIndex == 0) return true;  // the unlimited grip
  return ReadItemSave(itemType, kOwnage, itemIndex) > 0;
}

// The first copy unlocks an item and each further one can pay for a level, so the limit is the
// highest level plus one. With a highest level of 3, three copies are below it (2 >= 3 fails) and
// four reach it (3 >= 3).
bool CollectionManager::IsItemMaxOwnageReached(std::string_view itemType, int itemIndex) const {
  // Grips are used up and bought again, so their count has no limit.
  if (itemType == words::kItemBall) return false;
  return ReadItemSave(itemType, kOwnage, itemIndex) - 1 >=
         GetItemMaxPotentialLevel(itemType, itemIndex);
}

int CollectionManager::MoveLevel(int moveIndex) const {
  return GetItemInfo(words::kItemMove, moveIndex, "Level").ReadInt32();
}

int CollectionManager::MoveMaxPotentialLevel(int moveIndex) const {
  return GetItemMaxPotentialLevel(words::kItemMove, moveIndex);
}

// Grips and items of Common or Club rarity have no levels to buy. Any other rarity allows one more
// than its number, so a rarity of 3 outside those two gives 4. The copy limit, the level cap and
// the item screen all build on this value.
int CollectionManager::GetItemMaxPotentialLevel(std::string_view itemType, int itemIndex) const {
  if (itemType == words::kItemBall) return 0;
  const int rarity = RarityOf(catalogue, itemType, itemIndex);
  if (rarity == static_cast<int>(Rarity::Common) || rarity == static_cast<int>(Rarity::Club)) {
    return 0;
  }
  return rarity + 1;
}

// Shoes, grips, avatars and chats are not looked at. A Club item in one of the four listed types
// makes the answer true for that rarity even with nothing saved, because IsItemOwned says so.
bool CollectionManager::OwnsAnyFromRarity(int rarity) const {
  for (std::string_view type :
       {words::kItemMove, words::kItemSkin, words::kItemRacket, words::kItemTraining}) {
    const int count = GetItemCountWithType(type);
    for (int i = 0; i < count; ++i) {
      if (RarityOf(catalogue, type, i) == rarity && IsItemOwned(type, i)) return true;
    }
  }
  return false;
}

void CollectionManager::ObtainItem(std::string_view itemType, int itemIndex, int amount,
                                   bool notify) {
  const int32_t old = ReadItemSave(itemType, kOwnage, itemIndex);
  // The notification belongs to a count of 0, read before the grant. Later copies raise none, but
  // a grip that was used up and is then found again does.
  if (old == 0 && notify && NotiBalls::instance) {
    NotiBalls::instance->AddOrRemoveNotificationBalls(true, itemType, itemIndex);
  }
  int32_t next = old;
  // Chats and grip 0 are held as a plain yes, so granting them again, or passing another amount,
  // still leaves 1.
  if (itemType == words::kItemChat || (itemType == words::kItemBall && itemIndex == 0)) {
    next = 1;
  } else if (!IsItemMaxOwnageReached(itemType, itemIndex)) {
    // The copy limit is tested on the old count only, so one large grant may pass it.
    const int64_t sum = static_cast<int64_t>(old) + amount;
    // The amount may be negative, as when ConsumeBall passes -1. Adding in 64 bits and then
    // clamping keeps a huge count at the int32 limit instead of letting it overflow.
    next = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  }
  // An item at its copy limit arrives here with its old count, which is simply written back.
  ChangeItemState(itemType, itemIndex, next, kOwnage);
}

// The grants pass notify as false, so a new player does not start with notifications. No avatar is
// granted, because avatars unlock from the player's stats. A second call would add copies to any
// of these items still below its copy limit.
void CollectionManager::GrantStartingItems() {
  ObtainItem(words::kItemBall, 0, 1, false);
  ObtainItem(words::kItemSkin, 0, 1, false);
  ObtainItem(words::kItemSkin, 1, 1, false);
  ObtainItem(words::kItemRacket, 0, 1, false);
  ObtainItem(words::kItemTraining, 0, 1, false);
  ObtainItem(words::kItemMove, 0, 1, false);
  ObtainItem(words::kItemShoe, 0, 1, false);
  for (int chat = 0; chat < 5; ++chat) ObtainItem(words::kItemChat, chat, 1, false);
  UpdateTopAvatar();
}

// ---------------------------------------------------------------- selection

int CollectionManager::GetSelectedItemIndex(std::string_view itemType) const {
  const CloudManager* cloud = CloudManager::instance;
  if (!cloud) return 0;
  // These types are resolved in two steps: the number of the selected lineup, then that lineup's
  // entry for the type. Switching the lineup therefore changes racket, skin, training and shoe
  // together, while move, grip and avatar stay.
  if (IsLineupType(itemType)) {
    const LineupManager* lineups = LineupManager::instance;
    if (!lineups) return 0;
    return DataValue(lineups->ReadLineup(itemType, cloud->ReadSelected(kSelectedLineup)))
        .ReadInt32();
  }
  if (itemType == words::kItemMove || itemType == words::kItemBall ||
      itemType == words::kItemAvatar || IsChatSlot(itemType)) {
    return cloud->ReadSelected(itemType);
  }
  // A type with no selection of its own, such as "Lineup", answers 0.
  return 0;
}

void CollectionManager::SelectItem(std::string_view itemType, int itemIndex) {
  // Choosing the current item again ends here, before any write or signal. Callers that need a
  // refresh anyway, as EquipItem does, must ask for it themselves.
  if (itemIndex == GetSelectedItemIndex(itemType)) return;
  CloudManager* cloud = CloudManager::instance;
  if (itemType == words::kItemAvatar) {
    // Only unlocked avatars can be pressed, so there is no ownership test; an index past the
    // list has no picture and selects nothing.
    if (cloud && itemIndex >= 0 && itemIndex < static_cast<int>(avatars.size())) {
      const AvatarRecord& avatar = avatars[static_cast<size_t>(itemIndex)];
      cloud->WriteSelected(words::kItemAvatar, itemIndex);
      if (topBarAvatar) topBarAvatar->picture = avatar.avatarSprite;
      if (profileAvatar) profileAvatar->picture = avatar.avatarSprite;
      profileColor = avatar.avatarColor;
    }
  } else if (cloud && IsItemOwned(itemType, itemIndex)) {
    if (IsLineupType(itemType)) {
      if (LineupManager::instance) LineupManager::instance->WriteLineup(itemType, itemIndex, "");
    } else if (itemType == words::kItemMove) {
      // The save comes first, so anything that reads the selection while the court and the
      // opponent are being told finds the new move.
      cloud->WriteSelected(words::kItemMove, itemIndex);
      // The court's bar follows the local figure's move, and the opponent hears of it.
      if (ports_.court) ports_.court->SetYourSelectedMove(itemIndex);
      if (ports_.flow) ports_.flow->ShareLineUp();
    } else if (itemType == words::kItemBall) {
      // IsItemOwned has already refused a counted grip with no copies. What can still be empty is
      // a grip owned without a save, and it falls back to grip 0.
      const bool empty = ReadItemSave(words::kItemBall, kOwnage, itemIndex) == 0;
      cloud->WriteSelected(words::kItemBall, empty ? 0 : itemIndex);
      // Every grip looks the same on the court, so the ball there needs no refresh.
    }
    UpdateCollection();
  }
  // Sent even when the choice was refused; the early return at the top is the one path that skips
  // it.
  UpdateLobbyItemChangingButtons();
}

void CollectionManager::SelectChat(int chatIndex, int slot) {
  if (CloudManager* cloud = CloudManager::instance) {
    // The slot must be 0 to 4, since GetSelectedItemIndex recognises just "Chat0" to "Chat4" when
    // the choice is read back.
    cloud->WriteSelected("Chat" + std::to_string(slot), chatIndex);
  }
  Play(&AudioManager::equipSound, kChatEquipVolume);
  UpdateChatsList();
}

// Closing the screen hides it but keeps its type and index, which the next line still needs. The
// screen's state is rebuilt after the selection so that the equipped mark is right, and with false
// so that the stat rows stay untouched. The sound plays even if SelectItem refuses the item.
void CollectionManager::EquipItem() {
  CloseItemScreen();
  SelectItem(itemTypeSelectedForItemScreen, itemIndexSelectedForItemScreen);
  Play(&AudioManager::equipSound, kEquipVolume);
  UpdateItemScreen(false);
  // SelectItem does not refresh the collection for an avatar or for an item that was already
  // selected, so this call covers those cases.
  UpdateCollection();
}

void CollectionManager::EquipItemFromLobby(std::string_view itemType, int itemIndex) {
  SelectItem(itemType, itemIndex);
  Play(&AudioManager::equipSound, kEquipVolume);
}

// ---------------------------------------------------------------- avatars

bool CollectionManager::IsAvatarUnlocked(int itemIndex) const {
  // Unlocking is worked out from the player's stats each time and is not saved as ownership.
  // Without a DataManager the reached value is 0, which leaves just the avatars that require 0 or
  // less.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(avatars.size())) return false;
  const AvatarRecord& avatar = avatars[static_cast<size_t>(itemIndex)];
  const DataManager* data = DataManager::instance;
  const int64_t reached = data ? data->GetStat(nullptr, avatar.reqKey) : 0;
  return reached >= avatar.reqAmount;
}

void CollectionManager::UpdateTopAvatar() {
  if (!topBarAvatar) return;
  const int selected = GetSelectedItemIndex(words::kItemAvatar);
  // A saved index that no longer fits the list leaves the current picture in place.
  if (selected < 0 || selected >= static_cast<int>(avatars.size())) return;
  topBarAvatar->picture = avatars[static_cast<size_t>(selected)].avatarSprite;
}

// ---------------------------------------------------------------- the bot's items

int CollectionManager::GetItemForBot(std::string_view itemType) {
  // The bot is equipped by the opponent's highest trophy count, not the player's. Without the flow
  // port it counts as 0 trophies.
  const int32_t trophies =
      ports_.flow ? ports_.flow->GetPlayerInfo(words::kOpponent, words::kInfoTrophyMax).ReadInt32()
                  : 0;
  const int h = HighestOpenHallRarity(trophies);
  Random& rng = random();
  const float r = rng.Range(0.0f, 100.0f);
  const bool move = itemType == words::kItemMove;
  // Moves aim one rarity above the best open hall. Other items roll: below 30 aims one lower, 30
  // up to 75 the same, the rest one higher. With a hall rarity of 2, a roll of 50 aims at 2 and a
  // roll of 80 at 3.
  int target = h + 1;
  if (!move) target = r < 30.0f ? h - 1 : (r < 75.0f ? h : h + 1);
  // A hall rarity of 0 with a low roll would aim at -1, so it is raised to 0.
  target = std::max(target, 0);
  std::vector<int> candidates;
  const int count = GetItemCountWithType(itemType);
  for (int i = 0; i < count; ++i) {
    if (move && (i == 1 || i == 8)) continue;  // moves the bot cannot play
    const int rarity = RarityOf(catalogue, itemType, i);
    // Moves take anything up to the target, other items just the exact rarity. When nothing
    // matches, the bot gets item 0.
    if (rarity == target || (move && rarity < target)) candidates.push_back(i);
  }
  if (candidates.empty()) return 0;
  // This relies on the integer Range leaving out its upper bound: three candidates must give 0, 1
  // or 2.
  return candidates[static_cast<size_t>(rng.Range(0, static_cast<int>(candidates.size())))];
}

// ---------------------------------------------------------------- grips

std::string CollectionManager::GetBallVisualAmount(int ballIndex) const {
  // The saved count of grip 0 stays at 1 however often it is granted, so the sign for infinity is
  // shown instead.
  if (ballIndex == 0) return UtilitiesManager::GetSymbolToText("Infinity");
  return "x" + std::to_string(ReadItemSave(words::kItemBall, kOwnage, ballIndex));
}

// Uses up one copy of the selected grip. When the last one goes, 1 to 0, the selection moves to
// grip 0, which is always owned and is never counted down.
void CollectionManager::ConsumeBall() {
  const int selected = GetSelectedItemIndex(words::kItemBall);
  if (selected != 0) {
    ObtainItem(words::kItemBall, selected, -1, false);
    if (ReadItemSave(words::kItemBall, kOwnage, selected) <= 0) SelectItem(words::kItemBall, 0);
  }
  // The amount on the lobby button changes with each use, even while the selection stays the same.
  UpdateLobbyItemChangingButtons();
}

bool CollectionManager::BuyBall(int ballIndex) {
  // This is a refill: grip 0 needs none, and a counted grip must have at least one copy left to be
  // bought.
  if (ballIndex == 0 || !IsItemOwned(words::kItemBall, ballIndex)) return false;
  const int* price = At(catalogue.ballPrices, ballIndex);
  if (!price) {
    Log::Warning("Grip " + std::to_string(ballIndex) + " has no price; not sold");
    return false;
  }
  // The price is passed as a negative amount and paid before the copies are added, so a refused
  // payment changes nothing here.
  if (!ModifyAmount(words::kAmountSpecialCurrency, -*price, nullptr)) return false;
  ObtainItem(words::kItemBall, ballIndex, kBallRefill, false);
  UpdateItemScreen(false);
  UpdateCollection();
  Play(&AudioManager::purchaseSound, kPurchaseVolume);
  return true;
}

void CollectionManager::RanOutOfBalls() {
  if (ports_.flow) ports_.flow->ShowPopUpMessage("Win games to find more balls!");
}

void CollectionManager::UpgradeLocked() {
  if (ports_.flow) ports_.flow->ShowPopUpMessage("Win games to find new upgrades!");
}

// ---------------------------------------------------------------- screens

void CollectionManager::UpdateCollection() {
  // The signal carries no data; listeners have to read the current state again.
  collectionChanged.Emit();
}

void CollectionManager::UpdateLobbyItemChangingButtons() {
  lobbyButtonsChanged.Emit();
}

void CollectionManager::PressLobbyItemChangingButton(std::string_view itemType) {
  lobbySelectionOpened.Emit(std::string(itemType));
}

void CollectionManager::HideShowLobbyItemChanging(bool show) {
  Log::Info(std::string("HideShow: ") + (show ? "True" : "False"));
  // The flag is set before the signal, so that listeners already read the new value.
  lobbyItemChangingShown = show;
  UpdateLobbyItemChangingButtons();
}

void CollectionManager::UpdateChatsList() {
  chatsChanged.Emit();
}
