/*
 * Keeps the player's lifetime counters by reading the "Stats" map out of the cloud manager's
 * player data, changing one entry and writing the whole map back. Each change is first compared
 * with the avatar requirements, so unlocks are announced from the old and the new amount. Without
 * a cloud manager, changes are dropped and the player's own counters read as 0. The two device
 * settings functions work on a separate store, and the defaults belong after the version check,
 * which may empty it.
 */
#include "services/DataManager.h"

#include "game/UtilitiesManager.h"

#include "common/Log.h"
#include "platform/settings/DeviceSettings.h"
#include "services/AvatarRequirements.h"
#include "services/CloudManager.h"

DataManager* DataManager::instance = nullptr;

DataManager::DataManager(const HallTable* halls, const AvatarRequirements* avatars)
    : halls_(halls), avatars_(avatars) {
  instance = this;
}

DataManager::~DataManager() {
  if (instance == this) instance = nullptr;
}

void DataManager::SetStats(std::string_view key, int32_t amount, bool add) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  DataMap stats = data::MapOrEmpty(cloud->yourData, statsKey);
  int64_t oldValue = 0;
  // A missing counter starts from 0, but one whose content is not a number stops the change, so
  // the stored value is kept as it is.
  if (const DataValue* stored = data::Find(stats, key)) {
    std::optional<int64_t> parsed = stored->ParseInt64();
    if (!parsed) {
      Log::Error("Statistic " + std::string(key) + " holds \"" + stored->ToText() +
                 "\", not a number; left unchanged");
      return;
    }
    oldValue = *parsed;
  }
  CheckForNewAvatars(key, oldValue, amount, add);
  // The sum is made in 64 bits because oldValue is, so a counter can grow past the 32-bit range.
  const int64_t newValue = add ? oldValue + amount : static_cast<int64_t>(amount);
  stats.insert_or_assign(std::string(key), DataValue(static_cast<long long>(newValue)));
  cloud->Write(statsKey, DataValue(std::move(stats)));
}

int64_t DataManager::GetStat(const DataValue* map, std::string_view key) const {
  if (map) return UtilitiesManager::GetProgress(key, map);
  CloudManager* cloud = CloudManager::instance;
  const DataMap* stats = cloud ? data::FindMap(cloud->yourData, statsKey) : nullptr;
  if (!stats) return 0;
  // GetProgress takes a DataValue, so the map is wrapped in a local one that lives until the call
  // returns.
  const DataValue stored(*stats);
  return UtilitiesManager::GetProgress(key, &stored);
}

void DataManager::CheckForNewAvatars(std::string_view key, int64_t oldValue, int64_t amount,
                                     bool add) {
  if (!avatars_) return;
  const int count = avatars_->AvatarCount();
  for (int i = 0; i < count; ++i) {
    const AvatarRequirements::Requirement requirement = avatars_->AvatarRequirementOf(i);
    if (requirement.key != key) continue;
    const int64_t required = requirement.amount;
    // Only the step over the requirement counts. With 100 required, adding 5 to 97 unlocks the
    // avatar, while adding 5 to 102 announces nothing again.
    const bool crossed = add ? (oldValue < required && oldValue + amount >= required)
                             : (amount >= required && oldValue < required);
    if (crossed) avatarUnlocked.Emit(i);
  }
}

int64_t DataManager::Stat(std::string_view key) const {
  // The court names the streak in its own words; the statistics keep their own key.
  if (key == kCurrentWinStreak) return GetStat(nullptr, statsCurrentWinStreakKey);
  return GetStat(nullptr, key);
}

void DataManager::ClearOutdatedDeviceSettings(DeviceSettings& settings) {
  const bool known = settings.HasKey(lastVersionPref);
  const int version = settings.GetInt(lastVersionPref, 0);
  if (known && version >= kDeviceSettingsVersion) return;
  // A store without a version is emptied like one from before 62; a store at 62 keeps its contents
  // and only has its number raised.
  if (!known || version < kOldestKeptDeviceSettingsVersion) settings.DeleteAll();
  settings.SetInt(lastVersionPref, kDeviceSettingsVersion);
}

void DataManager::ApplyDeviceSettingDefaults(DeviceSettings& settings) {
  if (!settings.HasKey(audioOnPref)) settings.SetInt(audioOnPref, 1);
  if (!settings.HasKey(musicOnPref)) settings.SetInt(musicOnPref, 1);
  if (!settings.HasKey(batterySaverPref)) settings.SetInt(batterySaverPref, 0);
}
