// The game-wide settings document: fetched once per sign-in (never from the local cache), read
// by key, the version check against the newest published version, and the weekly date key.
#include <cmath>

#include "common/Log.h"
#include "common/Ticks.h"
#include "platform/ports/CloudDatabase.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
// A switch setting matches only the exact text.
bool SwitchIs(const DataValue& value, std::string_view text) {
  return !value.IsNull() && value.ToText() == text;
}
}  // namespace

DataValue CloudManager::ReadSettings(std::string_view key) const {
  const DataValue* value = data::Find(settings, key);
  return value ? *value : DataValue();
}

double CloudManager::RemoteSettingNumber(std::string_view key, double fallback) const {
  if (!foundSettings) return fallback;
  const DataValue value = ReadSettings(key);
  return value.ParseDouble().value_or(fallback);
}

void CloudManager::LoadGameSettings() {
  Log::Info("Login state: SETTINGS");
  settings.clear();
  foundSettings = false;
  if (!db) {
    OnLoadedSettings();
    CheckForUpdates(true);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  db->Get(
      std::string(kSettingsCollection), std::string(kSettingsDocument),
      [this, alive](const DocumentResult& r) {
        if (auto a = alive.lock(); !a || !*a) return;
        if (r.ok && r.exists) {
          settings = r.fields;
          foundSettings = true;
        } else {
          Log::Warning("Remote settings not found: " +
                       (r.ok ? std::string("no settings document") : r.error));
        }
        OnLoadedSettings();
        CheckForUpdates(true);
      },
      CloudDatabase::Source::Server);
}

void CloudManager::RetryLoadGameSettings() {
  if (foundSettings || retryingSettings || !db) return;
  settingsRetrying.Emit(true);
  retryingSettings = true;
  std::weak_ptr<bool> alive = alive_;
  db->Get(
      std::string(kSettingsCollection), std::string(kSettingsDocument),
      [this, alive](const DocumentResult& r) {
        if (auto a = alive.lock(); !a || !*a) return;
        settingsRetrying.Emit(false);
        retryingSettings = false;
        if (r.ok && r.exists) {
          settings = r.fields;
          foundSettings = true;
        }
        OnLoadedSettings();
        CheckForUpdates(false);
      },
      CloudDatabase::Source::Server);
}

void CloudManager::OnLoadedSettings() {
  settingsLoaded.Emit(foundSettings);
  if (!foundSettings) return;
  // The leaderboard screens' prize texts come with the leaderboards.
  if (DataManager* data = DataManager::instance) {
    const DataValue fees = ReadSettings("entryFees");
    data->SetEntryFees(fees.AsList() ? *fees.AsList() : DataList());
  }
}

void CloudManager::CheckForUpdates(bool continueLogin) {
  Log::Info("*** CHECK FOR UPDATES");
  if (foundSettings && SwitchIs(ReadSettings("updateCheck"), "on")) {
    const DataValue newest = ReadSettings("versionAndroid");
    if (newest.ReadInt32() > kAppVersion) {
      newVersionScreenShown = true;
      newVersionDebugText = "C:" + std::to_string(kAppVersion) + "/N:" + newest.ToText() + "/25:";
      Log::Info("A newer version of the game is out: " + newest.ToText());
      return;
    }
  }
  if (continueLogin) {
    // Leaving the login screen for the menu comes with the sign-in screens.
    ++enteredFromLoginScreen;
  }
}

void CloudManager::NewUpdateAvailableClick() {
  // The store page is opened by the device services once they are in the game.
  Log::Info("New version: the store page is opened by the device services");
}

std::string CloudManager::GetServerDateKey(bool current) const {
  // The week is the server's: without its time there is none.
  if (!db || !db->ServerTimeKnown()) return {};
  int64_t ticks = GetServerTime();
  if (ticks == 0) return {};
  if (!current) ticks -= 7 * Ticks::kPerDay;
  return DateKeyOf(ticks);
}

std::string CloudManager::DateKeyOf(int64_t ticks) {
  const CivilTime t = Ticks::ToCivil(ticks);
  const int64_t yearStart = Ticks::FromCivil(CivilTime{t.year, 1, 1, 0, 0, 0, 0});
  const int dayOfYear = static_cast<int>((ticks - yearStart) / Ticks::kPerDay) + 1;
  int week = static_cast<int>(std::nearbyint(static_cast<float>(dayOfYear) / 7.0f));
  if (week < 0) week = 0;
  return std::to_string(t.year) + (week <= 9 ? "0" : "") + std::to_string(week);
}
