/*
 * Keeps counters by name and labels and a histogram of request times, and writes them all out as
 * text. The mutex guards the maps and the list of sources, not the numbers, which are atomics that
 * callers raise without a lock. Counters are never removed, so a reference from Counter can be
 * kept as long as the Metrics object lives.
 */
#include "server/http/Metrics.h"

#include <cstdio>

std::atomic<uint64_t>& Metrics::Counter(const std::string& name, const std::string& help,
                                        const std::string& labels) {
  std::lock_guard lock(mutex_);
  Family& family = families_[name];
  // The first help text that is not empty stays; later callers cannot change it.
  if (family.help.empty()) family.help = help;
  auto& slot = family.series[labels];
  // Held by pointer because an atomic cannot be moved; the address handed out stays the same as
  // the map grows.
  if (!slot) slot = std::make_unique<std::atomic<uint64_t>>(0);
  return *slot;
}

std::string Metrics::Label(std::string_view name, std::string_view value) {
  std::string label(name);
  label += "=\"";
  for (char c : value) {
    if (c == '\\' || c == '"') {
      label += '\\';
      label += c;
    } else if (c == '\n') {
      label += "\\n";
    } else {
      label += c;
    }
  }
  return label + "\"";
}

void Metrics::ObserveRequest(double seconds) {
  requestCount_.fetch_add(1, std::memory_order_relaxed);
  // Summed as whole microseconds, so a plain integer add is enough; Render turns the sum back into
  // seconds.
  requestMicros_.fetch_add(static_cast<uint64_t>(seconds * 1e6), std::memory_order_relaxed);
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    // Counts only the first bucket that fits: 0.003 seconds goes to the 0.005 one. A request
    // slower than the last bound fits none and shows up only in requestCount_.
    if (seconds <= kBuckets[i]) {
      bucketCounts_[i].fetch_add(1, std::memory_order_relaxed);
      break;
    }
  }
}

void Metrics::AddSource(std::function<std::string()> render) {
  std::lock_guard lock(mutex_);
  sources_.push_back(std::move(render));
}

std::string Metrics::Render() const {
  std::string out;
  char line[256];
  {
    std::lock_guard lock(mutex_);
    // Sources run with the mutex held, so one that called Counter or AddSource would deadlock.
    // Each must end its text with a newline, as the next lines follow directly.
    for (const auto& render : sources_) out += render();
    for (const auto& [name, family] : families_) {
      out += "# HELP " + name + " " + family.help + "\n# TYPE " + name + " counter\n";
      for (const auto& [labels, value] : family.series) {
        out += name;
        if (!labels.empty()) out += "{" + labels + "}";
        out += " " + std::to_string(value->load(std::memory_order_relaxed)) + "\n";
      }
    }
  }
  out +=
      "# HELP tabletide_http_request_duration_seconds Time spent answering HTTP requests.\n"
      "# TYPE tabletide_http_request_duration_seconds histogram\n";
  uint64_t cumulative = 0;
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    // The format wants each bucket to include the smaller ones: counts of 2 and 3 are written as 2
    // and 5.
    cumulative += bucketCounts_[i].load(std::memory_order_relaxed);
    std::snprintf(line, sizeof line,
                  "tabletide_http_request_duration_seconds_bucket{le=\"%g\"} %llu\n", kBuckets[i],
                  static_cast<unsigned long long>(cumulative));
    out += line;
  }
  // Loaded once, so the +Inf bucket and the count line agree even while requests are being
  // recorded.
  uint64_t count = requestCount_.load(std::memory_order_relaxed);
  std::snprintf(line, sizeof line,
                "tabletide_http_request_duration_seconds_bucket{le=\"+Inf\"} %llu\n"
                "tabletide_http_request_duration_seconds_sum %.6f\n"
                "tabletide_http_request_duration_seconds_count %llu\n",
                static_cast<unsigned long long>(count),
                static_cast<double>(requestMicros_.load(std::memory_order_relaxed)) / 1e6,
                static_cast<unsigned long long>(count));
  out += line;
  return out;
}
