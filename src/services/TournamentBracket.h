#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's half of a tournament bracket as the text kept in the player's data: 15 slots in
// order joined by "|", each slot four fields joined by "/" (name, avatar index, a flag nothing
// reads, score). An empty slot is "?/0/0/-1". A score of -1 marks a slot reached and not played,
// 0 to 99 the points scored there, 100 + points the player's own entry in a match it won, and
// -100 the winner of the pair below who advanced into the slot.
//
// Slots of one half: 0, 1, 3, 4, 7, 8, 10, 11 are the first stage, paired (0, 1), (3, 4), (7, 8),
// (10, 11); 2, 5, 9, 12 the second, paired (2, 5), (9, 12); 6 and 13 the third; 14 the half's
// finalist. The player takes 0, 2, 6 and 14; its opponents 1, 5 and 13.
class TournamentBracket {
 public:
  static constexpr int kSlots = 15;
  static constexpr char kDivider = '|';
  static constexpr char kFieldDivider = '/';
  static constexpr std::string_view kEmptySlot = "?/0/0/-1";
  static constexpr std::string_view kEmptyName = "?";
  // Score field values.
  static constexpr int kNotPlayed = -1;
  static constexpr int kAdvanced = -100;
  static constexpr int kWonBonus = 100;

  // One slot's text: name/avatar/flag/score. The separators cannot appear in a stored name, so
  // a name carrying one (from a peer) has them left out.
  static std::string TurnPlayerInfoToData(std::string_view name, int avatar, int flag, int score);
  // The text of slot `slot`; beyond the last slot, the last one.
  static std::string GetDataSegmentFromData(int slot, std::string_view text);
  // A field of a slot's text: "Name" (field 0), "Avatar" (1) or "Score" (3); empty for another
  // word or a missing field.
  static std::string GetSpecificDataFromSegment(std::string_view field, std::string_view segment);
  // The bracket with one slot replaced (a slot outside the text changes nothing).
  static std::string InsertTournamentData(std::string_view text, int slot,
                                          std::string_view segment);
  // A fresh bracket: every slot empty.
  static std::string Fresh();
  // The text split into its slots.
  static std::vector<std::string> Split(std::string_view text);
  // The slots joined again.
  static std::string Join(const std::vector<std::string>& slots);

  // A field read as a whole number: the avatar or the score, `fallback` when it is not one.
  static int Number(std::string_view field, std::string_view segment, int fallback);
  // The slot an entry of stage `stage` goes into: the player's own slot for "You" or an advanced
  // winner (score -100), else the opponent's; none in the final for an opponent.
  static std::optional<int> SlotFor(int stage, bool yours);
};
