#pragma once

#include <cstdint>
#include <string>

// One quick message of the catalogue: its text and the chat pack that holds it.
struct ChatRecord {
  std::string message;
  int32_t packNumber = 0;
};
