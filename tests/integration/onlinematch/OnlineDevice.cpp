/*
 * Builds a headless phone for online match tests and lets several share one process. The managers
 * are reached through class-wide instance pointers, so one device's set is in place at a time: the
 * constructor and Use store the outgoing set before another takes over, and each entry point calls
 * Use first. Frames then advances the world, while Service pumps just the room client. RunDevices
 * interleaves the devices frame by frame so that calls can travel between them.
 */
#include "OnlineDevice.h"

#include <chrono>
#include <thread>

#include "CourtPortsOfManagers.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "flow/GameManager.h"
#include "flow/TournamentManager.h"
#include "game/AudioManager.h"
#include "game/UtilitiesManager.h"
#include "match/MatchNetwork.h"
#include "match/MatchScene.h"
#include "match/ScoreHandler.h"
#include "platform/net/enet/EnetRoomTransport.h"
#include "platform/phone/ProfanityFilter.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The device whose instances are in place, or null before the first is made and after the running
// one is destroyed.
OnlineDevice* current = nullptr;
}  // namespace

template <typename T>
void DeviceStatics::Keep(T& variable) {
  // Both lambdas share this one heap copy, so Save can be const and still refresh it. The variable
  // is captured by reference and must outlive the slots, as a static member does.
  auto value = std::make_shared<T>(variable);
  slots_.push_back(
      {[&variable, value] { *value = variable; }, [&variable, value] { variable = *value; }});
}

// ---------------------------------------------------------------------------------------------
// The statics of one device.

void DeviceStatics::Capture() {
  // Emptied first so that a second Capture does not register each variable twice.
  slots_.clear();
  Keep(GameManager::instance);
  Keep(ScoreHandler::instance);
  Keep(MatchNetwork::instance);
  Keep(AudioManager::instance);
  Keep(UtilitiesManager::instance);
  Keep(TimersManager::instance);
  Keep(CollectionManager::instance);
  Keep(BagsManager::instance);
  Keep(StoreManager::instance);
  Keep(LineupManager::instance);
  Keep(UnlocksManager::instance);
  Keep(NotiBalls::instance);
  Keep(HallManager::instance);
  Keep(RankManager::instance);
  Keep(DataManager::instance);
  Keep(CloudManager::instance);
  Keep(TournamentManager::instance);
}

void DeviceStatics::Save() const {
  for (const Slot& slot : slots_) slot.save();
}

void DeviceStatics::Activate() const {
  for (const Slot& slot : slots_) slot.restore();
}

// ---------------------------------------------------------------------------------------------
// The device.

// Answers the room service the way the game's search does once a room is full.
class OnlineDevice::Listener : public RoomListener {
 public:
  explicit Listener(OnlineDevice& device) : device_(device) {}
  void OnConnectedToMaster() override { device_.events.push_back("connected"); }
  void OnJoinedRoom() override {
    device_.events.push_back("joined");
    device_.game->SetRoomStatus(true, device_.client->IsMasterClient());
    Full();
  }
  void OnPlayerEnteredRoom(const RoomPlayer& player) override {
    device_.events.push_back("entered " + player.userId);
    Full();
  }
  void OnPlayerLeftRoom(const RoomPlayer& player) override {
    device_.events.push_back("left " + player.userId);
  }

 private:
  // The creator joins alone with a count of 1, so its match starts from OnPlayerEnteredRoom; the
  // second player already counts 2 in OnJoinedRoom. Master status is refreshed first, so it is
  // current when the match start is announced.
  void Full() {
    device_.game->SetRoomStatus(device_.game->IsInRoom(), device_.client->IsMasterClient());
    const RoomState* room = device_.client->room();
    if (room && room->playerCount() == 2) device_.game->OnBothPlayersJoined(false);
  }
  OnlineDevice& device_;
};

