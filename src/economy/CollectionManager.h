#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"
#include "economy/AmountCounter.h"
#include "economy/AvatarRecord.h"
#include "economy/ChatRecord.h"
#include "economy/ItemCatalogue.h"
#include "game/ItemLevels.h"
#include "game/ManagerPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "services/AvatarRequirements.h"

class CloudManager;
class Node;
class Text;
class Sprite;
class StatElementScript;

// The item catalogue, the player's ownership and selection of items, and the counted amounts
// (coins, cash, trophies and the match pot). It keeps no copy of the player's items: every query
// reads the player data store and every change writes it back at once. The court reads the item
// levels and stats through ItemLevels, the statistics the avatars' requirements through
// AvatarRequirements.
class CollectionManager : public Behaviour, public ItemLevels, public AvatarRequirements {
 public:
  // The ports must outlive the manager.
  explicit CollectionManager(const ManagerPorts& ports);
  ~CollectionManager() override;

  // The one collection manager of the running game, or nullptr.
  static CollectionManager* instance;

  // Coins and cash a new player starts with.
  static constexpr int kStartingCoins = 300;
  static constexpr int kStartingCash = 3;

  // Loads the amounts and the starting items whenever the cloud manager has loaded the data.
  void Subscribe(CloudManager& cloud);
  // The player data was loaded: the amounts first, then the starting items.
  void SubLoaded();

  // ---- Catalogue ----
  // The authored item lists (names, pictures, rarities, base stats, prices), from the assets.
  ItemCatalogue catalogue;
  // The avatar catalogue, in list order.
  std::vector<AvatarRecord> avatars;
  // The quick-message catalogue, in list order.
  std::vector<ChatRecord> chats;
  // The avatars the game ships with.
  static std::vector<AvatarRecord> StarterAvatars();
  // Number of avatars, and the statistic and amount each needs.
  int AvatarCount() const override;
  Requirement AvatarRequirementOf(int avatar) const override;

  // ---- Items (CollectionManagerItems.cpp) ----
  // How many items a type has ("Lineup" has 4; an unknown type none).
  int GetItemCountWithType(std::string_view itemType) const override;
  // One fact of an item: "Rarity", "Level", "Amount", "Name", "Thumbnail" or
  // "RequirementString"; null (logged) for a type or fact it does not know.
  DataValue GetItemInfo(std::string_view itemType, int itemIndex,
                        std::string_view wantedInfo) const;
  // One stored inventory number ("Ownage" or "Upgrade"); 0 when missing.
  int32_t ReadItemSave(std::string_view itemType, std::string_view readType, int itemIndex) const;
  // Writes one inventory number ("Ownage" or "Upgrade").
  void ChangeItemState(std::string_view itemType, int itemIndex, int32_t newState,
                       std::string_view saveType);
  // Whether the player owns the item.
  bool IsItemOwned(std::string_view itemType, int itemIndex) const;
  // Whether the item holds as many copies as it can use.
  bool IsItemMaxOwnageReached(std::string_view itemType, int itemIndex) const;
  // The highest upgrade level the item can reach.
  int GetItemMaxPotentialLevel(std::string_view itemType, int itemIndex) const;
  // The level of a special move item, and the highest it can reach, as the court reads them.
  int MoveLevel(int moveIndex) const override;
  int MoveMaxPotentialLevel(int moveIndex) const override;
  // Whether some owned special, skin, racket or training has exactly this rarity.
  bool OwnsAnyFromRarity(int rarity) const;
  // The starting items every load makes sure of (grip 0, skins 0 and 1, racket, training,
  // special and shoe 0, chats 0 to 4), then the top avatar.
  void GrantStartingItems();
  // Adds copies of an item (a negative amount uses some up); notify marks a first copy as new.
  void ObtainItem(std::string_view itemType, int itemIndex, int amount, bool notify);
  // The selected item of a type ("Chat0" … "Chat4" for the quick-message slots).
  int GetSelectedItemIndex(std::string_view itemType) const;
  // Selects an item the player owns (avatars need no ownership).
  void SelectItem(std::string_view itemType, int itemIndex);
  // Puts a quick message into one of the five slots.
  void SelectChat(int chatIndex, int slot);
  // Equips the item the item screen shows.
  void EquipItem();
  // Equips an item from the lobby's selection screen and closes it.
  void EquipItemFromLobby(std::string_view itemType, int itemIndex);
  // Whether the player's statistics reach the avatar's requirement.
  bool IsAvatarUnlocked(int itemIndex) const;
  // Shows the selected avatar's picture in the top bar.
  void UpdateTopAvatar();
  // An item index for the bot opponent, by the opponent's trophy record.
  int GetItemForBot(std::string_view itemType);
  // How many of a grip are left, as the player sees it.
  std::string GetBallVisualAmount(int ballIndex) const;
  // Uses up one of the selected grip after a lost match.
  void ConsumeBall();
  // Buys ten more of an owned grip with cash; false when refused.
  bool BuyBall(int ballIndex);
  // Tells the player how to find more grips.
  void RanOutOfBalls();
  // Tells the player how to find upgrades.
  void UpgradeLocked();
  // The base stats of an item: four numbers (strength, curve, agility, reach).
  std::array<int, 4> GetBaseStats(std::string_view itemType, int itemIndex) const;
  // The hint the stat button shows for a stat number; empty for an unknown one.
  static std::string StatHint(int stat);
  // Redraws the collection screen, the lobby's item buttons and the chat list: each announces
  // it to the screen that draws it.
  void UpdateCollection();
  void UpdateLobbyItemChangingButtons();
  void UpdateChatsList();
  Signal<> collectionChanged;
  Signal<> lobbyButtonsChanged;
  Signal<> chatsChanged;
  // A lobby item button was pressed: its screen opens the selection list of that item type
  // (skin, grip or special); others may listen.
  void PressLobbyItemChangingButton(std::string_view itemType);
  Signal<std::string> lobbySelectionOpened;
  // Shows or hides the lobby's item buttons (hidden while a match is being found or played).
  void HideShowLobbyItemChanging(bool show);
  bool lobbyItemChangingShown = true;

