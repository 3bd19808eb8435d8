/*
 * Turns game events into records for the backend and delivers them in batches from a background
 * thread. AnalyticsEvent translates on the caller's thread and appends to a queue; Loop gathers,
 * writes the queue to disk, posts the oldest batch and removes it once the server has taken or
 * refused it. The queue, token and flags are shared under one mutex, which Loop releases around
 * disk and network work. The constructor loads kept events and makes the client before the thread
 * starts, and the destructor joins the thread before the last write.
 */
#include "platform/cloud/AnalyticsSender.h"

#include <fstream>
#include <limits>
#include <system_error>

#include "common/DataJson.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "platform/cloud/HttpClient.h"

namespace {

constexpr size_t kLongestKeptFile = size_t{4} << 20;

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t ToInt32(int64_t number) {
  if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(number);
}

// Builds the list used both for the request body and for the kept file, so a key renamed here must
// also change in LoadKept. A count beyond the end of events is cut to its size.
DataList ToList(const std::vector<AnalyticsSender::Event>& events, size_t count) {
  DataList list;
  for (size_t i = 0; i < count && i < events.size(); ++i) {
    DataMap entry;
    entry["name"] = DataValue(events[i].name);
    entry["param"] = DataValue(events[i].param);
    entry["value"] = DataValue(static_cast<int64_t>(events[i].value));
    list.emplace_back(std::move(entry));
  }
  return list;
}

}  // namespace

AnalyticsSender::AnalyticsSender(AnalyticsSenderOptions options) : options_(std::move(options)) {
  waiting_ = LoadKept();
  if (!waiting_.empty()) {
    Log::Info("analytics: " + std::to_string(waiting_.size()) + " events kept from before");
  }
  if (options_.token) token_ = options_.token();
  client_ = std::make_unique<HttpClient>(options_.serverUrl, options_.requestTime);
  thread_ = std::thread([this] { Loop(); });
}

AnalyticsSender::~AnalyticsSender() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that Loop cannot miss it between testing its wait condition and going
    // to sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  // A batch in flight is cut off soon: the game is closing, and the batch stays kept.
  client_->CloseBy(HttpClient::Clock::now() + std::chrono::milliseconds(200));
  thread_.join();
  std::vector<Event> unsent;
  {
    std::lock_guard lock(mutex_);
    if (!dirty_) return;
    unsent = waiting_;
  }
  Keep(unsent);
}

std::vector<AnalyticsSender::Event> AnalyticsSender::Translate(
    std::string_view type, std::string_view info, int64_t number,
    const std::function<std::string(int)>& moveName) {
  auto one = [](const char* name, std::string param, int32_t value = 1) {
    return std::vector<Event>{{name, std::move(param), value}};
  };
  if (type == "SpecialMovesTracking") {
    std::string move = moveName ? moveName(ToInt32(number)) : "";
    // The fallback for an unnamed move uses its number: 7 gives "Move 7 games", and "Move 7 wins"
    // as a second event when info is "You".
    if (move.empty()) move = "Move " + std::to_string(number);
    std::vector<Event> events = one("Specials", move + " games");
    if (info == "You") events.push_back({"Specials", move + " wins", 1});
    return events;
  }
  if (type == "TotalGames") return one("Games", "total games");
  if (type == "HallGames") return one("Games", "Hall " + std::to_string(number));
  if (type == "PrivateMatch") return one("Games", "private games");
  if (type == "PublicMatch") return one("Games", "public games");
  if (type == "TotalShots") return one("RandomStats", "total shots", ToInt32(number));
  if (type == "BotGames") return one("Bots", "bot games");
  if (type == "BotWins") return one("Bots", "bot wins");
  if (type == "BotGamesLow") return one("Bots", "bot games low");
  if (type == "BotWinsLow") return one("Bots", "bot wins low");
  if (type == "ProductCredits") return one("ProductCredits", std::string(info));
  if (type == "Ads") return one("Ads", std::string(info));
  return {};
}

void AnalyticsSender::AnalyticsEvent(std::string_view name, std::string_view text, int64_t value) {
  std::vector<Event> events = Translate(name, text, value, options_.moveName);
  if (events.empty()) return;
  std::string token = options_.token ? options_.token() : std::string();
  {
    std::lock_guard lock(mutex_);
    if (!token.empty()) token_ = std::move(token);
    for (Event& event : events) waiting_.push_back(std::move(event));
    if (waiting_.size() > options_.keptAtMost) {
      waiting_.erase(waiting_.begin(),
                     waiting_.begin() + static_cast<long>(waiting_.size() - options_.keptAtMost));
    }
    dirty_ = true;
  }
  wake_.notify_all();
}

size_t AnalyticsSender::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

size_t AnalyticsSender::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void AnalyticsSender::SendNow() {
  {
    std::lock_guard lock(mutex_);
    now_ = true;
  }
  wake_.notify_all();
}

