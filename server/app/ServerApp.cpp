/*
 * Builds the server process from its configuration and takes it down again. Start validates the
 * options, opens the store, creates the HTTP service and the accounts on top of it, lets the
 * wanted modules register themselves, and only then binds and listens. Modules reach the shared
 * parts through one ServerContext, which must live as long as they do. Stop undoes the running
 * part in reverse, and also cleans up when a module or the bind fails. Modules have to be added
 * before Start or Help is called to be included.
 */
#include "server/app/ServerApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/Log.h"
#include "server/accounts/AccountService.h"
#include "server/accounts/PlatformAccounts.h"
#include "server/accounts/Secrets.h"
#include "server/app/OperatorToken.h"
#include "server/http/HttpService.h"
#include "server/storage/StoreFactory.h"

namespace {

// Measured in bytes after trailing white space is gone. The error text in Start repeats the
// number, so change both together.
constexpr size_t kMinOperatorTokenBytes = 24;

// Help prints this table and Start uses its keys to recognise options. The defaults here are only
// text for Help: Start passes its own to config_, so "8080" here and 8080 there must be kept
// equal.
const std::vector<ServerOption>& CommonOptions() {
  static const std::vector<ServerOption> options = {
      {"config", "", "a file of \"key = value\" lines with any of these options"},
      {"host", "127.0.0.1", "address to listen on (0.0.0.0 for every interface)"},
      {"port", "8080", "HTTP port (0 picks a free one)"},
      {"port-file", "", "file to write the bound port into once listening"},
      {"admin-token-file", "",
       "file holding the operator's admin token (or set TABLETIDE_ADMIN_TOKEN); none: no admin"},
      {"data-dir", "$XDG_DATA_HOME/tabletide-server", "folder for the SQLite database"},
      {"database", "",
       "SQLite file, or a postgresql:// address (default: DATA-DIR/tabletide.sqlite)"},
      {"sqlite-sync", "normal",
       "normal (survives a crash of the server) or full (also power loss)"},
      {"pg-connections", "8", "PostgreSQL connections kept open"},
      {"modules", "", "comma-separated modules to run (default: all)"},
      {"threads", "8",
       "HTTP connection loops: each holds its share of the connections and runs their handlers"},
      {"slow-threads", "4", "threads that run the slow HTTP handlers (password hashes)"},
      {"keep-alive", "5", "seconds an idle keep-alive connection stays open"},
      {"head-timeout", "10", "seconds a whole request head may take to arrive"},
      {"body-timeout", "30", "seconds a whole request body, or the taking of an answer, may take"},
      {"max-connections", "20000",
       "HTTP connections held at once (kept within the open-file limit)"},
      {"address-connections", "256", "HTTP connections one remote address may hold at once"},
      {"max-body", "1048576", "largest request body and document, in bytes (413 above)"},
      {"token-rate", "50", "requests a second per player token (0: no limit)"},
      {"token-burst", "200", "requests a player token may make at once"},
      {"address-rate", "200", "requests a second per remote address (0: no limit)"},
      {"address-burst", "400", "requests an address may make at once"},
      {"token-lifetime", "7776000",
       "seconds a sign-in (a game token or a platform session) lasts unused; each use renews it"},
      {"log-requests", "false", "log one line per request"},
  };
  return options;
}

// Empty pieces are dropped and repeats merge, so "a,,b,a" gives a and b. Spaces are kept: "a, b"
// yields " b", which Start then refuses as an unknown module.
std::set<std::string> SplitNames(const std::string& text) {
  std::set<std::string> names;
  std::stringstream in(text);
  std::string name;
  while (std::getline(in, name, ',')) {
    if (!name.empty()) names.insert(name);
  }
  return names;
}

}  // namespace

ServerApp::ServerApp(ServerConfig config) : config_(std::move(config)) {}

// Stopping here covers an owner that never called Stop, while the modules and the HTTP service
// still exist.
ServerApp::~ServerApp() {
  Stop();
}

// The app owns the module from here on; started_ holds plain pointers into this list, so entries
// must not be removed while the server runs.
void ServerApp::AddModule(std::unique_ptr<ServerModule> module) {
  modules_.push_back(std::move(module));
}

// Gives 0 until Start has created the HTTP service.
int ServerApp::port() const {
  return http_ ? http_->port() : 0;
}

// Lists every added module, including those that --modules would leave out, and works without
// Start.
std::string ServerApp::Help() const {
  std::string text =
      "usage: tabletide-server [--option value | --option=value]...\n"
      "       tabletide-server settings get|set FILE [--server URL]\n"
      "       tabletide-server accounts revoke-tokens USER-ID [--server URL]\n"
      "  The admin token comes from --admin-token-file or TABLETIDE_ADMIN_TOKEN.\n"
      "  Stops cleanly on SIGTERM or SIGINT.\n\nOptions:\n";
  auto add = [&text](const ServerOption& option) {
    text += "  --" + option.key;
    if (!option.fallback.empty()) text += " (default " + option.fallback + ")";
    text += "\n      " + option.help + "\n";
  };
  for (const ServerOption& option : CommonOptions()) add(option);
  for (const auto& module : modules_) {
    text += "\nModule " + module->Name() + ":\n";
    for (const ServerOption& option : module->Options()) add(option);
  }
  return text;
}

