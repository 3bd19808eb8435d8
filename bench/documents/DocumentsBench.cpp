// Whole-document writes of 8 KB player documents through the real server over loopback HTTP
// (keep-alive, 8 clients, each its own account), next to raw SQLite upserts of the same
// documents measured in the same run with the same journal settings.
// Each run takes turns between the two in short slices; the store alone (the same writes from as
// many threads straight into the store, no HTTP) is printed last.
//   bench_documents [--seconds S] [--clients N] [--runs R] [--sqlite-sync normal|full]
//                   [--threads T]
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/DataJson.h"
#include "common/Log.h"
#include "server/accounts/AccountsModule.h"
#include "server/app/ServerApp.h"
#include "server/documents/DocumentsModule.h"
#include "server/storage/SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  double perSecond = 0;
  double p50Micros = 0;
  double p99Micros = 0;
  size_t count = 0;
};

// Sorts the caller's samples in place, so their time order is lost. `seconds` is wall time shared
// by all the writers, which makes the rate a total and not a per-client figure. With no samples it
// returns zeros before any index or division is reached.
Figures Summarise(std::vector<double>& micros, double seconds) {
  Figures figures;
  figures.count = micros.size();
  if (micros.empty()) return figures;
  std::sort(micros.begin(), micros.end());
  figures.perSecond = static_cast<double>(micros.size()) / seconds;
  figures.p50Micros = micros[micros.size() / 2];
  // With 200 samples this picks index 198, the second slowest; with one sample it picks index 0.
  figures.p99Micros = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  return figures;
}

// A player document of about 8 KB, shaped like the game's: currencies, statistics,
// inventory, match history. Written as JSON text directly.
std::string PlayerDocument(int round) {
  // The round number feeds the coins and the statistics, so successive writes carry different
  // bodies.
  std::string r = std::to_string(round);
  std::string text =
      "{\"username\":\"Ada\",\"coins\":" + r + ",\"cash\":3,\"trophy\":120,\"Stats\":{";
  const char* stats[] = {"GamesWon", "GamesPlayed", "Shots",    "Curve",      "Specials",
                         "Serves",   "Counters",    "Winnings", "BagsOpened", "TrophyRecord"};
  for (size_t i = 0; i < std::size(stats); ++i) {
    text += (i ? ",\"" : "\"") + std::string(stats[i]) + "\":" + std::to_string(round * 7 + 13);
  }
  text += "},\"Inventory\":{";
  const char* types[] = {"Racket", "Skin", "Shoe", "Training", "Ball", "Move", "Avatar", "Chat"};
  for (size_t t = 0; t < std::size(types); ++t) {
    text += (t ? ",\"" : "\"") + std::string(types[t]) + "\":{\"Ownage\":{";
    for (int i = 0; i < 12; ++i)
      text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i % 3);
    text += "},\"Upgrade\":{";
    for (int i = 0; i < 12; ++i)
      text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i % 5);
    text += "}}";
  }
  text += "},\"MatchHistory\":[";
  for (int i = 0; i < 20; ++i) {
    text +=
        std::string(i ? "," : "") +
        "{\"Name1\":\"Ada\",\"Name2\":\"Bot Nimbus\",\"Avatar1\":3,\"Avatar2\":7,\"Winner\":\"" +
        (i % 2 ? "You" : "Opponent") +
        "\",\"Score1\":5,\"Score2\":3,\"Move1\":2,\"Move2\":9,\"Hall\":" + std::to_string(i % 4) +
        "}";
  }
  text += "]";
  // The ten bytes held back are the eight of `,"pad":"` plus the closing quote and brace. A text
  // of 4500 bytes gets 3682 bytes of padding and ends at exactly 8192, so more digits in a later
  // round shrink the padding and not the comparison.
  size_t target = 8192 - 10;
  if (text.size() < target) text += ",\"pad\":\"" + std::string(target - text.size(), 'x') + "\"";
  return text + "}";
}

