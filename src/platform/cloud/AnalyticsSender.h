#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ports/Analytics.h"

class HttpClient;

// Where the sender sends and keeps the game's analytics.
struct AnalyticsSenderOptions {
  std::string serverUrl;                         // "http://host:port"
  std::filesystem::path keptFile;                // the events not sent yet, kept across runs
  std::function<std::string()> token;            // the player's bearer token (asked on the
                                                 // main thread, as events are reported)
  std::function<std::string(int)> moveName;      // the name of special move n ("" when unknown)
  std::chrono::milliseconds gatherTime{3000};    // how long events gather before a batch goes
  std::chrono::milliseconds retryAtMost{30000};  // the longest wait between tries when offline
  std::chrono::milliseconds requestTime{5000};   // the longest one batch may take
  size_t keptAtMost = 2000;                      // the oldest events beyond this are dropped
};

// The game's analytics sent to the backend: each reported event is turned into the events the
// service records (a name, a parameter and a value; a type the service does not know sends
// nothing), gathered in batches and sent by a thread of its own, so reporting never waits for
// the network or the disk. What is not sent yet is kept in a file and sent when the server can
// be reached again, also after a restart; a batch the server refuses as malformed is dropped.
class AnalyticsSender : public Analytics {
 public:
  // One event as the service records it.
  struct Event {
    std::string name;
    std::string param;
    int32_t value = 1;
    bool operator==(const Event&) const = default;
  };
  static constexpr size_t kBatch = 50;

  explicit AnalyticsSender(AnalyticsSenderOptions options);
  // Keeps what is unsent in the file and stops the thread (without waiting for the network).
  ~AnalyticsSender() override;
  AnalyticsSender(const AnalyticsSender&) = delete;
  AnalyticsSender& operator=(const AnalyticsSender&) = delete;

  // Reports one event of the game (main thread).
  void AnalyticsEvent(std::string_view name, std::string_view text, int64_t value) override;
  // The service's events for one event of the game; moveName names special moves.
  static std::vector<Event> Translate(std::string_view type, std::string_view info, int64_t number,
                                      const std::function<std::string(int)>& moveName);
  // Events reported and not yet taken by the server.
  size_t waiting() const;
  // Events the server has taken in this run.
  size_t sent() const;
  // Sends what is waiting now rather than after the gathering time.
  void SendNow();

 private:
  void Loop();
  void Keep(const std::vector<Event>& events);
  std::vector<Event> LoadKept();
  // One try at the first batch; the HTTP status (0: not reached).
  int SendBatch(HttpClient& client, const std::vector<Event>& batch, const std::string& token);

  AnalyticsSenderOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Event> waiting_;  // oldest first, as kept in the file
  std::string token_;
  size_t sent_ = 0;
  bool dirty_ = false;  // waiting_ changed since it was last kept
  bool now_ = false;
  bool stopping_ = false;
  std::unique_ptr<HttpClient> client_;
  std::thread thread_;
};
