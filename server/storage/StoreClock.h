#pragma once

#include <chrono>
#include <cstdint>

// The lowest version a write may get: the current time in microseconds since 1970.
inline int64_t StoreVersionFloor() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
