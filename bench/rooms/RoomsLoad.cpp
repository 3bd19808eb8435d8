// rooms_load: N simulated players in N/2 private rooms, each sending remote calls to its partner
// through the room service at a steady rate, then the same traffic against a raw ENet echo, in
// one run. Prints delivered calls a second, the p50 and p99 latency from sender to receiver, and
// the server thread's CPU use; last, what loopback UDP itself costs one core on this machine and
// the most calls a second that leaves for any ENet service.
//   rooms_load [--players 10000] [--rate 15] [--seconds 10] [--threads 8] [--listeners L]
//              [--floor-seconds 1] [--floor-only 1]
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LoadThread.h"
#include "LoopbackFloor.h"
#include "RawEchoServer.h"
#include "common/Log.h"
#include "platform/net/enet/EnetLibrary.h"
#include "server/rooms/RoomServiceThread.h"

namespace {

// Load players' tokens: "load-N" is the account "load-user-N".
class LoadTokens : public TokenVerifier {
 public:
  std::optional<std::string> VerifyToken(const std::string& token) override {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (token.rfind("load-", 0) != 0) return std::nullopt;
    return "load-user-" + token.substr(5);
  }
};

// The kernel's count of UDP datagrams dropped for full receive buffers (all sockets).
long long UdpBufferDrops() {
  FILE* file = std::fopen("/proc/net/snmp", "r");
  if (!file) return -1;
  char header[512], values[512];
  // Stays -1 when the counter cannot be read. Run subtracts two readings, so two failed ones give
  // a difference of 0.
  long long drops = -1;
  // The file holds pairs of lines, names and then values under the same prefix, so two are read at
  // a time until the UDP pair comes up.
  while (std::fgets(header, sizeof header, file) && std::fgets(values, sizeof values, file)) {
    if (std::strncmp(header, "Udp:", 4) != 0) continue;
    // Udp: InDatagrams NoPorts InErrors OutDatagrams RcvbufErrors ...
    long long in, noPorts, errors, out, rcvbuf;
    if (std::sscanf(values, "Udp: %lld %lld %lld %lld %lld", &in, &noPorts, &errors, &out,
                    &rcvbuf) == 5) {
      drops = rcvbuf;
    }
    break;
  }
  std::fclose(file);
  return drops;
}

struct Figures {
  double delivered = 0.0;  // calls a second
  double offered = 0.0;
  double p50 = 0.0, p99 = 0.0, max = 0.0;  // milliseconds
  double cpu = 0.0;                        // share of one core
  // The players counted as ready when the wait ended, which can be fewer than asked for.
  int ready = 0;
  long long bufferDrops = 0;  // UDP datagrams the kernel dropped while measuring
};

// Partly reorders the samples in place, which is cheaper than a full sort, and converts
// microseconds to milliseconds. Five samples with a share of 0.5 give index 2, the third smallest;
// the clamp keeps a share of 1 inside the vector.
double Percentile(std::vector<uint32_t>& values, double share) {
  if (values.empty()) return 0.0;
  size_t index = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                   values.end());
  return values[index] / 1000.0;
}

