/*
 * Decides whether a player's write to a weekly board is acceptable by comparing the stored board
 * with the board after the write. Check goes from the cheap tests (week key, condition, field
 * shapes) to the comparison of entries: others' entries must be unchanged, the writer's own must
 * be valid and not fall, and at most one may leave. Malformed content is answered with 400 and a
 * broken board rule with 403. Nothing is stored here; the one side result is the flag that tells
 * the caller to record the player as counted.
 */
#include "server/documents/LeaderboardRules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "server/documents/LeaderboardWeek.h"

namespace {

RuleVerdict Allow() {
  return {};
}
RuleVerdict Refuse(std::string message) {
  return {403, std::move(message)};
}
RuleVerdict Bad(std::string message) {
  return {400, std::move(message)};
}

bool IsInteger(const DataValue* value) {
  return value && value->kind() == DataValue::Kind::Integer;
}
// The value must already be known to be an integer; std::get throws for any other kind.
int64_t IntegerOf(const DataValue& value) {
  return std::get<int64_t>(value.raw());
}

// An entry that is not a map scores 0, so odd stored data can still be compared.
int64_t ScoreOf(const DataValue& entry) {
  const DataMap* map = entry.AsMap();
  return map ? data::Int64(*map, "score") : 0;
}

// The code point of the well-formed character of `length` bytes at text[at].
char32_t Decode(std::string_view text, size_t at, size_t length) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) return byte(0);
  // Masks off the length bits of the first byte, then adds six bits from each further byte. For E2
  // 80 8B the length is 3 and the mask 0x0F: 2, then 0x80, then 0x200B, which Invisible refuses.
  char32_t code = byte(0) & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

// Characters that show nothing or turn the text around: a name made with them looks like
// another one.
bool Invisible(char32_t code) {
  // Covers the soft hyphen, zero-width characters and joiners, direction marks and overrides, line
  // and paragraph separators, the byte order mark and variation selectors.
  return code == 0xAD || code == 0x34F || code == 0x61C || code == 0x180E ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF || (code >= 0xFE00 && code <= 0xFE0F);
}

bool IsDigits(std::string_view text) {
  // Empty text is not a number. The cast matters because std::isdigit is undefined for negative
  // char values.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// The writer's own entry must have the shape the board shows, with values the game can show.
RuleVerdict CheckEntry(const DataMap& entry, const BoardTerms& terms) {
  for (const auto& [key, value] : entry) {
    if (key == "avatar" || key == "trophy" || key == "score") {
      // The highest score comes from the terms of this request, while the other two limits are
      // fixed.
      int64_t most = key == "avatar"   ? LeaderboardRules::kMaxAvatar
                     : key == "trophy" ? LeaderboardRules::kMaxTrophies
                                       : terms.weekCap;
      // The kind is tested first because IntegerOf may only be called on an integer.
      if (!IsInteger(&value) || IntegerOf(value) < 0 || IntegerOf(value) > most) {
        return Bad(key + " must be a whole number from 0 to " + std::to_string(most));
      }
    } else if (key == "username") {
      const std::string* name = value.AsText();
      if (!name || !LeaderboardRules::ValidPlayerName(*name)) {
        return Bad(
            "username must be a player name: 1 to 16 characters without # * / ? | < > or "
            "control and invisible characters");
      }
    } else {
      return Bad("unknown field in a leaderboard entry: " + key);
    }
  }
  // The loop judges only fields that are present, so the required ones are looked for here. Avatar
  // and trophy may be left out.
  if (!IsInteger(data::Find(entry, "score"))) return Bad("a leaderboard entry needs a score");
  if (!data::Find(entry, "username")) return Bad("a leaderboard entry needs a username");
  return Allow();
}

}  // namespace

bool LeaderboardRules::ValidPlayerName(std::string_view name) {
  // Must come first: the stepping and decoding below rely on well-formed characters and would
  // otherwise read wrong or missing bytes.
  if (!utf8::IsValid(name)) return false;
  int characters = 0;
  bool visible = false;
  for (size_t at = 0; at < name.size();) {
    size_t length = utf8::CharacterAt(name, at);
    char32_t code = Decode(name, at, length);
    at += length;
    if (utf8::IsControl(code) || Invisible(code)) return false;
    // Without the range test the cast to char would cut larger code points down: U+0123 would
    // become 0x23, which is "#", and be refused.
    if (code < 0x80 &&
        std::string_view("#*/?|<>").find(static_cast<char>(code)) != std::string_view::npos) {
      return false;
    }
    // The plain, no-break and ideographic spaces do not make a name visible, so a name of spaces
    // alone is refused, as is an empty one.
    if (code != ' ' && code != 0xA0 && code != 0x3000) visible = true;
    // Counts code points, not bytes, so a name in a script with three-byte characters may be as
    // long as a Latin one.
    if (++characters > kMaxNameCharacters) return false;
  }
  return visible;
}

