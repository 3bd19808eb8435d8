/*
 * Builds the service and clients that room tests run on, and drives the clients by hand.
 * Connecting and waiting both come down to PumpUntil, which services the listed players on the
 * calling thread and tests a condition, usually a line in a player's event log. A player left out
 * of the list is not serviced during that wait.
 */
#include "RoomsTestKit.h"

#include <algorithm>
#include <chrono>
#include <thread>

std::optional<std::string> TestTokens::VerifyToken(const std::string& token) {
  const std::string prefix = "token-";
  // A bare "token-" is refused as well, so no account has an empty name; "token-a" gives "user-a".
  if (token.rfind(prefix, 0) != 0 || token.size() == prefix.size()) return std::nullopt;
  return "user-" + token.substr(prefix.size());
}

bool EventLog::Has(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

TestPlayer::TestPlayer(const std::string& playerName, const RoomClientConfig& config)
    : name(playerName) {
  auto link = std::make_unique<EnetRoomTransport>();
  transport = link.get();
  client = std::make_unique<RoomClient>(std::move(link), config);
  client->AddListener(&events);
  client->SetAuthToken("token-" + playerName);
  client->SetNickname(playerName);
}

TestPlayer::~TestPlayer() {
  // events is declared after client and so dies first; unhooking it here keeps the client from
  // calling a destroyed log.
  client->RemoveListener(&events);
}

TestService::TestService(const std::vector<std::string>& regions, const std::string& gameVersion) {
  RoomServerConfig config;
  config.bindHost = "127.0.0.1";
  for (const std::string& region : regions) config.regions.push_back({region, 0, 1});
  config.gameVersion = gameVersion;
  config.pollMilliseconds = 2;
  service = std::make_unique<RoomServiceThread>(config, std::make_shared<TestTokens>());
  service->Start();
}

RoomClientConfig TestService::ClientConfig() const {
  RoomClientConfig config;
  config.regions = service->endpoints();
  return config;
}

bool PumpUntil(const std::vector<TestPlayer*>& players, const std::function<bool()>& done,
               double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the deadline, so one that already holds succeeds without
  // servicing anyone.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (TestPlayer* player : players) player->client->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool ConnectAndWait(TestPlayer& player, const std::string& region) {
  bool started = region.empty() ? player.client->ConnectToBestRegion("26")
                                : player.client->ConnectToRegion(region, "26");
  if (!started) return false;
  return PumpUntil({&player},
                   [&] {
                     // A disconnect also ends the wait, so a refusal fails at once instead of
                     // using up the timeout. The log is not cleared here: an earlier "connected"
                     // line would count.
                     return player.events.Has("connected") ||
                            player.client->state() == ClientState::Disconnected;
                   }) &&
         player.events.Has("connected");
}
