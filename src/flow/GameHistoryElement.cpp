/*
 * Turns one stored match record into the texts, thumbnails and colours of a row. UpdateVisuals
 * reads the fields by key, passing names through ShownName and item indexes through Thumbnail.
 * Both helpers cope with an absent manager: the name then goes unfiltered and the thumbnail stays
 * empty.
 */
#include "flow/GameHistoryElement.h"

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "game/UtilitiesManager.h"

namespace {
constexpr std::string_view kNoName = "Player";

const DataMap& EmptyMap() {
  static const DataMap empty;
  return empty;
}

std::string ShownName(const DataMap& record, std::string_view key) {
  const DataValue* value = data::Find(record, key);
  // The fallback covers a missing or null name; an empty text is not replaced.
  if (!value || value->IsNull()) return std::string(kNoName);
  const std::string name = value->ToText();
  UtilitiesManager* utilities = UtilitiesManager::instance;
  return utilities ? utilities->FilterUsername(name) : name;
}

std::string Thumbnail(std::string_view itemType, int index) {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetItemInfo(itemType, index, "Thumbnail").ToText()
                    : std::string();
}
}  // namespace

void GameHistoryElement::UpdateVisuals(const DataValue& record) {
  // A record that is not a map is read as an empty one, so both names become "Player".
  const DataMap& r = record.AsMap() ? *record.AsMap() : EmptyMap();
  name1Text = ShownName(r, "Name1");
  name2Text = ShownName(r, "Name2");
  score1Text = std::to_string(data::Int32(r, "Score1"));
  score2Text = std::to_string(data::Int32(r, "Score2"));
  avatar1Thumbnail = Thumbnail(words::kItemAvatar, data::Int32(r, "Avatar1"));
  avatar2Thumbnail = Thumbnail(words::kItemAvatar, data::Int32(r, "Avatar2"));
  move1Thumbnail = Thumbnail(words::kItemMove, data::Int32(r, "Move1"));
  move2Thumbnail = Thumbnail(words::kItemMove, data::Int32(r, "Move2"));
  const bool won = data::Text(r, "Winner") == words::kYou;
  // Whatever is not a win for the local side, a missing winner included, takes the loss colours.
  slotColor = won ? slotColorWin : slotColorLoss;
  score1Color = won ? winnerScoreColor : lossScoreColor;
  score2Color = won ? lossScoreColor : winnerScoreColor;
  HallManager* halls = HallManager::instance;
  hallLogo = halls ? halls->GetHallLogo(data::Int32(r, "Hall")) : std::string();
}
