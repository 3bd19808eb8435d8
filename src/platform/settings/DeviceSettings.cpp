/*
 * Looks up integers by text key in an ordered map and calls the virtual Save after a change, so a
 * derived store decides how values persist.
 */
#include "platform/settings/DeviceSettings.h"

int DeviceSettings::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void DeviceSettings::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // An equal value returns before Save, so setting it again costs no write; a new key is saved
  // even when its value is 0.
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = value;
  Save();
}

bool DeviceSettings::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void DeviceSettings::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

void DeviceSettings::DeleteAll() {
  values_.clear();
  Save();
}