OnlineDevice::OnlineDevice(const std::string& playerName, const RoomClientConfig& rooms,
                           uint64_t seed, bool flowSearches)
    : name(playerName), account(playerName), flowSearches_(flowSearches) {
  // Must come before the new managers are made, because they replace the instances that the
  // running device still needs.
  if (current) current->statics.Save();
  world = std::make_unique<World>(seed);
  backend = std::make_unique<HeadlessBackend>(*world);
  game = world->CreateBehaviour<GameManager>("GameManager", nullptr);
  auto* courtPorts = game->node()->AddComponent<CourtPortsOfManagers>(*game);
  MatchScene::Parts parts = MatchScene::Build(*world, courtPorts->Ports());
  score = parts.score;
  you = parts.you;
  opponent = parts.opponent;
  Node* managers = world->CreateNode("Managers");
  // Filled in before the managers that are given ports are created.
  ports.flow = game;
  world->CreateBehaviour<UtilitiesManager>("Utilities", managers, ProfanityFilter::Shipped());
  auto* timers = world->CreateBehaviour<TimersManager>("Timers", managers, ports);
  collection = world->CreateBehaviour<CollectionManager>("Collection", managers, ports);
  auto* bags = world->CreateBehaviour<BagsManager>("Bags", managers, ports);
  auto* store = world->CreateBehaviour<StoreManager>("Store", managers, ports);
  auto* lineups = world->CreateBehaviour<LineupManager>("Lineups", managers, ports);
  auto* unlocks = world->CreateBehaviour<UnlocksManager>("Unlocks", managers);
  auto* notiBalls = world->CreateBehaviour<NotiBalls>("NotiBalls", managers);
  auto* halls = world->CreateBehaviour<HallManager>("Halls", managers, ports);
  world->CreateBehaviour<RankManager>("Ranks", managers);
  auto* data = world->CreateBehaviour<DataManager>("Data", managers, halls, collection);
  cloud = world->CreateBehaviour<CloudManager>("Cloud", managers, ports);
  // Subscriptions wait until here because they need the cloud, timers and data managers to exist.
  timers->Subscribe(*cloud);
  collection->Subscribe(*cloud);
  bags->Subscribe(*cloud, *timers);
  store->Subscribe(*timers);
  lineups->Subscribe(*cloud);
  unlocks->Subscribe(*data);
  notiBalls->Subscribe(*data);
  halls->Subscribe(*cloud, *data);
  cloud->SetServices(nullptr, &account);

  client = MakeEnetRoomClient(rooms);
  client->SetAuthToken("token-" + playerName);
  client->SetNickname(playerName);
  client->AttachTo(*world);
  listener_ = std::make_unique<Listener>(*this);
  // One route or the other handles room events, and the destructor must undo the same one.
  if (flowSearches_) {
    game->SetRoomClient(client.get());
  } else {
    client->AddListener(listener_.get());
    game->AttachMatchCalls(client.get());
  }
  // Taken once all the managers exist; instances that change later are picked up by the next Save.
  statics.Capture();
  current = this;
  backend->RunFrames(1, kFrame);
}

OnlineDevice::~OnlineDevice() {
  Use();
  // Cleared so that the next Use or constructor does not save into a destroyed device.
  current = nullptr;
  if (flowSearches_) {
    game->SetRoomClient(nullptr);
  } else {
    client->RemoveListener(listener_.get());
    game->AttachMatchCalls(nullptr);
  }
  cloud->SetServices(nullptr, nullptr);
  // The backend refers to the world, so it goes first. The client goes last; the default member
  // order would destroy it before the world.
  backend.reset();
  world.reset();
  client.reset();
}

void OnlineDevice::Use() {
  if (current == this) return;
  if (current) current->statics.Save();
  statics.Activate();
  current = this;
}

void OnlineDevice::Frames(int n) {
  Use();
  backend->RunFrames(n, kFrame);
}

void OnlineDevice::Service() {
  Use();
  client->Service();
}

bool RunDevices(const std::vector<OnlineDevice*>& devices, const std::function<bool()>& done,
                double gameSeconds) {
  // Truncates: 5 seconds gives 299 frames, since the float 1/60 is slightly above the exact value.
  const int frames = static_cast<int>(gameSeconds / kFrame);
  for (int i = 0; i < frames; ++i) {
    // Runs with whichever device ran last in place, so a condition that reaches a manager through
    // its instance must call Use itself.
    if (done()) return true;
    for (OnlineDevice* device : devices) device->Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  // Checks once more, so a condition met by the last frame still counts.
  return done();
}
