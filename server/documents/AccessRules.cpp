/*
 * Decides who may read and write which document, without touching the store itself. Read gives a
 * level of access, with ProfileView cutting a player's document down to its public fields. Write
 * picks the rules by collection and returns a verdict with an HTTP status. NeedsContent and
 * NeedsCurrent tell the caller which inputs those rules look at, so they must change along with
 * Write.
 */
#include "server/documents/AccessRules.h"

#include "server/documents/LeaderboardRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace {

// A collection missing here, such as "analytics", is closed to everyone, the admin included.
constexpr std::array<std::string_view, 5> kCollections = {"users", "gamesettings", "leaderboards",
                                                          "onlineCounters", "feedback"};
constexpr std::array<std::string_view, 13> kRegions = {"asia", "au", "cae", "eu", "in", "jp", "ru",
                                                       "rue",  "za", "sa",  "kr", "us", "usw"};
// These fields of a player's document are visible to other players; adding one makes it public.
constexpr std::array<std::string_view, 6> kProfileFields = {"username", "trophy",       "ava",
                                                            "Stats",    "MatchHistory", "Badges"};
constexpr size_t kMaxFeedbackCharacters = 200;
// Four bytes is the longest UTF-8 character, so 200 characters need at most 800.
constexpr size_t kMaxFeedbackBytes = 800;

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
// Call only after IsInteger, as std::get throws on a value of another kind.
int64_t IntegerOf(const DataValue& value) {
  return std::get<int64_t>(value.raw());
}

// An empty text is refused explicitly, because all_of is true for an empty range.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

RuleVerdict CheckOnlineCounters(std::string_view id, WriteKind kind, const DataMap* current,
                                const DataMap& result) {
  if (id != "counters") return Refuse("the online counters live in onlineCounters/counters");
  // A Put replaces the whole document, so a region left out would lose its count. With no current
  // document there is nothing to lose.
  if (kind == WriteKind::Put && current) {
    for (const auto& [key, value] : *current) {
      if (!result.count(key)) return Refuse("a write may not drop another region's count");
    }
  }
  // The whole result is checked, not just the fields that were sent.
  for (const auto& [key, value] : result) {
    if (std::find(kRegions.begin(), kRegions.end(), key) == kRegions.end()) {
      return Bad("not a region code: " + key);
    }
    if (!IsInteger(&value) || IntegerOf(value) < 0 ||
        IntegerOf(value) > AccessRules::kMaxOnlineCount) {
      return Bad("a region's count must be a whole number from 0 to 10000000");
    }
  }
  return Allow();
}

RuleVerdict CheckFeedback(const Caller& caller, std::string_view id, WriteKind kind,
                          const DataMap& given) {
  if (id != caller.userId) return Refuse("feedback goes into the sender's own document");
  if (kind != WriteKind::Patch) return Refuse("feedback is merged, never replaced or deleted");
  for (const auto& [key, value] : given) {
    // The number is what follows "txt": "txt12" gives "12". A bare "txt" fails for having no
    // digits, and "txt12345" for having more than four.
    std::string_view number = std::string_view(key).substr(key.starts_with("txt") ? 3 : 0);
    if (!key.starts_with("txt") || number.size() > 4 || !AllDigits(number)) {
      return Bad("feedback fields are \"txt\" followed by a number");
    }
    const std::string* text = value.AsText();
    if (!text) return Bad("feedback must be a text");
    size_t characters = 0;
    bool blank = true;
    for (unsigned char c : *text) {
      // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é" (C3 A9) is one
      // character.
      characters += (c & 0xC0) != 0x80 ? 1 : 0;
      blank = blank && (c == ' ' || c == '\t' || c == '\n' || c == '\r');
    }
    // An empty text skips the loop and is still blank, so it is refused here as well.
    if (blank) return Bad("feedback may not be empty");
    // The byte limit also bounds malformed text made of continuation bytes, which would count as
    // no characters.
    if (characters > kMaxFeedbackCharacters || text->size() > kMaxFeedbackBytes) {
      return Bad("feedback holds at most 200 characters");
    }
  }
  return Allow();
}

}  // namespace

bool AccessRules::KnownCollection(std::string_view collection) {
  return std::find(kCollections.begin(), kCollections.end(), collection) != kCollections.end();
}

// Takes 1 to 128 characters, and no slash or dot, so an id stays a single path segment.
bool AccessRules::ValidId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

AccessRules::ReadAccess AccessRules::Read(const Caller& caller, std::string_view collection,
                                          std::string_view id) {
  // This comes before the admin test, so even the admin cannot read an unknown collection.
  if (!KnownCollection(collection)) return ReadAccess::Denied;
  if (caller.admin) return ReadAccess::Full;
  if (collection == "users") return id == caller.userId ? ReadAccess::Full : ReadAccess::Profile;
  // Senders cannot read back even their own feedback.
  if (collection == "feedback") return ReadAccess::Denied;
  return ReadAccess::Full;  // gamesettings, leaderboards, onlineCounters
}

DataMap AccessRules::ProfileView(const DataMap& user) {
  DataMap view;
  for (std::string_view field : kProfileFields) {
    // Fields the player does not have are left out, not filled in.
    if (const DataValue* value = data::Find(user, field)) view.emplace(std::string(field), *value);
  }
  return view;
}

// For these two Puts, Write decides from the caller and the id alone. Other writes ask for the
// content.
bool AccessRules::NeedsContent(std::string_view collection, WriteKind kind) {
  return !(kind == WriteKind::Put && (collection == "users" || collection == "gamesettings"));
}

// Only these two collections have rules that compare a write with the stored document.
bool AccessRules::NeedsCurrent(std::string_view collection) {
  return collection == "leaderboards" || collection == "onlineCounters";
}

RuleVerdict AccessRules::Write(const Caller& caller, std::string_view collection,
                               std::string_view id, WriteKind kind,
                               const Precondition& precondition, const DataMap* current,
                               const DataMap& given, const DataMap& result, const BoardTerms* board,
                               bool* countsWriter) {
  // Cleared first, so each early return leaves it false; only the leaderboard check is handed the
  // pointer.
  if (countsWriter) *countsWriter = false;
  if (!KnownCollection(collection)) return Refuse("no such collection");
  // The admin skips the content rules below too, such as region codes and feedback length.
  if (caller.admin) return Allow();
  if (collection == "users") {
    return id == caller.userId ? Allow() : Refuse("only the owner writes a player's document");
  }
  if (collection == "gamesettings") return Refuse("the settings are changed by the operator");
  if (collection == "leaderboards") {
    if (kind != WriteKind::Put) return Refuse("a leaderboard is written whole, conditionally");
    if (!board) return Refuse("leaderboards are written through the documents' service");
    return LeaderboardRules::Check(caller, id, precondition, current, result, *board, countsWriter);
  }
  if (collection == "onlineCounters") {
    if (kind == WriteKind::Delete) return Refuse("the online counters are never deleted");
    return CheckOnlineCounters(id, kind, current, result);
  }
  if (collection == "feedback") return CheckFeedback(caller, id, kind, given);
  // Reached only if a name is added to kCollections without a branch here, and then the write is
  // refused.
  return Refuse("no such collection");
}
