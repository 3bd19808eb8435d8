/*
 * Finds headers by walking the list in order and ignoring ASCII letter case, so a repeated header
 * gives its earliest value.
 */
#include "server/http/HttpRequest.h"

namespace {
// Header returns a reference, so a missing header needs an empty string that outlives the call.
const std::string kNothing;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool SameHeaderName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool HttpRequest::HasHeader(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameHeaderName(key, name)) return true;
  }
  return false;
}

const std::string& HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameHeaderName(key, name)) return value;
  }
  return kNothing;
}
