#pragma once

#include <cstdint>

// How a store product is paid for.
enum class PurchaseType : int32_t {
  FREE = 0,
  Ad = 2,
  Currency = 3,         // coins
  SpecialCurrency = 4,  // cash
};