// Puts one server under load and measures it. The cpu callback returns the server's CPU seconds so
// far, and only the difference between two readings is used, so time spent on connecting and
// warming up does not count.
Figures Run(LoadThread::Mode mode, const std::vector<RegionEndpoint>& listeners, int players,
            int threads, double rate, double seconds, const std::function<double()>& cpu) {
  std::vector<std::unique_ptr<LoadThread>> loads;
  // Clearing the low bit keeps each thread's share even, so that neighbouring players stay on one
  // thread; the last thread takes the remainder. For 10,000 players on 3 threads the shares are
  // 3332, 3332 and 3336.
  int perThread = (players / threads) & ~1;
  for (int t = 0, first = 0; t < threads; ++t) {
    int count = t == threads - 1 ? players - first : perThread;
    loads.push_back(
        std::make_unique<LoadThread>(LoadThread::Options{mode, listeners, first, count, rate}));
    first += count;
  }
  for (auto& load : loads) load->Start();
  Figures figures;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  // When the 90 seconds run out, the run goes on with the players that are ready, and the printed
  // line shows how many were missing.
  while (std::chrono::steady_clock::now() < deadline) {
    figures.ready = 0;
    for (auto& load : loads) figures.ready += load->ready();
    if (figures.ready >= players) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (auto& load : loads) load->SetSending(true);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // warm up
  // The CPU and drop counters are read just before measuring starts and again just after it ends,
  // so they cover nearly the same window as the calls.
  double cpu0 = cpu();
  long long drops0 = UdpBufferDrops();
  auto t0 = std::chrono::steady_clock::now();
  for (auto& load : loads) load->SetMeasuring(true);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  for (auto& load : loads) load->SetMeasuring(false);
  // The time that really passed is used for the rates, since a sleep can last longer than asked.
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double cpu1 = cpu();
  figures.bufferDrops = UdpBufferDrops() - drops0;
  for (auto& load : loads) load->SetSending(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (auto& load : loads) load->Stop();

  std::vector<uint32_t> latencies;
  uint64_t delivered = 0, sent = 0;
  for (auto& load : loads) {
    delivered += load->delivered();
    sent += load->sent();
    // The samples of all threads are merged first, because percentiles taken thread by thread
    // cannot be combined into one for the whole run.
    latencies.insert(latencies.end(), load->latencies().begin(), load->latencies().end());
  }
  figures.delivered = static_cast<double>(delivered) / wall;
  figures.offered = static_cast<double>(sent) / wall;
  figures.p50 = Percentile(latencies, 0.50);
  figures.p99 = Percentile(latencies, 0.99);
  figures.max =
      latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()) / 1000.0;
  // CPU seconds over wall seconds: 8 s of CPU time in a 10 s window is 0.8 of a core.
  figures.cpu = (cpu1 - cpu0) / wall;
  return figures;
}

void Print(const char* what, const Figures& f, int players) {
  std::printf(
      "%-14s ready %5d/%d  delivered %9.0f calls/s (offered %9.0f)  p50 %6.3f ms  "
      "p99 %6.3f ms  max %7.2f ms  server CPU %5.1f%% of a core  UDP buffer drops %lld\n",
      what, f.ready, players, f.delivered, f.offered, f.p50, f.p99, f.max, f.cpu * 100.0,
      f.bufferDrops);
}

// Prints the floor and returns its ceiling: calls a second one core could carry at most.
double PrintFloor(double seconds, double rate) {
  LoopbackFloor floor = LoopbackFloor::Measure(seconds);
  double ceiling = floor.RelayCeiling();
  // The player count is the ceiling divided by the rate: 200,000 calls/s at 15 calls/s each is
  // about 13,333 players. A rate of zero prints 0 instead of dividing by it.
  std::printf(
      "loopback floor: send %.2f us, receive %.2f us of one core a datagram; four datagrams a "
      "reliable call leave at most %.0f calls/s (%.0f players at %.0f calls/s) before any "
      "service work\n",
      floor.sendMicros, floor.receiveMicros, ceiling, rate > 0 ? ceiling / rate : 0.0, rate);
  return ceiling;
}

// The machine's share against its floor: calls delivered a second per core the service used.
void PrintShare(const char* what, const Figures& f, double ceiling) {
  // Scaling to a full core lets a partly idle server be compared with the floor: 150,000 calls/s
  // on 0.75 of a core is 200,000 per core, which is 50% of a ceiling of 400,000.
  double perCore = f.cpu > 0.0 ? f.delivered / f.cpu : 0.0;
  std::printf("%-14s %.2f cores used, %9.0f calls/s per core = %5.1f%% of the floor's %.0f\n", what,
              f.cpu, perCore, ceiling > 0.0 ? 100.0 * perCore / ceiling : 0.0, ceiling);
}

void PrintHelp() {
  std::printf(
      "rooms_load: simulated players relaying remote calls through the room service, then a raw\n"
      "ENet echo and the loopback floor, all in one run.\n"
      "  --players N        players, in N/2 private rooms (10000)\n"
      "  --rate R           calls a second each player sends (15)\n"
      "  --seconds S        seconds measured per run (10)\n"
      "  --threads T        client threads simulating the players (8)\n"
      "  --listeners L      ENet listeners of the service (one per 3500 players)\n"
      "  --floor-seconds S  seconds spent measuring the loopback floor; 0 skips it (1)\n"
      "  --floor-only 1     measure the loopback floor alone\n"
      "  --help             this list\n");
}

}  // namespace

