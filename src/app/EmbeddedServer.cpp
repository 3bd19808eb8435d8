/*
 * Runs the backend in the game's own process over a SQLite file below the data folder. Start
 * examines the database file, configures and starts the app with its modules, and then writes
 * through the app's store: first the rows rescued from a damaged file, then the shipped settings.
 * That order matters, because a later write to the same document wins. The object owns the app and
 * stops it on destruction.
 */
#include "app/EmbeddedServer.h"

#include "app/EmbeddedDatabaseRescue.h"

#include "common/DataJson.h"
#include "common/Log.h"
#include "server/accounts/AccountsModule.h"
#include "server/analytics/AnalyticsModule.h"
#include "server/app/ServerApp.h"
#include "server/documents/DocumentsModule.h"
#include "server/storage/DocumentStore.h"

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const std::filesystem::path& dataFolder,
                                                      const DataMap& defaultSettings,
                                                      std::vector<std::string>* notices) {
  // The player's data: readable by the player only.
  std::error_code ec;
  std::filesystem::create_directories(dataFolder / "server", ec);
  // Replacing the permissions, rather than adding to them, also drops group and other access that
  // an existing folder had.
  std::filesystem::permissions(dataFolder / "server", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  ServerConfig config;
  config.Set("host", "127.0.0.1");
  // Port 0 lets the system pick a free port, so url() has to ask the app which one it got.
  config.Set("port", "0");
  config.Set("data-dir", (dataFolder / "server").string());
  const std::filesystem::path database = dataFolder / "server" / "tabletide.sqlite";
  config.Set("database", database.string());
  EmbeddedDatabaseRescue::Outcome rescue = EmbeddedDatabaseRescue::Check(database);
  config.Set("threads", "8");
  config.Set("modules", "accounts,documents,analytics");
  // The constructor is private, which std::make_unique cannot call, hence the plain new.
  std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer());
  embedded->app_ = std::make_unique<ServerApp>(config);
  embedded->app_->AddModule(std::make_unique<AccountsModule>());
  embedded->app_->AddModule(std::make_unique<DocumentsModule>());
  embedded->app_->AddModule(std::make_unique<AnalyticsModule>());
  if (!embedded->app_->Start()) {
    Log::Error("cloud: the embedded server did not start");
    return nullptr;
  }
  if (rescue.damaged) {
    // What could be read goes back in; the versions start afresh.
    int restored = 0;
    for (const EmbeddedDatabaseRescue::Row& row : rescue.rows) {
      // A row that cannot be stored is skipped and the rest go on, so with 10 rows and 2 refused,
      // both the log and the player's notice say 8.
      if (embedded->app_->store()
              ->Put(row.collection, row.id, row.body, WriteCondition::Always())
              .ok())
        ++restored;
    }
    Log::Warning("cloud: " + std::to_string(restored) + " documents restored from the damaged " +
                 "database");
    if (notices) {
      notices->push_back(
          "The progress saved on this device was damaged. The damaged copy was kept aside" +
          std::string(
              rescue.keptAside.empty() ? "" : " (" + rescue.keptAside.filename().string() + ")") +
          " and " + std::to_string(restored) + " saved records could still be read back.");
    }
  }
  // Nobody publishes settings to the game's own backend: it always plays with the settings this
  // build ships, so a data folder of an older build does not keep stale ones.
  if (!defaultSettings.empty()) {
    // Coming after the rescue, this also overwrites a settings document that was among the rescued
    // rows.
    StoreWrite seeded = embedded->app_->store()->Put(
        "gamesettings", "settings", datajson::ToText(defaultSettings), WriteCondition::Always());
    if (seeded.ok()) Log::Info("cloud: the embedded server plays with the game's remote settings");
  }
  return embedded;
}

EmbeddedServer::~EmbeddedServer() {
  // app_ is still null if constructing the ServerApp threw inside Start.
  if (app_) app_->Stop();
}

std::string EmbeddedServer::url() const {
  return "http://127.0.0.1:" + std::to_string(app_->port());
}
