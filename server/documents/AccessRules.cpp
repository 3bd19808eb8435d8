#include "server/documents/AccessRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace {

constexpr std::array<std::string_view, 5> kCollections = {"users", "gamesettings", "leaderboards",
                                                          "onlineCounters", "feedback"};
constexpr std::array<std::string_view, 13> kRegions = {"asia", "au", "cae", "eu", "in", "jp", "ru",
                                                       "rue",  "za", "sa",  "kr", "us", "usw"};
constexpr std::array<std::string_view, 6> kProfileFields = {"username", "trophy",       "ava",
                                                            "Stats",    "MatchHistory", "Badges"};
constexpr size_t kMaxUsernameBytes = 96;
constexpr size_t kMaxFeedbackBytes = 1000;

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
int64_t IntegerOf(const DataValue& value) {
  return std::get<int64_t>(value.raw());
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// The writer's own leaderboard entry must have the shape the board shows.
RuleVerdict CheckEntry(const DataValue& entry) {
  const DataMap* map = entry.AsMap();
  if (!map) return Bad("a leaderboard entry must be a map");
  for (const auto& [key, value] : *map) {
    if (key == "avatar" || key == "trophy" || key == "score") {
      if (!IsInteger(&value) || IntegerOf(value) < 0)
        return Bad(key + " must be a whole number from 0");
    } else if (key == "username") {
      const std::string* name = value.AsText();
      if (!name || name->size() > kMaxUsernameBytes) return Bad("username must be a short text");
    } else {
      return Bad("unknown field in a leaderboard entry: " + key);
    }
  }
  if (!IsInteger(data::Find(*map, "score"))) return Bad("a leaderboard entry needs a score");
  return Allow();
}

RuleVerdict CheckLeaderboard(const Caller& caller, std::string_view id,
                             const Precondition& precondition, const DataMap* current,
                             const DataMap& result) {
  if (id.size() != 6 || !AllDigits(id)) return Bad("a leaderboard id is a six-digit week key");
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

  DataMap empty;
  const DataMap* oldScoresFound = current ? data::FindMap(*current, "Scores") : nullptr;
  const DataMap& oldScores = oldScoresFound ? *oldScoresFound : empty;
  const DataMap& newScores = scoresValue ? *scoresValue->AsMap() : empty;
  int64_t oldCount = current ? data::Int64(*current, "playerCount") : 0;
  int64_t newCount = countValue ? IntegerOf(*countValue) : 0;
  if (newCount != oldCount && newCount != oldCount + 1) {
    return Refuse("playerCount may only rise by one");
  }
  if (newScores.size() > AccessRules::kBoardSize)
    return Refuse("the board holds at most 50 entries");

  for (const auto& [userId, entry] : newScores) {
    if (userId == caller.userId) {
      if (RuleVerdict verdict = CheckEntry(entry); !verdict.allowed()) return verdict;
      continue;
    }
    const DataValue* before = data::Find(oldScores, userId);
    if (!before || !(*before == entry)) return Refuse("a player may only change its own entry");
  }
  std::vector<std::string_view> removed;
  for (const auto& [userId, entry] : oldScores) {
    if (!newScores.count(userId)) removed.push_back(userId);
  }
  if (removed.empty()) return Allow();
  if (removed.size() > 1) return Refuse("at most one entry may leave the board");
  if (removed[0] == caller.userId || oldScores.size() < AccessRules::kBoardSize ||
      oldScores.count(caller.userId) || !newScores.count(caller.userId)) {
    return Refuse("an entry may leave only a full board, for the writer's new entry");
  }
  auto scoreOf = [](const DataValue& entry) {
    const DataMap* map = entry.AsMap();
    return map ? data::Int64(*map, "score") : 0;
  };
  int64_t lowest = INT64_MAX;
  for (const auto& [userId, entry] : oldScores) lowest = std::min(lowest, scoreOf(entry));
  if (scoreOf(*data::Find(oldScores, removed[0])) != lowest) {
    return Refuse("only the lowest entry may leave the board");
  }
  return Allow();
}

RuleVerdict CheckOnlineCounters(std::string_view id, WriteKind kind, const DataMap* current,
                                const DataMap& result) {
  if (id != "counters") return Refuse("the online counters live in onlineCounters/counters");
  if (kind == WriteKind::Put && current) {
    for (const auto& [key, value] : *current) {
      if (!result.count(key)) return Refuse("a write may not drop another region's count");
    }
  }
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
    std::string_view number = std::string_view(key).substr(key.starts_with("txt") ? 3 : 0);
    if (!key.starts_with("txt") || number.size() > 4 || !AllDigits(number)) {
      return Bad("feedback fields are \"txt\" followed by a number");
    }
    const std::string* text = value.AsText();
    if (!text || text->size() > kMaxFeedbackBytes) return Bad("feedback must be a short text");
  }
  return Allow();
}

}  // namespace

bool AccessRules::KnownCollection(std::string_view collection) {
  return std::find(kCollections.begin(), kCollections.end(), collection) != kCollections.end();
}

bool AccessRules::ValidId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

AccessRules::ReadAccess AccessRules::Read(const Caller& caller, std::string_view collection,
                                          std::string_view id) {
  if (!KnownCollection(collection)) return ReadAccess::Denied;
  if (caller.admin) return ReadAccess::Full;
  if (collection == "users") return id == caller.userId ? ReadAccess::Full : ReadAccess::Profile;
  if (collection == "feedback") return ReadAccess::Denied;
  return ReadAccess::Full;  // gamesettings, leaderboards, onlineCounters
}

DataMap AccessRules::ProfileView(const DataMap& user) {
  DataMap view;
  for (std::string_view field : kProfileFields) {
    if (const DataValue* value = data::Find(user, field)) view.emplace(std::string(field), *value);
  }
  return view;
}

bool AccessRules::NeedsContent(std::string_view collection, WriteKind kind) {
  return !(kind == WriteKind::Put && (collection == "users" || collection == "gamesettings"));
}

bool AccessRules::NeedsCurrent(std::string_view collection) {
  return collection == "leaderboards" || collection == "onlineCounters";
}

RuleVerdict AccessRules::Write(const Caller& caller, std::string_view collection,
                               std::string_view id, WriteKind kind,
                               const Precondition& precondition, const DataMap* current,
                               const DataMap& given, const DataMap& result) {
  if (!KnownCollection(collection)) return Refuse("no such collection");
  if (caller.admin) return Allow();
  if (collection == "users") {
    return id == caller.userId ? Allow() : Refuse("only the owner writes a player's document");
  }
  if (collection == "gamesettings") return Refuse("the settings are changed by the operator");
  if (collection == "leaderboards") {
    if (kind != WriteKind::Put) return Refuse("a leaderboard is written whole, conditionally");
    return CheckLeaderboard(caller, id, precondition, current, result);
  }
  if (collection == "onlineCounters") {
    if (kind == WriteKind::Delete) return Refuse("the online counters are never deleted");
    return CheckOnlineCounters(id, kind, current, result);
  }
  if (collection == "feedback") return CheckFeedback(caller, id, kind, given);
  return Refuse("no such collection");
}
