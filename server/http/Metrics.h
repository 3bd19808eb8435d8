#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The server's counters and the request duration histogram, shown at /metrics in Prometheus
// text format. Safe from any thread.
class Metrics {
 public:
  // A counter; the same name and labels (such as method="GET") give the same counter.
  std::atomic<uint64_t>& Counter(const std::string& name, const std::string& help,
                                 const std::string& labels = "");
  // One label as the text format writes it, name="value", with the value escaped.
  static std::string Label(std::string_view name, std::string_view value);
  // Records how long one request took.
  void ObserveRequest(double seconds);
  // Adds lines a module renders itself (gauges and counters it keeps on its own thread).
  void AddSource(std::function<std::string()> render);
  // Everything in Prometheus text format.
  std::string Render() const;

 private:
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  struct Family {
    std::string help;
    std::map<std::string, std::unique_ptr<std::atomic<uint64_t>>> series;  // by labels
  };
  mutable std::mutex mutex_;
  std::map<std::string, Family> families_;
  std::vector<std::function<std::string()>> sources_;
  std::array<std::atomic<uint64_t>, kBuckets.size()> bucketCounts_{};
  std::atomic<uint64_t> requestCount_{0};
  std::atomic<uint64_t> requestMicros_{0};
};
