/*
 * Turns the store's JSON file into StoreProduct records and looks them up by id. LoadFile parses
 * the file, then passes each object in its "products" list to ReadProduct, which reads field by
 * field through small helpers. Lookups hand out pointers into the products vector, so loading
 * again or changing that vector makes earlier results unusable.
 */
#include "economy/StoreCatalogue.h"

#include "common/DataJson.h"
#include "common/Log.h"
#include "game/CurveLibrary.h"

namespace {
// A missing key or a value that is not a boolean reads as false.
bool Flag(const DataMap& map, std::string_view key) {
  const DataValue* value = data::Find(map, key);
  return value && value->AsBool().value_or(false);
}

float Number(const DataValue& value) {
  return static_cast<float>(value.ReadDouble());
}

// A colour written "#RRGGBBAA"; absent means transparent (not set).
Color OptionalColor(const DataMap& map, std::string_view key) {
  // Alpha 0 is the mark for "not set": the store screen takes a product's colour only when its
  // alpha is above 0.
  const std::string hex = data::Text(map, key);
  return hex.empty() ? Color::FromBytes(0, 0, 0, 0) : Color::FromHex(hex);
}

StoreProduct ReadProduct(const DataMap& p) {
  StoreProduct product;
  product.id = data::Text(p, "id");
  product.name = data::Text(p, "name");
  product.singleItem = Flag(p, "singleItem");
  product.multipleItems = Flag(p, "multipleItems");
  product.chatPack = Flag(p, "chatPack");
  product.displayName = Flag(p, "displayName");
  product.description = data::Text(p, "description");
  product.displayDesc = Flag(p, "displayDesc");
  product.productSprite = data::Text(p, "productSprite");
  // The limit is a width and height pair; a list of any other length is ignored and the product
  // keeps its default.
  if (const DataList* limit = data::FindList(p, "customSizeLimit"); limit && limit->size() == 2)
    product.customSizeLimit = {Number((*limit)[0]), Number((*limit)[1])};
  product.slotSprite = data::Text(p, "slotSprite");
  product.slotColor = OptionalColor(p, "slotColor");
  product.customAmountColor = OptionalColor(p, "customAmountColor");
  // The number is cast without a range check; one that matches no purchase type ends in the error
  // at the bottom of StoreManager::BuyProduct.
  product.purchaseType = static_cast<PurchaseType>(data::Int32(p, "purchaseType"));
  product.purchaseCost = data::Int32(p, "purchaseCost");
  product.savingsPercentage = data::Int32(p, "savingsPercentage");
  product.timesValue = data::Int32(p, "timesValue");
  product.attachedTimerType = data::Text(p, "attachedTimerType");
  product.oneTimePurchase = Flag(p, "oneTimePurchase");
  product.showNotiBallAmount = Flag(p, "showNotiBallAmount");
  if (const DataList* items = data::FindList(p, "items")) {
    for (const DataValue& entry : *items) {
      const DataMap* item = entry.AsMap();
      // Entries that are not objects are skipped, so the items that follow move up a place.
      if (!item) continue;
      product.items.push_back({data::Text(*item, "itemType"), data::Int32(*item, "itemAmount"),
                               data::Text(*item, "productSprite")});
    }
  }
  return product;
}
}  // namespace

bool StoreCatalogue::LoadFile(const std::string& path, std::string* error) {
  std::optional<DataMap> file = datajson::ReadObjectFile(path, error);
  if (!file) return false;
  // Cleared only after a successful read, so a failed load keeps the old list. A readable file
  // without "products" leaves the list empty and still returns true.
  products.clear();
  if (const DataList* list = data::FindList(*file, "products")) {
    for (const DataValue& entry : *list)
      if (const DataMap* p = entry.AsMap()) products.push_back(ReadProduct(*p));
  }
  return true;
}

StoreCatalogue StoreCatalogue::FromAssets() {
  StoreCatalogue catalogue;
  std::string error;
  const std::string path = CurveLibrary::AssetsFolder() + "/catalogue/store.json";
  if (!catalogue.LoadFile(path, &error)) Log::Error("Store products not read: " + error);
  return catalogue;
}

const StoreProduct* StoreCatalogue::Find(std::string_view id) const {
  // A linear search in file order, so of two products with the same id the later one is never
  // found.
  for (const StoreProduct& product : products)
    if (product.id == id) return &product;
  return nullptr;
}