  // The top bar's avatar picture, when the scene has one.
  Sprite* topBarAvatar = nullptr;
  // The profile screen's avatar picture, when the scene has one.
  Sprite* profileAvatar = nullptr;
  // The player's profile colour, given by the selected avatar (the profile screen shows it).
  Color profileColor = Color::White();
  // The item the item screen shows, from OpenItemScreen on.
  std::string itemTypeSelectedForItemScreen;
  int itemIndexSelectedForItemScreen = 0;
  bool itemScreenFirstTime = true;

  // ---- Lists and requirement texts (CollectionManagerLists.cpp) ----
  // An avatar's requirement as a sentence, with the progress made toward it ("Win 3/10
  // games"); empty for an avatar or a statistic it does not know.
  std::string GetAvatarReadableText(int avatarIndex, int64_t entrySteps) const;
  // The order an item selection list shows the given items of a type in: owned first, then the
  // higher rarity, then the lower index ("Lineup" keeps the order it is given).
  std::vector<int> SortItemSelectionList(std::string_view itemType,
                                         const std::vector<int>& shown) const;
  // The order of the avatar list: the unlocked avatars first, each group by index. Any other
  // type keeps its index order.
  std::vector<int> SortCollection(std::string_view itemType) const;

  // ---- Levels, upgrades and stats (CollectionManagerStats.cpp) ----
  // One stat of an item at its level (specials have none): base + level where the base is
  // above 0, else the base.
  int32_t GetStat(std::string_view itemType, int itemIndex, int statNumber) const;
  // The local player's total of a stat (0 strength, 1 curve, 2 agility, 3 reach) over the
  // equipped racket, skin, training, shoe and grip.
  int GetTotalStats(int stat) const override;
  // The multiplier a stat total gives on the court.
  float GetStatModifier(int stat, int total) const override;
  // Coins the next level of an item costs (a special twice the table's price).
  int32_t GetUpgradePrice(std::string_view itemType, int itemIndex) const;
  // Levels the spare copies of an item pay for.
  int GetUpgradesAvailableForItem(std::string_view itemType, int itemIndex) const;
  // True when no spare copy is left for another level.
  bool IsItemMaxed(std::string_view itemType, int itemIndex) const;
  // True at the highest level the item can reach ("Current": the item screen's item).
  bool IsItemAbsolutelyMaxed(std::string_view itemType, int itemIndex) const;
  // The upgrades available over the owned items of a type (for the badges).
  int GetAvailableUpgradesCountWithType(std::string_view itemType) const;
  // Shows the item screen for an item.
  void OpenItemScreen(std::string_view itemType, int itemIndex);
  // Redraws the item screen (updateStats: the stat rows too).
  void UpdateItemScreen(bool updateStats);
  // Hides the item screen.
  void CloseItemScreen();
  // Raises the item screen's item one level for coins; false when nothing was bought.
  bool UpgradeItem();
  // Shows a stat's hint as a tool-tip.
  void PressStatInfo(int stat);

