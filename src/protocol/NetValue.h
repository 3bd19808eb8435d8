#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "common/Vec2.h"

// One argument of a remote call or one room property, with its explicit wire type: a boolean,
// a byte, a 32-bit integer, a 32-bit float, a text or a 2D point of 32-bit floats.
using NetValue = std::variant<bool, uint8_t, int32_t, float, std::string, Vec2>;
// The arguments of a remote call, in order.
using NetArgs = std::vector<NetValue>;
// Custom room properties by name (ordered, so equal maps encode alike).
using NetProps = std::map<std::string, NetValue>;

// A short readable form of a value for log lines.
std::string NetValueText(const NetValue& value);

// The arguments as the listed types, or nothing when their count or any type differs. A remote
// call handler reads its arguments with this, so a call of the wrong shape does nothing:
//   if (auto a = UnpackArgs<Vec2, int32_t>(args)) Move(std::get<0>(*a), std::get<1>(*a));
namespace netvalue_detail {
template <typename... T, size_t... I>
std::optional<std::tuple<T...>> Unpack(const NetArgs& args, std::index_sequence<I...>) {
  if (args.size() != sizeof...(T)) return std::nullopt;
  if (!(std::holds_alternative<T>(args[I]) && ...)) return std::nullopt;
  return std::tuple<T...>{std::get<T>(args[I])...};
}
}  // namespace netvalue_detail

template <typename... T>
std::optional<std::tuple<T...>> UnpackArgs(const NetArgs& args) {
  return netvalue_detail::Unpack<T...>(args, std::index_sequence_for<T...>{});
}