// Runs one writing thread per guest (user id first, token second) for the given time, then merges
// the latencies of the writes answered with 200. Failed writes are counted and printed but leave
// no sample, so they lower the rate without touching the percentiles.
std::vector<double> RunServer(int port,
                              const std::vector<std::pair<std::string, std::string>>& guests,
                              double seconds) {
  std::atomic<bool> running{true};
  // Sized before the threads start and never resized: each thread appends only to its own inner
  // list, so no lock is needed.
  std::vector<std::vector<double>> latencies(guests.size());
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (size_t c = 0; c < guests.size(); ++c) {
    // `c` is copied because the loop goes on changing it; the references stay valid since the
    // threads are joined before this function returns.
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      // Without this, Nagle's algorithm could hold back a small segment until an acknowledgement
      // arrives, and that wait would show up as write latency.
      client.set_tcp_nodelay(true);
      httplib::Headers headers = {{"Authorization", "Bearer " + guests[c].second}};
      std::string path = "/v1/documents/users/" + guests[c].first;
      for (int round = 0; running; ++round) {
        // Built before the clock is read, so it stays out of the latency, though it still uses up
        // part of the slice and so counts in writes per second.
        std::string body = PlayerDocument(round);
        auto start = Clock::now();
        auto result = client.Put(path.c_str(), headers, body, "application/json");
        auto micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        // A transport failure gives an empty result, so that is tested before the status is read.
        if (!result || result->status != 200) {
          ++failures;
          continue;
        }
        latencies[c].push_back(micros);
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  running = false;
  // The lists may be read only after the joins. A request under way when `running` turns false is
  // still finished and counted.
  for (auto& thread : threads) thread.join();
  std::vector<double> all;
  for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  if (failures) std::printf("  (%d writes failed)\n", failures.load());
  return all;
}

// The store alone: the same writes from `clients` threads straight into SqliteStore, no HTTP.
std::vector<double> RunStore(const std::filesystem::path& path, bool fullSync, int clients,
                             double seconds) {
  // All threads share one store, and each writes its own id, so they compete for the store but not
  // for the same document. If the store cannot be opened the result is empty, which Summarise
  // turns into zeros.
  std::string error;
  auto store = SqliteStore::Open(path, fullSync, &error);
  if (!store) return {};
  std::atomic<bool> running{true};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      std::string id = "player" + std::to_string(c);
      for (int round = 0; running; ++round) {
        std::string body = PlayerDocument(round);
        auto start = Clock::now();
        StoreWrite write = store->Put("users", id, body, WriteCondition::Always());
        auto micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (write.ok()) latencies[static_cast<size_t>(c)].push_back(micros);
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  running = false;
  for (auto& thread : threads) thread.join();
  std::vector<double> all;
  for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  return all;
}

// The baseline: one thread, one connection and one prepared statement. No transaction is opened,
// so SQLite commits each upsert on its own. `documents` is used as a divisor and must be above
// zero.
std::vector<double> RunRawSqlite(const std::filesystem::path& path, bool fullSync, size_t documents,
                                 double seconds) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // The synchronous setting belongs to the connection and is not stored in the file, so it has to
  // be set on every call. IF NOT EXISTS lets later slices reopen the same file.
  std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                      (fullSync ? "FULL" : "NORMAL") +
                      "; CREATE TABLE IF NOT EXISTS documents (collection TEXT NOT NULL,"
                      " id TEXT NOT NULL, version INTEGER NOT NULL, body TEXT NOT NULL,"
                      " PRIMARY KEY (collection, id)) WITHOUT ROWID;";
  sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  // A new id is inserted at version 1; a known one has its body replaced and its version raised,
  // so three writes of one id leave version 3.
  sqlite3_prepare_v2(
      db,
      "INSERT INTO documents (collection, id, version, body) VALUES ('users', ?1, 1, ?2)"
      " ON CONFLICT (collection, id) DO UPDATE SET body = excluded.body,"
      " version = documents.version + 1",
      -1, &upsert, nullptr);
  std::vector<double> micros;
  auto end = Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int round = 0; Clock::now() < end; ++round) {
    // Goes round the ids in turn: with 8 documents, round 7 writes player7 and round 8 is back at
    // player0.
    std::string id = "player" + std::to_string(static_cast<size_t>(round) % documents);
    std::string body = PlayerDocument(round);
    auto start = Clock::now();
    // Binding is inside the timed part. SQLITE_TRANSIENT makes SQLite take its own copy of the
    // text, so that copy is part of the measured cost too.
    sqlite3_bind_text(upsert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert, 2, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    sqlite3_step(upsert);
    // SQLite refuses new bindings on a stepped statement until it is reset, so the next round
    // depends on this.
    sqlite3_reset(upsert);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one open.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  return micros;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  int clients = 8;
  std::string sync = "normal";
  int threads = 0;
  int runs = 1;
  // Looks for --help at every position before anything is created, since the pass below reads the
  // arguments strictly in pairs.
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help") {
      std::printf(
          "bench_documents [--seconds S] [--clients N] [--runs R] [--sqlite-sync normal|full]"
          " [--threads T]\n");
      return 0;
    }
  }
  // Takes a flag and its value at each step. A last flag without a value is ignored, and an
  // unknown flag is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
    if (flag == "--clients") clients = std::atoi(argv[i + 1]);
    if (flag == "--sqlite-sync") sync = argv[i + 1];
    if (flag == "--threads") threads = std::atoi(argv[i + 1]);
    if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  Log::SetMinimumLevel(Log::Level::Warning);
  // The random suffix keeps the databases of separate runs of the program apart.
  auto folder = std::filesystem::temp_directory_path() /
                ("tabletide-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);

  ServerConfig config;
  // Port 0 asks the system for a free port; the one in use is read back through app.port().
  config.Set("port", "0");
  config.Set("data-dir", (folder / "server").string());
  config.Set("sqlite-sync", sync);
  // Without --threads the server gets eight more threads than there are clients: 16 for the
  // default 8.
  config.Set("threads", std::to_string(threads > 0 ? threads : clients + 8));
  // The limits are for players; the benchmark measures the write path.
  config.Set("token-rate", "0");
  config.Set("address-rate", "0");
  config.Set("accounts-rate", "0");
  ServerApp app(config);
  app.AddModule(std::make_unique<AccountsModule>());
  app.AddModule(std::make_unique<DocumentsModule>());
  if (!app.Start()) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> guests;
  httplib::Client setup("127.0.0.1", app.port());
  for (int c = 0; c < clients; ++c) {
    auto result = setup.Post("/v1/accounts/anonymous", "{}", "application/json");
    // No reply and an unusable reply both end in the one check below.
    auto body = result ? datajson::Parse(result->body) : std::nullopt;
    if (!body || !body->AsMap()) {
      std::fprintf(stderr, "cannot make a guest account\n");
      return 1;
    }
    guests.emplace_back(data::Text(*body->AsMap(), "userId"), data::Text(*body->AsMap(), "token"));
  }

  std::printf("Whole-document writes, %zu-byte player documents, SQLite synchronous=%s\n",
              PlayerDocument(0).size(), sync.c_str());
  // The samples are thrown away. The accounts' documents are written here first, so the measured
  // slices mostly replace existing ones.
  RunServer(app.port(), guests, 0.5);  // warm-up
  // Each run takes turns between the server and the raw upserts in short slices, so a machine
  // whose load changes (other work on it) weighs on both figures alike.
  constexpr int kSlices = 4;
  // Starting values that the first run is sure to replace, given any realistic ratio.
  double lowest = 1e9, worstP99 = 0;
  for (int run = 1; run <= runs; ++run) {
    std::vector<double> server, raw;
    for (int slice = 0; slice < kSlices; ++slice) {
      // With 5 seconds and 4 slices each side gets 1.25 s per turn, 5 s in all. That is why
      // Summarise is given the whole `seconds`, and why a run lasts about twice that long.
      auto s = RunServer(app.port(), guests, seconds / kSlices);
      server.insert(server.end(), s.begin(), s.end());
      // The same file serves every slice and run, so only the first writes of each id are inserts.
      auto r =
          RunRawSqlite(folder / "raw.sqlite", sync == "full", guests.size(), seconds / kSlices);
      raw.insert(raw.end(), r.begin(), r.end());
    }
    Figures served = Summarise(server, seconds), upserts = Summarise(raw, seconds);
    // 7000 served against 10000 raw gives 0.7, printed as 70 %. If no upsert was timed the ratio
    // is 0 instead of a division by zero.
    double ratio = upserts.perSecond > 0 ? served.perSecond / upserts.perSecond : 0;
    lowest = std::min(lowest, ratio);
    worstP99 = std::max(worstP99, served.p99Micros);
    std::printf("run %d\n", run);
    std::printf(
        "  server over HTTP (keep-alive, %d clients): %8.0f writes/s  p50 %6.0f us  p99 %6.0f us\n",
        clients, served.perSecond, served.p50Micros, served.p99Micros);
    std::printf(
        "  raw SQLite upserts (one thread):         %8.0f writes/s  p50 %6.0f us  p99 %6.0f us\n",
        upserts.perSecond, upserts.p50Micros, upserts.p99Micros);
    std::printf("  server / raw: %.0f %% (target: at least 70 %%)\n", ratio * 100);
  }
  // Stopped before the store is timed alone, so that the server does not share the machine with
  // that measurement.
  app.Stop();
  if (runs > 1) {
    std::printf("lowest server / raw over %d runs: %.0f %%; highest server p99: %.0f us\n", runs,
                lowest * 100, worstP99);
  }
  // Uses a database file of its own, so it starts without the rows of the server or of the raw
  // upserts.
  std::vector<double> alone = RunStore(folder / "store.sqlite", sync == "full", clients, seconds);
  Figures store = Summarise(alone, seconds);
  std::printf(
      "the store alone (%2d threads, no HTTP):     %8.0f writes/s  p50 %6.0f us  p99 %6.0f us\n",
      clients, store.perSecond, store.p50Micros, store.p99Micros);
  // Runs after RunStore has returned and its store has gone out of scope.
  std::filesystem::remove_all(folder);
  return 0;
}
