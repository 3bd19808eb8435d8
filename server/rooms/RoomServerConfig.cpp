/*
 * Turns the text of the region setting into a list of listen entries, written as comma-separated
 * items of the form region, region:port or region:portxcount. The first bad item ends the parsing
 * with no list at all and, if the caller passed error, a message naming the problem.
 */
#include "server/rooms/RoomServerConfig.h"

#include <charconv>
#include <set>

#include "protocol/RoomRegions.h"

namespace {

// The whole text must be a number: "70a", a leading space and a value too large for T all fail,
// where a laxer parser would take a part.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<std::vector<RoomRegionListen>> RoomServerConfig::ParseRegions(const std::string& text,
                                                                            std::string* error) {
  std::vector<RoomRegionListen> out;
  std::set<std::string> seen;
  size_t start = 0;
  // With <=, a trailing comma still yields a last, empty item, which goes through the region
  // check; size + 1 ends the loop.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    size_t colon = item.find(':');
    RoomRegionListen listen;
    // Without a colon this takes the whole item, and port and listener count keep their defaults.
    listen.region = item.substr(0, colon);
    if (!RoomRegions::IsKnown(listen.region)) {
      if (error) *error = "unknown region '" + listen.region + "'";
      return std::nullopt;
    }
    if (!seen.insert(listen.region).second) {
      if (error) *error = "region " + listen.region + " given twice";
      return std::nullopt;
    }
    if (colon != std::string::npos) {
      std::string port = item.substr(colon + 1);
      size_t times = port.find('x');
      if (times != std::string::npos) {
        if (!ParseNumber(port.substr(times + 1), listen.listeners) || listen.listeners < 1 ||
            listen.listeners > 16) {
          if (error) *error = "bad listener count in '" + item + "'";
          return std::nullopt;
        }
        // "7000x3" gives 3 listeners first, then is cut to "7000" for the port check below.
        port = port.substr(0, times);
      }
      if (!ParseNumber(port, listen.port)) {
        if (error) *error = "bad port in '" + item + "'";
        return std::nullopt;
      }
    }
    out.push_back(listen);
  }
  if (out.empty() && error) *error = "no regions";
  if (out.empty()) return std::nullopt;
  return out;
}
