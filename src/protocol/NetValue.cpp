/*
 * Turns a network value into log text that shows its type: a byte 5 becomes 5b, an integer 5 and a
 * float 5f.
 */
#include "protocol/NetValue.h"

#include <cstdio>

std::string NetValueText(const NetValue& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(uint8_t v) const { return std::to_string(v) + "b"; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%gf", static_cast<double>(v));
      return buffer;
    }
    std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
    // Each coordinate goes through the float form, so the point (1, 2.5) reads (1f, 2.5f).
    std::string operator()(Vec2 v) const {
      return "(" + operator()(v.x) + ", " + operator()(v.y) + ")";
    }
  };
  return std::visit(Visitor{}, value);
}