RuleVerdict LeaderboardRules::Check(const Caller& caller, std::string_view id,
                                    const Precondition& precondition, const DataMap* current,
                                    const DataMap& result, const BoardTerms& terms,
                                    bool* countsWriter) {
  // Cleared at once so that every refusal leaves it false.
  if (countsWriter) *countsWriter = false;
  if (id.size() != 6 || !IsDigits(id)) return Bad("a leaderboard id is a six-digit week key");
  std::string thisWeek = LeaderboardWeek::KeyOf(terms.nowMillis);
  // Also accepts the week that was running one grace period ago. With 120 seconds of grace, a
  // write 60 seconds into a new week may go to either board; after 180 seconds both keys are the
  // same and only the new board is open.
  if (id != thisWeek && id != LeaderboardWeek::KeyOf(terms.nowMillis - terms.graceMillis)) {
    return Refuse("only this week's board (" + thisWeek + ") takes submissions");
  }
  // Without a condition the service would retry the same body against a board someone else has
  // changed. With one, the writer gets 412 and can build its write on the new board.
  if (precondition.kind == Precondition::Kind::None) {
    return Refuse("leaderboard writes must be conditional (If-Match or If-None-Match)");
  }
  for (const auto& [key, value] : result) {
    if (key != "Scores" && key != "playerCount") return Bad("unknown leaderboard field: " + key);
  }
  const DataValue* countValue = data::Find(result, "playerCount");
  if (countValue && !IsInteger(countValue)) return Bad("playerCount must be a whole number");
  const DataValue* scoresValue = data::Find(result, "Scores");
  if (scoresValue && !scoresValue->AsMap()) return Bad("Scores must be a map");

  // Stands in for a missing Scores map on either side, so a first write compares against an empty
  // board. The references below may point to it until the method ends.
  DataMap empty;
  const DataMap* oldScoresFound = current ? data::FindMap(*current, "Scores") : nullptr;
  const DataMap& oldScores = oldScoresFound ? *oldScoresFound : empty;
  const DataMap& newScores = scoresValue ? *scoresValue->AsMap() : empty;
  int64_t oldCount = current ? data::Int64(*current, "playerCount") : 0;
  int64_t newCount = countValue ? IntegerOf(*countValue) : 0;
  // From 41 only 41 or 42 is accepted. A count left out of the result is read as 0, so dropping
  // the field from a board that has counted players is refused.
  if (newCount != oldCount && newCount != oldCount + 1) {
    return Refuse("playerCount may only rise by one");
  }
  if (newScores.size() > kBoardSize) return Refuse("the board holds at most 50 entries");

  const DataValue* before = data::Find(oldScores, caller.userId);
  const DataValue* mine = data::Find(newScores, caller.userId);
  // Catches changed and invented entries of other players. Entries that are missing from the new
  // board do not show up here and are handled below.
  for (const auto& [userId, entry] : newScores) {
    if (userId == caller.userId) continue;
    const DataValue* theirs = data::Find(oldScores, userId);
    if (!theirs || !(*theirs == entry)) return Refuse("a player may only change its own entry");
  }
  if (mine) {
    const DataMap* entry = mine->AsMap();
    if (!entry) return Bad("a leaderboard entry must be a map");
    // An unchanged entry is not checked again, so a cap that was lowered in the meantime does not
    // refuse it.
    if (!(before && *before == *mine)) {
      if (RuleVerdict verdict = CheckEntry(*entry, terms); !verdict.allowed()) return verdict;
    }
    // An equal score passes, so a player can change the name or avatar without a better result.
    if (before && ScoreOf(*mine) < ScoreOf(*before)) {
      return Refuse("a score never falls within a week");
    }
  }
  // The views point at the keys of oldScores, which stays unchanged until the method returns.
  std::vector<std::string_view> removed;
  for (const auto& [userId, entry] : oldScores) {
    if (!newScores.count(userId)) removed.push_back(userId);
  }
  if (!removed.empty()) {
    if (removed.size() > 1) return Refuse("at most one entry may leave the board");
    if (removed[0] == caller.userId) return Refuse("an entry never leaves by its own writer");
    // Room is needed only when the board is full and the writer is not on it yet. A writer who
    // already has an entry replaces it in place, so nobody has to leave.
    if (oldScores.size() < kBoardSize || before || !mine) {
      return Refuse("an entry leaves only a full board, for the writer's new entry");
    }
    int64_t lowest = INT64_MAX;
    // Several entries may share the lowest score, and any one of them may be the one that leaves.
    for (const auto& [userId, entry] : oldScores) lowest = std::min(lowest, ScoreOf(entry));
    int64_t leaving = ScoreOf(*data::Find(oldScores, removed[0]));
    if (leaving != lowest) return Refuse("only the lowest entry may leave the board");
    // A tie is not enough: if the lowest score is 300, a new entry needs at least 301.
    if (ScoreOf(*mine) <= leaving) {
      return Refuse("a new entry must beat the lowest of a full board (" + std::to_string(leaving) +
                    ")");
    }
  }
  // Set only after every rule has passed. The service then records the player, and refuses the
  // write if this week already counts them.
  if (countsWriter) *countsWriter = newCount == oldCount + 1;
  return Allow();
}