int main(int argc, char** argv) {
  int players = 10000, threads = 8, listeners = 0;
  double rate = 15.0, seconds = 10.0, floorSeconds = 1.0;
  bool floorOnly = false;
  // Help is looked for in a pass of its own, before the arguments are read in pairs, so it works
  // in any position and needs no value.
  for (int i = 1; i < argc; ++i) {
    std::string key = argv[i];
    if (key == "--help" || key == "-h") {
      PrintHelp();
      return 0;
    }
  }
  // The program name plus whole pairs makes an odd count, so an even one means that the last
  // option has no value.
  if (argc % 2 == 0) {
    std::fprintf(stderr, "rooms_load: option %s needs a value (--help lists them)\n",
                 argv[argc - 1]);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    // Text that is not a number reads as 0. The limits below turn that into 2 players, 1 thread or
    // the derived number of listeners.
    double value = std::atof(argv[i + 1]);
    if (key == "--players")
      players = static_cast<int>(value);
    else if (key == "--rate")
      rate = value;
    else if (key == "--seconds")
      seconds = value;
    else if (key == "--threads")
      threads = static_cast<int>(value);
    else if (key == "--listeners")
      listeners = static_cast<int>(value);
    else if (key == "--floor-seconds")
      floorSeconds = value;
    else if (key == "--floor-only")
      floorOnly = value != 0.0;
    else {
      std::fprintf(stderr, "rooms_load: unknown option %s (--help lists them)\n", key.c_str());
      return 2;
    }
  }
  // A room takes two players, so an odd number is rounded down (7 becomes 6) and 2 is the least.
  // Limiting threads to half the players then leaves at least one pair for each thread.
  players = std::max(2, players & ~1);
  threads = std::clamp(threads, 1, players / 2);
  // Rounds up, so that no listener is planned for more than 3500 players: 10,000 players give
  // 13,499 / 3500, which is 3 listeners.
  if (listeners <= 0) listeners = (players + 3499) / 3500;  // ENet allows 4095 peers a host
  Log::SetMinimumLevel(Log::Level::Warning);
  // The floor uses plain sockets, so this mode can finish before ENet is set up.
  if (floorOnly) {
    PrintFloor(floorSeconds, rate);
    return 0;
  }
  if (!EnetLibrary::Ensure()) return 1;

  std::printf(
      "%d players in %d rooms, %.0f calls/s each, %d listener(s), %d client threads, "
      "%.0f s measured\n",
      players, players / 2, rate, listeners, threads, seconds);

  RoomServerConfig config;
  config.bindHost = "127.0.0.1";
  config.regions = {{"eu", 0, listeners}};
  config.maxPlayers = players + 64;
  config.peersPerAddress = players + 64;  // every simulated player comes from loopback
  // Without this variable the turn length keeps the default of the config.
  if (const char* turn = std::getenv("TT_ROOMS_TURN_US")) config.turnMicroseconds = std::atoi(turn);
  auto service = std::make_unique<RoomServiceThread>(config, std::make_shared<LoadTokens>());
  if (!service->Start()) return 1;
  Figures rooms = Run(LoadThread::Mode::Rooms, service->endpoints(), players, threads, rate,
                      seconds, [&] { return service->CpuSeconds(); });
  uint64_t drops = service->metrics().drops;
  // The service is stopped before the echo server starts, so the two never compete for cores, and
  // the echo then gets the same players, rate and number of listeners.
  service->Stop();
  Print("rooms relay", rooms, players);
  if (drops)
    std::printf("  (the service dropped %llu peers)\n", static_cast<unsigned long long>(drops));

  RawEchoServer echo(listeners);
  if (!echo.Start()) return 1;
  Figures raw = Run(LoadThread::Mode::Echo, echo.endpoints(), players, threads, rate, seconds,
                    [&] { return echo.CpuSeconds(); });
  echo.Stop();
  Print("raw ENet echo", raw, players);
  // Cores used over calls a second gives CPU seconds a call, and the factor 1e6 makes that
  // milliseconds per 1000 calls: 0.75 of a core at 150,000 calls/s is 5 ms.
  std::printf("rooms/echo delivered ratio %.2f, CPU per 1000 calls: rooms %.3f ms, echo %.3f ms\n",
              raw.delivered > 0 ? rooms.delivered / raw.delivered : 0.0,
              rooms.delivered > 0 ? rooms.cpu * 1e6 / rooms.delivered : 0.0,
              raw.delivered > 0 ? raw.cpu * 1e6 / raw.delivered : 0.0);
  if (floorSeconds > 0) {
    // Measured after both servers have stopped, so their threads take no time from it. Both shares
    // are set against this one ceiling.
    double ceiling = PrintFloor(floorSeconds, rate);
    PrintShare("rooms relay", rooms, ceiling);
    PrintShare("raw ENet echo", raw, ceiling);
  }
  return 0;
}
