/*
 * Supplies the terms that leaderboard writes are judged by and keeps the records of counted
 * players. The score cap is derived from the stored settings and cached under a mutex, while the
 * time is read afresh for each call. Counting relies on the store's create-only write, so the
 * store itself decides between two racing requests.
 */
#include "server/documents/LeaderboardGuard.h"

#include "common/DataJson.h"
#include "common/Log.h"
#include "server/documents/ServerClock.h"
#include "server/storage/DocumentStore.h"

namespace {

// The published settings are read again at most this often.
constexpr std::chrono::seconds kCapLifetime{5};

// The week key comes first; for keys of one fixed length, such as the six digits the rules demand,
// two different pairs cannot give the same id even if a user id contains "_".
std::string RecordId(const std::string& week, const std::string& userId) {
  return week + "_" + userId;
}

}  // namespace

LeaderboardGuard::LeaderboardGuard(DocumentStore& store, const ServerClock& clock,
                                   int64_t graceMillis)
    : store_(store), clock_(clock), graceMillis_(graceMillis) {}

BoardTerms LeaderboardGuard::Terms() {
  BoardTerms terms;
  terms.nowMillis = clock_.NowMillis();
  terms.graceMillis = graceMillis_;
  terms.weekCap = ReadWeekCap();
  return terms;
}

// The lock is held during the store read, so callers that arrive when the cached cap has run out
// wait for one read instead of each starting their own.
int64_t LeaderboardGuard::ReadWeekCap() {
  std::lock_guard lock(capMutex_);
  auto now = std::chrono::steady_clock::now();
  // The age is measured on the steady clock, so moving the server's clock does not stretch or
  // shorten the cache's life.
  if (capKnown_ && now - capRead_ < kCapLifetime) return cap_;
  StoreRead read = store_.Get("gamesettings", "settings");
  // capRead_ stays as it was, so the next call tries the store again. Before the first good read
  // the value returned is kMaxScore.
  if (!read.ok) return cap_;  // the last one known stands while the store is away
  int64_t cap = kMaxScore;
  if (read.document) {
    std::optional<DataValue> value = datajson::Parse(read.document->body);
    const DataMap* settings = value ? value->AsMap() : nullptr;
    // Returns 0 for a setting that is missing, not a whole number, or negative, so all of these
    // count as not set.
    auto positive = [&](const char* key) -> int64_t {
      const DataValue* found = settings ? data::Find(*settings, key) : nullptr;
      if (!found || found->kind() != DataValue::Kind::Integer) return 0;
      return std::max<int64_t>(0, std::get<int64_t>(found->raw()));
    };
    if (int64_t week = positive("leaderboardsWeekCap")) {
      cap = std::min(week, kMaxScore);
    } else if (int64_t match = positive("leaderboardsMaxSubmit")) {
      // Dividing first keeps the product from overflowing. The limit is 1000000000 per match: 5000
      // gives a cap of 5000000, and 2000000000 gives kMaxScore.
      cap = match > kMaxScore / kWinsPerWeek ? kMaxScore : match * kWinsPerWeek;
    }
  }
  cap_ = cap;
  capRead_ = now;
  capKnown_ = true;
  return cap_;
}

// The record's existence is the whole information, so its body is an empty object. The version is
// set only for Counted, and Uncount needs it.
LeaderboardGuard::Count LeaderboardGuard::CountPlayer(const std::string& week,
                                                      const std::string& userId, int64_t* version) {
  StoreWrite write =
      store_.Put(kCountedCollection, RecordId(week, userId), "{}", WriteCondition::Absent());
  if (write.conflict()) return Count::AlreadyCounted;
  if (!write.ok()) {
    Log::Error("leaderboards: cannot count a player: " + write.error);
    return Count::Failed;
  }
  *version = write.version;
  return Count::Counted;
}

// Removes the record only at the version CountPlayer returned, so a record that has changed since
// stays. A failure is just logged, as the caller is already reporting its failed board write.
void LeaderboardGuard::Uncount(const std::string& week, const std::string& userId,
                               int64_t version) {
  StoreWrite removed =
      store_.Remove(kCountedCollection, RecordId(week, userId), WriteCondition::AtVersion(version));
  if (!removed.ok()) {
    Log::Warning("leaderboards: a count record of " + week + " stays after a failed write");
  }
}
