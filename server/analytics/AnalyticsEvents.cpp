/*
 * Validates analytics events against a fixed vocabulary. Check tests the fields, then the name,
 * then the parameter by the rules of that name, then the value, and returns the first reason for
 * refusal or an empty string when the event is accepted.
 */
#include "server/analytics/AnalyticsEvents.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// A name added here also needs a branch in ParamFits, or it falls through to the product rule at
// its end.
constexpr std::array<std::string_view, 6> kNames = {"Games",       "Bots", "Specials",
                                                    "RandomStats", "Ads",  "ProductCredits"};

bool OneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), text) != words.end();
}

bool AllOf(std::string_view text, bool (*allowed)(char)) {
  // all_of is true for an empty range, so emptiness is refused separately.
  return !text.empty() && std::all_of(text.begin(), text.end(), allowed);
}

bool ProductChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}
bool MoveChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '\'';
}
bool Digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// True when param fits the event name.
bool ParamFits(std::string_view name, std::string_view param) {
  if (name == "Games") {
    if (OneOf(param, {"total games", "private games", "public games"})) return true;
    std::string_view hall = param.substr(0, 5);
    // substr throws when the start lies past the end, hence the size test. "Hall 7" and "Hall 12"
    // fit; "Hall " and "Hall 123" do not.
    std::string_view number = param.size() > 5 ? param.substr(5) : std::string_view();
    return hall == "Hall " && number.size() <= 2 && AllOf(number, Digit);
  }
  if (name == "Bots")
    return OneOf(param, {"bot games", "bot wins", "bot games low", "bot wins low"});
  if (name == "RandomStats") return param == "total shots";
  if (name == "Specials") {
    for (std::string_view suffix : {std::string_view(" games"), std::string_view(" wins")}) {
      // The strict size test demands a name before the suffix: "Hook Shot wins" leaves "Hook
      // Shot", while " wins" alone is refused.
      if (param.size() > suffix.size() && param.ends_with(suffix)) {
        return AllOf(param.substr(0, param.size() - suffix.size()), MoveChar);
      }
    }
    return false;
  }
  return AllOf(param, ProductChar);  // ProductCredits, Ads
}

}  // namespace

bool AnalyticsEvents::KnownName(std::string_view name) {
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::string AnalyticsEvents::Check(const DataValue& event) {
  const DataMap* fields = event.AsMap();
  if (!fields) return "an event is an object";
  for (const auto& [key, value] : *fields) {
    if (key != "name" && key != "param" && key != "value") return "unknown event field " + key;
  }
  const std::string* name =
      data::Find(*fields, "name") ? data::Find(*fields, "name")->AsText() : nullptr;
  const std::string* param =
      data::Find(*fields, "param") ? data::Find(*fields, "param")->AsText() : nullptr;
  const DataValue* value = data::Find(*fields, "value");
  if (!name || !KnownName(*name)) return "unknown event name";
  if (!param || param->size() > kMaxParamBytes || !ParamFits(*name, *param)) {
    return "not a parameter of " + *name;
  }
  if (!value || value->kind() != DataValue::Kind::Integer) return "an event's value is a number";
  // std::get throws on another type, so the kind is checked first.
  int64_t number = std::get<int64_t>(value->raw());
  // RandomStats carries a count from 0 to kMaxShots; the other names count one occurrence per
  // event, so their value must be exactly 1.
  if (*name == "RandomStats" ? number < 0 || number > kMaxShots : number != 1) {
    return "a value out of range for " + *name;
  }
  return "";
}
