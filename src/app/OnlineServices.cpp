#include "app/OnlineServices.h"

#include <cstdlib>

#include "app/EmbeddedRooms.h"
#include "app/GameCloud.h"
#include "common/DataJson.h"
#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "game/CurveLibrary.h"
#include "platform/cloud/AnalyticsSender.h"
#include "platform/cloud/PlatformGameServices.h"
#include "platform/engine/World.h"
#include "platform/net/enet/EnetRoomTransport.h"
#include "platform/ports/AuthService.h"
#include "protocol/RoomRegions.h"
#include "services/CloudManager.h"
#include "services/LoginFlow.h"
#include "services/ProfileReader.h"

namespace {

// Where the player's data keeps the platform achievements unlocked so far (a list of ids).
constexpr std::string_view kPlatformAchievementsKey = "PlatformAchievements";

// The rooms of a configured server: --rooms (else TABLETIDE_ROOMS) lists them as "region:port" on
// the server's host or "region:host:port", separated by commas; without it, eu at port 5055.
RoomClientConfig RoomsOfServer(const std::string& serverUrl, const std::string& rooms) {
  std::string host = serverUrl;
  if (size_t scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
  host = host.substr(0, host.find_first_of(":/"));
  const char* listed = std::getenv("TABLETIDE_ROOMS");
  std::string regionList = !rooms.empty() ? rooms : listed && *listed ? listed : "eu:5055";
  RoomClientConfig config;
  size_t start = 0;
  while (start <= regionList.size()) {
    size_t end = regionList.find(',', start);
    if (end == std::string::npos) end = regionList.size();
    std::string entry = regionList.substr(start, end - start);
    start = end + 1;
    size_t first = entry.find(':');
    size_t last = entry.rfind(':');
    if (first == std::string::npos) continue;
    RegionEndpoint endpoint;
    endpoint.region = entry.substr(0, first);
    endpoint.host = first == last ? host : entry.substr(first + 1, last - first - 1);
    int port = std::atoi(entry.c_str() + last + 1);
    if (!RoomRegions::IsKnown(endpoint.region) || endpoint.host.empty() || port <= 0 ||
        port > 65535) {
      Log::Warning("rooms: ignoring " + entry);
      continue;
    }
    endpoint.port = static_cast<uint16_t>(port);
    config.regions.push_back(endpoint);
  }
  return config;
}

}  // namespace

std::unique_ptr<OnlineServices> OnlineServices::Start(const OnlineOptions& options) {
  std::unique_ptr<OnlineServices> services(new OnlineServices());
  GameCloudOptions cloud;
  cloud.serverUrl = options.serverUrl;
  cloud.dataFolder = options.dataFolder;
  cloud.requestTime = options.requestTime;
  // The embedded backend starts with the game's default remote settings (halls online with
  // their fees); a real server's operator publishes them instead.
  std::string settingsError;
  const std::string settingsPath = CurveLibrary::AssetsFolder() + "/catalogue/gamesettings.json";
  if (auto settings = datajson::ReadObjectFile(settingsPath, &settingsError)) {
    cloud.defaultSettings = std::move(*settings);
  } else {
    Log::Warning("no default remote settings for the embedded backend: " + settingsError);
  }
  cloud.notices = &services->notices_;
  services->stack_ = GameCloud::Start(cloud, services->answers_);
  if (!services->stack_) {
    Log::Error("the game's backend did not start; playing without saving progress");
    return nullptr;
  }
  Log::Info(std::string("backend: ") + services->stack_->serverUrl() +
            (services->stack_->embedded() ? " (embedded)" : ""));
  // With the embedded backend the rooms run in the game too (one region on loopback), checking
  // players' tokens with the embedded accounts, so private rooms work on one machine.
  if (services->stack_->embedded()) {
    if (auto rooms = StartEmbeddedRooms(services->stack_->serverUrl()))
      services->rooms_ = std::make_unique<EmbeddedRooms>(std::move(*rooms));
  }
  RoomClientConfig roomsConfig = services->rooms_
                                     ? services->rooms_->clientConfig
                                     : RoomsOfServer(services->stack_->serverUrl(), options.rooms);
  for (const RegionEndpoint& r : roomsConfig.regions)
    Log::Info("rooms: " + r.region + " at " + r.host + ":" + std::to_string(r.port) +
              (services->rooms_ ? " (embedded)" : ""));
  services->roomClient_ = MakeEnetRoomClient(std::move(roomsConfig));
  AnalyticsSenderOptions analytics;
  analytics.serverUrl = services->stack_->serverUrl();
  analytics.keptFile = options.dataFolder / "analytics-waiting.json";
  analytics.token = [auth = &services->stack_->auth()] { return auth->AccessToken(); };
  analytics.moveName = [](int move) {
    const CollectionManager* collection = CollectionManager::instance;
    const auto* names = collection ? &collection->catalogue.moves.names : nullptr;
    return names && move >= 0 && move < static_cast<int>(names->size()) ? (*names)[move]
                                                                        : std::string();
  };
  services->analytics_ = std::make_unique<AnalyticsSender>(std::move(analytics));
  // The platform's sign-in stand-in lives on the same backend.
  services->platform_ = std::make_unique<PlatformGameServices>(
      services->stack_->serverUrl(), options.dataFolder, services->answers_);
  services->guestByItself_ = options.guestByItself;
  return services;
}

OnlineServices::~OnlineServices() {
  Detach();
  roomClient_.reset();  // leaves the room service before it stops
  analytics_.reset();   // keeps what it could not send
  rooms_.reset();
  platform_.reset();
  stack_.reset();  // sends what is queued, then stops the embedded server
  answers_.Drain();
}

void OnlineServices::Attach(World& world, CloudManager& cloud, Node* managers) {
  world_ = &world;
  poller_ = world.AddPoller([this] { answers_.Drain(); });
  cloud_ = &cloud;
  cloud_->SetServices(&stack_->database(), &stack_->auth());
  world.CreateBehaviour<ProfileReader>("Profiles", managers, cloud);
  login_ = world.CreateBehaviour<LoginFlow>("Login", managers, stack_->auth(), platform_.get(),
                                            cloud, guestByItself_);
  login_->payCash = [](int32_t cash) {
    CollectionManager* collection = CollectionManager::instance;
    return collection && collection->ModifyAmount(words::kAmountSpecialCurrency, cash);
  };
  // The platform's unlocked achievements are kept in the player's data, under a key of their
  // own.
  CloudManager* data = &cloud;
  platform_->SetAchievementKeeper({[data] {
                                     std::vector<std::string> ids;
                                     const DataValue kept = data->Read(kPlatformAchievementsKey);
                                     if (const DataList* list = kept.AsList())
                                       for (const DataValue& id : *list)
                                         if (const std::string* text = id.AsText())
                                           ids.push_back(*text);
                                     return ids;
                                   },
                                   [data](const std::vector<std::string>& ids) {
                                     DataList list(ids.begin(), ids.end());
                                     data->Write(kPlatformAchievementsKey,
                                                 DataValue(std::move(list)));
                                   }});
  // The platform's own sign-in asks through the login screen's panel.
  LoginFlow* login = login_;
  platform_->SetLoginPrompt([login](std::function<void(std::optional<PlatformLogin>)> answer) {
    login->AskPlatformLogin([answer](std::optional<LoginFlow::PlatformAnswer> typed) {
      if (!typed) return answer(std::nullopt);
      answer(PlatformLogin{typed->name, typed->password, typed->createAccount});
    });
  });
  // The game controller finds its opponents through the room client.
  roomPoller_ = roomClient_->AttachTo(world);
  if (GameManager::instance) GameManager::instance->SetRoomClient(roomClient_.get());
}

void OnlineServices::Detach() {
  if (!world_) return;
  if (cloud_) cloud_->SetServices(nullptr, nullptr);  // sends unsaved changes first
  if (GameManager::instance) GameManager::instance->SetRoomClient(nullptr);
  world_->RemovePoller(roomPoller_);
  world_->RemovePoller(poller_);
  if (platform_) platform_->SetLoginPrompt({});
  if (platform_) platform_->SetAchievementKeeper({});
  world_ = nullptr;
  cloud_ = nullptr;
  login_ = nullptr;
}

bool OnlineServices::loaded() const {
  return cloud_ && cloud_->loadedData;
}

const std::string& OnlineServices::serverUrl() const {
  return stack_->serverUrl();
}

Analytics* OnlineServices::analytics() const {
  return analytics_.get();
}

AuthService& OnlineServices::auth() {
  return stack_->auth();
}