  // The item screen and what it shows, when the scene has one (the collection screens draw it).
  Node* itemScreen = nullptr;
  std::vector<StatElementScript*> statRows;  // one per stat number
  std::string maxLevelText;
  bool upgradeGroupShown = false, maxedGroupShown = false, fullyMaxedGroupShown = false;
  bool equipGroupShown = false, ranOutGroupShown = false, equippedMarkShown = false;
  int specialInfoState = 0;  // the special's info panel: 0 upgradable, 1 upgrading, 2 maxed
  std::string specialInfoText;
  std::string lastStatHint;

  // ---- Amounts (CollectionManagerAmounts.cpp) ----
  // A stored amount: "Currency" (coins), "SpecialCurrency" (cash), "Trophy", "TrophyMax"
  // (the trophy record); 0 for anything else.
  int32_t RequestAmount(std::string_view type) const;
  // Changes an amount; false (nothing changed) when spending more than the player has or for
  // an unknown type. source is where the flying symbols start, or nullptr.
  bool ModifyAmount(std::string_view type, int32_t amount, Node* source = nullptr);
  // Redraws an amount's counter text.
  void UpdateAmountText(std::string_view type);
  // Redraws a counter at once (trophies jump to their target).
  void ForceUpdateAmount(std::string_view type);
  // Empties the match pot.
  void ResetAmount(std::string_view type);
  // Flies one symbol of an amount to its counter.
  void HandleAddAnim(std::string_view type, Node* source);
  // At game start, before loading: coins and cash read 0 until the data arrives.
  void OnStart();
  // The amounts' part of SubLoaded.
  void LoadAmounts();
  // The counters run toward their targets.
  void FixedUpdate() override;

  AmountCounter prize;
  AmountCounter currency;
  AmountCounter specialCurrency;
  AmountCounter trophy;
  bool pauseAllTextUpdates = false;
  float valuesUpdatingSpeed = 6.0f;

  // Where the flying symbols start and land (screen nodes, set by the scene).
  Node* currencyGoal = nullptr;
  Node* specialCurrencyGoal = nullptr;
  Node* trophyGoal = nullptr;
  Node* currencyGoalWaitingScreen = nullptr;
  Node* defaultSource = nullptr;
  Node* waitingScreenYourSource = nullptr;
  Node* waitingScreenOpponentSource = nullptr;
  Node* waitingScreenTrophySource = nullptr;
  Node* currentCurrencySource = nullptr;
  Node* currentSpecialCurrencySource = nullptr;
  Node* currentTrophySource = nullptr;
  // The pool of flying symbols.
  Node* addAnimHolder = nullptr;
  // Whether the player won the last match (the pot flies to the winner's slot).
  bool lastMatchWon = false;

  // The counter texts, when the scene has them.
  Text* topBarCurrencyText = nullptr;
  Text* topBarSpecialCurrencyText = nullptr;
  Text* topBarTrophyText = nullptr;
  Text* lobbyTrophyText = nullptr;
  Text* waitingScreenPrizeText = nullptr;
  Text* ingamePrizeText = nullptr;
  Text* topBarRankText = nullptr;
  Sprite* topBarRankBar = nullptr;

 private:
  Sequence SpecialUpgrade();
  AmountCounter* CounterOf(std::string_view type);
  bool prizeSourceOpponent_ = false;  // the pot's symbols alternate between the two slots
  const ManagerPorts& ports_;
  Connection loaded_;
};