void AnalyticsSender::Loop() {
  HttpClient& client = *client_;
  // Failed tries lengthen this from 250 ms to 500, 1000 and so on up to retryAtMost; a batch taken
  // or refused brings it back to 0 or 1 ms.
  std::chrono::milliseconds retry{0};
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Gather: wait for events, then for the gathering time (or a request to send at once).
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    // A retry of 0 selects the normal gathering time. The deadline is fixed here: with 3 s, events
    // reported at 0 s and 2 s go together at 3 s, as a new event wakes the thread but does not
    // meet the condition below.
    auto wait = retry.count() > 0 ? retry : options_.gatherTime;
    wake_.wait_for(lock, wait, [this] { return stopping_ || now_; });
    // A SendNow made while the queue was empty stays set until here, so it lets the next event go
    // without gathering.
    now_ = false;
    if (stopping_) break;
    // Keep the events on disk before the network is tried, then send a batch.
    if (dirty_) {
      std::vector<Event> copy = waiting_;
      // Cleared before the lock is released, so an event reported while Keep writes sets it again
      // and is written in the next round.
      dirty_ = false;
      lock.unlock();
      Keep(copy);
      lock.lock();
    }
    if (token_.empty()) {
      // Nothing can be sent without a token; the events were already handed to Keep, and the next
      // try comes after the longest wait or on SendNow.
      retry = options_.retryAtMost;
      continue;
    }
    std::vector<Event> batch(
        waiting_.begin(), waiting_.begin() + static_cast<long>(std::min(kBatch, waiting_.size())));
    std::string token = token_;
    lock.unlock();
    int status = SendBatch(client, batch, token);
    lock.lock();
    bool taken = status >= 200 && status < 300;
    // These two statuses judge the batch itself, so it is dropped rather than repeated; others
    // outside 2xx, such as 401 or 0, leave it queued.
    bool refused = status == 400 || status == 413;
    if (taken || refused) {
      // The batch was the oldest events (when more than keptAtMost came meanwhile, the oldest
      // were dropped for room and as many newer ones go with the batch).
      size_t drop = std::min(batch.size(), waiting_.size());
      waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(drop));
      dirty_ = true;
      if (taken) sent_ += drop;
      if (refused)
        Log::Warning("analytics: the server refused a batch of " + std::to_string(drop) +
                     " events (HTTP " + std::to_string(status) + ")");
      // One millisecond skips the gathering time while a backlog remains: 120 events go as 50, 50
      // and 20.
      retry = std::chrono::milliseconds(waiting_.empty() ? 0 : 1);
      // An empty queue would put Loop to sleep with the sent events still in the file, and a crash
      // then would send them again at the next start. Keep removes the file for an empty list.
      if (waiting_.empty()) {
        std::vector<Event> copy = waiting_;
        dirty_ = false;
        lock.unlock();
        Keep(copy);
        lock.lock();
      }
    } else {
      // Offline, busy or signed out: try again later, waiting longer each time.
      retry = std::min(options_.retryAtMost,
                       retry.count() < 250 ? std::chrono::milliseconds(250) : retry * 2);
    }
  }
}

int AnalyticsSender::SendBatch(HttpClient& client, const std::vector<Event>& batch,
                               const std::string& token) {
  std::string body = datajson::ToText(DataMap{{"events", ToList(batch, batch.size())}});
  HttpReply reply =
      client.Send("POST", "/v1/analytics", body,
                  {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}});
  return reply.status;
}

void AnalyticsSender::Keep(const std::vector<Event>& events) {
  if (options_.keptFile.empty()) return;
  std::error_code ec;
  if (events.empty()) {
    std::filesystem::remove(options_.keptFile, ec);
    return;
  }
  // Written beside the real file and renamed over it, so a crash during the write leaves the
  // previous version in place.
  std::filesystem::path temporary = options_.keptFile;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << datajson::ToText(DataMap{{"events", ToList(events, events.size())}});
    if (!out) {
      Log::Warning("analytics: cannot keep events in " + options_.keptFile.string());
      return;
    }
  }
  std::filesystem::rename(temporary, options_.keptFile, ec);
  if (ec) Log::Warning("analytics: cannot keep events: " + ec.message());
}

std::vector<AnalyticsSender::Event> AnalyticsSender::LoadKept() {
  std::vector<Event> events;
  if (options_.keptFile.empty()) return events;
  FileText file = ReadFileText(options_.keptFile, kLongestKeptFile);
  if (!file.read()) return events;
  std::optional<DataValue> value = datajson::Parse(file.text);
  const DataMap* map = value ? value->AsMap() : nullptr;
  const DataValue* list = map ? data::Find(*map, "events") : nullptr;
  if (!list || !list->AsList()) {
    Log::Warning("analytics: the kept events cannot be read and are dropped");
    return events;
  }
  for (const DataValue& item : *list->AsList()) {
    const DataMap* fields = item.AsMap();
    if (!fields) continue;
    events.push_back({data::Text(*fields, "name"), data::Text(*fields, "param"),
                      ToInt32(data::Int64(*fields, "value"))});
  }
  if (events.size() > options_.keptAtMost) {
    events.erase(events.begin(),
                 events.begin() + static_cast<long>(events.size() - options_.keptAtMost));
  }
  return events;
}
