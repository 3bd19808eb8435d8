/*
 * Keeps the region codes in one function-local static list, built on the first call, and answers
 * membership by an exact, case-sensitive linear search.
 */
#include "protocol/RoomRegions.h"

#include <algorithm>

namespace RoomRegions {

const std::vector<std::string>& Codes() {
  static const std::vector<std::string> codes = {"asia", "au", "cae", "eu", "in", "jp", "ru",
                                                 "rue",  "za", "sa",  "kr", "us", "usw"};
  return codes;
}

bool IsKnown(const std::string& code) {
  const std::vector<std::string>& codes = Codes();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace RoomRegions
