#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/StoreProduct.h"

// The store's authored product list (assets/catalogue/store.json).
class StoreCatalogue {
 public:
  // Reads a product file; false (with the reason in error) when it cannot be read.
  bool LoadFile(const std::string& path, std::string* error);
  // The shipped product list; empty (logged) when the file is missing.
  static StoreCatalogue FromAssets();
  // The first product with that id, or nullptr.
  const StoreProduct* Find(std::string_view id) const;

  std::vector<StoreProduct> products;
};
