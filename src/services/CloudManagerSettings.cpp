// The game-wide settings document: fetched once per sign-in, read by key, and the version check.
#include "services/CloudManager.h"

DataValue CloudManager::ReadSettings(std::string_view key) const {
  const DataValue* value = data::Find(settings, key);
  return value ? *value : DataValue();
}
