#pragma once

#include <string>
#include <vector>

// The region codes of the room service ("eu", "us", ...), each served by its own listener.
namespace RoomRegions {
// Every region code the service knows.
const std::vector<std::string>& Codes();
// True for one of those codes (exact, lower case).
bool IsKnown(const std::string& code);
}  // namespace RoomRegions
