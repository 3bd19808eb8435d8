/*
 * Keeps the saved line-ups in the cloud manager's player data and the menu's slot list in step
 * with each other. Which line-up is current is not stored here: it is read from the cloud
 * manager's "Lineup" selection whenever it is needed, so a new selection has to be written there
 * before the list is redrawn. Renaming runs in two steps that share inputText: the rename screen
 * is opened with the present name, then the typed text is checked and written.
 */
#include "economy/LineupManager.h"

#include "common/DataValue.h"
#include "common/Log.h"
#include "economy/CollectionManager.h"
#include "game/FlowControls.h"
#include "game/UtilitiesManager.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

LineupManager* LineupManager::instance = nullptr;

namespace {
// Storage keys count from 0 while the player sees numbers from 1: index 0 is stored under
// "Lineup0" but shown as "1" or "Lineup 1".
std::string LineupKey(int lineUpIndex) {
  return "Lineup" + std::to_string(lineUpIndex);
}

bool IsItemEntry(std::string_view info) {
  return info == "Racket" || info == "Skin" || info == "Training" || info == "Shoe";
}
}  // namespace

LineupManager::LineupManager(const ManagerPorts& ports) : lineupSlots(kLineupCount), ports_(ports) {
  instance = this;
  // A slot passes its own lineupIndex on when pressed, so it has to match the slot's position.
  for (int i = 0; i < kLineupCount; ++i) lineupSlots[static_cast<size_t>(i)].lineupIndex = i;
}

LineupManager::~LineupManager() {
  // The pointer is cleared only while it still names this object, so a manager built later stays
  // registered when an older one is destroyed.
  if (instance == this) instance = nullptr;
}

void LineupManager::Subscribe(CloudManager& cloud) {
  loaded_ = cloud.playerDataLoaded.Connect([this] { SubLoaded(); });
}

void LineupManager::SubLoaded() {
  UpdateLineupsList();
}

std::string LineupManager::ReadLineup(std::string_view wantedInfo, int lineUpIndex) const {
  // Stays null when there is no cloud manager, no line-up map, no such line-up or no such entry;
  // all four cases then take the same defaults below.
  const DataValue* stored = nullptr;
  if (CloudManager* cloud = CloudManager::instance) {
    if (const DataMap* all = data::FindMap(cloud->yourData, DataManager::lineUpsKey))
      if (const DataMap* lineup = data::FindMap(*all, LineupKey(lineUpIndex)))
        stored = data::Find(*lineup, wantedInfo);
  }
  // A stored name that is not text counts as missing. For index 2 the default is "Lineup 3".
  if (wantedInfo == "Name") {
    if (stored && stored->IsText()) return *stored->AsText();
    return "Lineup " + std::to_string(lineUpIndex + 1);
  }
  // Handled before the general case so that an item never chosen gives "0" without being logged as
  // unexpected.
  if (IsItemEntry(wantedInfo)) return std::to_string(stored ? stored->ReadInt32() : 0);
  if (stored) return stored->ToText();
  Log::Info("********* UNEXPECTED INFO TYPE");
  Log::Error("********* UNEXPECTED INFO TYPE");
  return "0";
}

// Copies the whole map, changes one entry of the current line-up and hands the whole map back, so
// the other line-ups and entries are kept. Missing maps start out empty, which lets the first
// write create them. For "Name" itemIndex is ignored; for other types lineupName is.
void LineupManager::WriteLineup(std::string_view itemType, int itemIndex,
                                std::string_view lineupName) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  const std::string key = LineupKey(cloud->ReadSelected("Lineup"));
  DataMap all = data::MapOrEmpty(cloud->yourData, DataManager::lineUpsKey);
  DataMap lineup = data::MapOrEmpty(all, key);
  if (itemType == "Name") {
    lineup.insert_or_assign("Name", DataValue(lineupName));
  } else {
    lineup.insert_or_assign(std::string(itemType), DataValue(itemIndex));
  }
  all.insert_or_assign(key, DataValue(std::move(lineup)));
  cloud->Write(DataManager::lineUpsKey, DataValue(std::move(all)));
}

void LineupManager::SelectLineup(int lineupIndex) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  // Comes first because UpdateLineupsList reads the selection back from the cloud manager; redrawn
  // earlier, the list would still mark the old line-up.
  cloud->WriteSelected("Lineup", lineupIndex);
  if (CollectionManager* collection = CollectionManager::instance) collection->UpdateCollection();
  UpdateLineupsList();
  if (ports_.flow) ports_.flow->ShareLineUp();
  if (CollectionManager* collection = CollectionManager::instance)
    collection->UpdateLobbyItemChangingButtons();
}

bool LineupManager::HasAccessToLineup(int /*lineupIndex*/) const {
  return true;
}

// Sets the whole look of all slots, not just the new selection, so the slot selected before falls
// back to the plain look. Without a cloud manager the slot with index 0 counts as current.
void LineupManager::UpdateLineupsList() {
  const int current = CloudManager::instance ? CloudManager::instance->ReadSelected("Lineup") : 0;
  for (LineupMenuSlot& slot : lineupSlots) {
    const bool selected = slot.lineupIndex == current;
    slot.numberText = std::to_string(slot.lineupIndex + 1);
    slot.lockShown = !HasAccessToLineup(slot.lineupIndex);
    slot.selected = selected;
    slot.fontSize = selected ? 42 : 38;
    slot.height = selected ? 77.0f : 70.0f;
    slot.backgroundColor = selected ? selectedColor : unselectedColor;
    slot.textColor = selected ? selectedTextColor : unselectedTextColor;
  }
}

void LineupManager::StartRenamingLineup() {
  const int current = CloudManager::instance ? CloudManager::instance->ReadSelected("Lineup") : 0;
  actionScreenOpen = true;
  actionScreenTitle = "Rename Lineup";
  inputText = ReadLineup("Name", current);
  inputFocused = true;
}

void LineupManager::ConfirmLineupName() {
  // A line-up's name passes the checks a player's name does: not empty, no forbidden symbol,
  // not too long, no filtered word.
  const UtilitiesManager* utilities = UtilitiesManager::instance;
  // The word filter needs the utilities manager and is skipped when there is none; the other
  // checks run regardless. A refusal returns with the screen still open and the typed text kept.
  if (inputText.empty() || !UtilitiesManager::IsUsernameValid(inputText) ||
      (utilities && utilities->ContainsBad(inputText))) {
    if (ports_.flow) ports_.flow->ShowPopUpMessage("Invalid name");
    return;
  }
  // Closing leaves inputText untouched, so it can still be written afterwards. The write in turn
  // precedes the collection refresh, which can then find the new name. The 0 is a filler that
  // WriteLineup ignores for "Name".
  CloseLineupActionScreen();
  WriteLineup("Name", 0, inputText);
  if (CollectionManager* collection = CollectionManager::instance) collection->UpdateCollection();
}

void LineupManager::CloseLineupActionScreen() {
  actionScreenOpen = false;
  inputFocused = false;
}