// The steps depend on each other, so keep their order. Failures before the first module starts
// simply return, as nothing is running yet; later ones call Stop first.
bool ServerApp::Start() {
  if (!secrets::Init()) {
    Log::Error("server: cannot start libsodium");
    return false;
  }
  std::filesystem::path dataDir = config_.Get("data-dir");
  // Without --data-dir the folder comes from XDG_DATA_HOME, then HOME, then a folder relative to
  // the working directory. A variable that is set but empty counts as unset, otherwise the path
  // would lose its base.
  if (dataDir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    dataDir = xdg && *xdg     ? std::filesystem::path(xdg) / "tabletide-server"
              : home && *home ? std::filesystem::path(home) / ".local/share/tabletide-server"
                              : std::filesystem::path("tabletide-server-data");
  }
  // A misspelt option would otherwise be ignored without a word.
  for (const std::string& key : config_.keys()) {
    // The operator's commands use the same configuration, so their "server" key is accepted though
    // the table does not list it.
    bool known = key == "help" || key == "server";
    for (const ServerOption& option : CommonOptions()) known = known || option.key == key;
    for (const auto& module : modules_) {
      for (const ServerOption& option : module->Options()) known = known || option.key == key;
    }
    if (!known) Log::Warning("server: unknown option --" + key + " is ignored");
  }
  std::string database = config_.Get("database");
  bool postgres = database.starts_with("postgresql://") || database.starts_with("postgres://");
  // Only SQLite needs the data folder. A file named with --database is used as given, and the
  // default file name is filled in only when the option is empty.
  if (database.empty() || !postgres) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
      Log::Error("server: cannot make the data folder " + dataDir.string() + ": " + ec.message());
      return false;
    }
    if (database.empty()) database = (dataDir / "tabletide.sqlite").string();
  }
  HttpOptions http;
  http.host = config_.Get("host", "127.0.0.1");
  auto port = config_.GetInt("port", 8080);
  auto threads = config_.GetInt("threads", 8);
  auto slowThreads = config_.GetInt("slow-threads", 4);
  auto keepAlive = config_.GetInt("keep-alive", 5);
  auto headTimeout = config_.GetInt("head-timeout", 10);
  auto bodyTimeout = config_.GetInt("body-timeout", 30);
  auto maxConnections = config_.GetInt("max-connections", 20'000);
  auto addressConnections = config_.GetInt("address-connections", 256);
  auto maxBody = config_.GetInt("max-body", 1 << 20);
  auto tokenRate = config_.GetInt("token-rate", 50),
       tokenBurst = config_.GetInt("token-burst", 200);
  auto addressRate = config_.GetInt("address-rate", 200);
  auto addressBurst = config_.GetInt("address-burst", 400);
  auto lifetime = config_.GetInt("code-lifetime", 120);
  auto tokenLifetime = config_.GetInt("token-lifetime", AccountService::kDefaultTokenLifetime);
  // The upper bound keeps the casts to int below in range, as 1000000000 is under the 2147483647 a
  // 32-bit int holds.
  auto positive = [](const std::optional<int64_t>& value) {
    return value && *value > 0 && *value <= 1'000'000'000;
  };
  // Each value is tested for presence before it is dereferenced, so the order within the condition
  // matters. Port 0 is allowed and asks for a free port. The rates need only be whole numbers
  // here, which lets 0 through as "no limit".
  if (!port || *port < 0 || *port > 65535 || !positive(threads) || *threads > 1024 ||
      !positive(slowThreads) || *slowThreads > 1024 || !positive(keepAlive) ||
      !positive(headTimeout) || !positive(bodyTimeout) || !positive(maxConnections) ||
      !positive(addressConnections) || !positive(maxBody) || !tokenRate || !tokenBurst ||
      !addressRate || !addressBurst || !lifetime || !positive(tokenLifetime)) {
    Log::Error(
        "server: port, threads and slow-threads (up to 1024), keep-alive, the timeouts, the "
        "connection limits, "
        "max-body, the rates, code-lifetime and token-lifetime are whole numbers, the limits "
        "above 0");
    return false;
  }
  http.port = static_cast<int>(*port);
  http.threads = static_cast<int>(*threads);
  http.slowThreads = static_cast<int>(*slowThreads);
  http.keepAliveSeconds = static_cast<int>(*keepAlive);
  http.headTimeoutSeconds = static_cast<int>(*headTimeout);
  http.bodyTimeoutSeconds = static_cast<int>(*bodyTimeout);
  http.maxConnections = static_cast<int>(*maxConnections);
  http.connectionsPerAddress = static_cast<int>(*addressConnections);
  http.maxBodyBytes = static_cast<size_t>(*maxBody);
  http.tokenRate = static_cast<double>(*tokenRate);
  http.tokenBurst = static_cast<double>(*tokenBurst);
  http.addressRate = static_cast<double>(*addressRate);
  http.addressBurst = static_cast<double>(*addressBurst);
  http.logRequests = config_.GetBool("log-requests", false);
  StoreOptions storeOptions;
  std::string sync = config_.Get("sqlite-sync", "normal");
  if (sync != "normal" && sync != "full") {
    Log::Error("server: sqlite-sync is normal or full");
    return false;
  }
  storeOptions.sqliteFullSync = sync == "full";
  // Unlike the numbers above, a missing result here falls back to 8 and does not stop the start.
  storeOptions.postgresConnections =
      static_cast<int>(config_.GetInt("pg-connections", 8).value_or(8));
  std::string error;
  store_ = OpenStore(database, storeOptions, &error);
  if (!store_) {
    Log::Error("server: " + error);
    return false;
  }

  // The HTTP service is created now, so that modules can add routes to it, but accepts nothing
  // until it is bound and started below.
  http_ = std::make_unique<HttpService>(http, metrics_);
  // The check reads store_ at each call, so the store has to stay in place while the service runs.
  http_->SetHealthCheck([this] { return store_->Healthy(); });

  // AccountService takes the platform accounts by reference, so they are created first.
  platform_ = std::make_unique<PlatformAccounts>(*store_, *lifetime, *tokenLifetime);
  accounts_ = std::make_unique<AccountService>(*store_, *platform_, *tokenLifetime);
  std::string operatorToken;
  if (!ReadOperatorToken(config_, &operatorToken, &error)) {
    Log::Error("server: " + error);
    return false;
  }
  // An empty token is valid and switches operator writes off; only a token that is present but
  // short stops the start.
  if (!operatorToken.empty() && operatorToken.size() < kMinOperatorTokenBytes) {
    Log::Error("server: the admin token must be at least 24 characters");
    return false;
  }
  Log::Info(operatorToken.empty() ? "server: no admin token, operator writes are off"
                                  : "server: admin token loaded");
  accounts_->SetOperatorToken(std::move(operatorToken));
  // Kept in a member because modules hold on to its address after their Start returns.
  context_ = std::make_unique<ServerContext>(
      ServerContext{config_, *http_, metrics_, *store_, *accounts_});

  std::set<std::string> wanted = SplitNames(config_.Get("modules"));
  // All names are checked before the first module starts, so a typing error leaves nothing to
  // undo.
  for (const std::string& name : wanted) {
    bool known = false;
    for (const auto& module : modules_) known = known || module->Name() == name;
    if (!known) {
      Log::Error("server: no module named " + name);
      return false;
    }
  }
  // Modules start in the order they were added, whatever the order in --modules; an empty list
  // means all of them.
  for (const auto& module : modules_) {
    if (!wanted.empty() && !wanted.count(module->Name())) continue;
    if (!module->Start(*context_)) {
      Log::Error("server: module " + module->Name() + " did not start");
      Stop();
      return false;
    }
    // A module is recorded only after its Start succeeded, so Stop is not called on the one that
    // failed.
    started_.push_back(module.get());
  }
  // Binding comes after the modules, so their routes are registered before a client can connect.
  if (!http_->Bind(&error)) {
    Log::Error("server: " + error);
    Stop();
    return false;
  }
  http_->Start();
  std::string names;
  for (ServerModule* module : started_) names += (names.empty() ? "" : ",") + module->Name();
  // The port is asked of the service, since a configured 0 says nothing about the one really
  // bound.
  Log::Info("server: listening on " + http.host + ":" + std::to_string(http_->port()) + " with " +
            store_->Kind() + " storage, modules " + names);
  std::string portFile = config_.Get("port-file");
  if (!portFile.empty()) {
    // The port goes into a temporary file that is closed at the end of the statement and then
    // renamed, so a reader waiting for the final name does not find it half written. A failed
    // rename is only a warning; the server keeps running.
    std::string temporary = portFile + ".tmp";
    std::ofstream(temporary) << http_->port() << "\n";
    std::error_code ec;
    std::filesystem::rename(temporary, portFile, ec);
    if (ec) Log::Warning("server: cannot write the port file " + portFile);
  }
  return true;
}

void ServerApp::Stop() {
  // A module may depend on those started before it, so the last started stops first. Clearing the
  // list keeps a second call, such as the destructor's, from stopping modules twice.
  for (auto it = started_.rbegin(); it != started_.rend(); ++it) (*it)->Stop();
  started_.clear();
  if (http_) http_->Stop();
}
