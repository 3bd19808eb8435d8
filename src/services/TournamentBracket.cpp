/*
 * Packs, reads and edits the bracket text with string functions that share no state. A read splits
 * the text into slots and scans one slot for a field; a write splits, swaps one slot and joins
 * again, so the other slots come back unchanged. The slot count comes from the text itself, not
 * from kSlots.
 */
#include "services/TournamentBracket.h"

#include <charconv>

std::string TournamentBracket::TurnPlayerInfoToData(std::string_view name, int avatar, int flag,
                                                    int score) {
  std::string text;
  text.reserve(name.size() + 16);
  // A divider kept here would shift the later fields or slots: "a/b|c" is stored as "abc".
  for (char c : name)
    if (c != kDivider && c != kFieldDivider) text.push_back(c);
  text += kFieldDivider;
  text += std::to_string(avatar);
  text += kFieldDivider;
  text += std::to_string(flag);
  text += kFieldDivider;
  text += std::to_string(score);
  return text;
}

std::vector<std::string> TournamentBracket::Split(std::string_view text) {
  // Starting with one slot means empty text gives one empty slot and back() is valid; "a||b" gives
  // three slots, the middle one empty.
  std::vector<std::string> slots(1);
  for (char c : text) {
    if (c == kDivider) {
      slots.emplace_back();
    } else {
      slots.back().push_back(c);
    }
  }
  return slots;
}

std::string TournamentBracket::Join(const std::vector<std::string>& slots) {
  std::string text;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) text += kDivider;
    text += slots[i];
  }
  return text;
}

std::string TournamentBracket::GetDataSegmentFromData(int slot, std::string_view text) {
  std::vector<std::string> slots = Split(text);
  if (slot < 0) slot = 0;
  if (static_cast<size_t>(slot) >= slots.size()) return slots.back();
  return slots[static_cast<size_t>(slot)];
}

std::string TournamentBracket::GetSpecificDataFromSegment(std::string_view field,
                                                          std::string_view segment) {
  int wanted = -1;
  if (field == "Name") wanted = 0;
  if (field == "Avatar") wanted = 1;
  if (field == "Score") wanted = 3;
  if (wanted < 0) return {};
  int at = 0;
  std::string value;
  for (char c : segment) {
    if (c == kFieldDivider) {
      if (at == wanted) return value;
      ++at;
      value.clear();
    } else if (at == wanted) {
      value.push_back(c);
    }
  }
  // The last field has no divider after it, so it is returned here: for "Score" in "?/0/0/-1",
  // three dividers bring `at` to 3 and "-1" is collected.
  return at == wanted ? value : std::string();
}

std::string TournamentBracket::InsertTournamentData(std::string_view text, int slot,
                                                    std::string_view segment) {
  std::vector<std::string> slots = Split(text);
  if (slot >= 0 && static_cast<size_t>(slot) < slots.size())
    slots[static_cast<size_t>(slot)] = std::string(segment);
  return Join(slots);
}

std::string TournamentBracket::Fresh() {
  return Join(std::vector<std::string>(kSlots, std::string(kEmptySlot)));
}

int TournamentBracket::Number(std::string_view field, std::string_view segment, int fallback) {
  const std::string text = GetSpecificDataFromSegment(field, segment);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must parse, so "12x", an empty field or an overflowing number gives the
  // fallback.
  return (ec == std::errc() && ptr == end && !text.empty()) ? value : fallback;
}

std::optional<int> TournamentBracket::SlotFor(int stage, bool yours) {
  switch (stage) {
    case 1:
      return yours ? 0 : 1;
    case 2:
      return yours ? 2 : 5;
    case 3:
      return yours ? 6 : 13;
    default:
      // From stage 4 on, the player's entry goes to slot 14; stages below 1 have no slot.
      if (stage >= 4 && yours) return 14;
      return std::nullopt;
  }
}
