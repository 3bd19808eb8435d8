#include "app/OnlineServices.h"

#include "app/SignInStarter.h"
#include "common/DataJson.h"
#include "common/Log.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "match/CurveLibrary.h"
#include "platform/cloud/CloudStack.h"
#include "platform/engine/World.h"
#include "server/rooms/EmbeddedRooms.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

std::unique_ptr<OnlineServices> OnlineServices::Start(const OnlineOptions& options) {
  std::unique_ptr<OnlineServices> services(new OnlineServices());
  CloudOptions cloud;
  cloud.serverUrl = options.serverUrl;
  cloud.dataFolder = options.dataFolder;
  // The embedded backend starts with the game's default remote settings (halls online with
  // their fees); a real server's operator publishes them instead.
  std::string settingsError;
  const std::string settingsPath = CurveLibrary::AssetsFolder() + "/catalogue/gamesettings.json";
  if (auto settings = datajson::ReadObjectFile(settingsPath, &settingsError)) {
    cloud.defaultSettings = std::move(*settings);
  } else {
    Log::Warning("no default remote settings for the embedded backend: " + settingsError);
  }
  services->stack_ = CloudStack::Start(cloud, services->answers_);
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
  return services;
}

OnlineServices::~OnlineServices() {
  Detach();
  rooms_.reset();
  stack_.reset();  // sends what is queued, then stops the embedded server
  answers_.Drain();
}

void OnlineServices::Attach(World& world) {
  world_ = &world;
  poller_ = world.AddPoller([this] { answers_.Drain(); });
  Node* managers = world.CreateNode("OnlineManagers");
  // The managers told when the data is there, then the store itself.
  world.CreateBehaviour<TimersManager>("Timers", managers);
  world.CreateBehaviour<CollectionManager>("Collection", managers);
  world.CreateBehaviour<BagsManager>("Bags", managers);
  world.CreateBehaviour<StoreManager>("Store", managers);
  world.CreateBehaviour<LineupManager>("Lineups", managers);
  world.CreateBehaviour<UnlocksManager>("Unlocks", managers);
  world.CreateBehaviour<NotiBalls>("NotiBalls", managers);
  world.CreateBehaviour<HallManager>("Halls", managers);
  world.CreateBehaviour<RankManager>("Ranks", managers);
  world.CreateBehaviour<DataManager>("Data", managers);
  cloud_ = world.CreateBehaviour<CloudManager>("Cloud", managers);
  cloud_->SetServices(&stack_->database(), &stack_->auth());
  world.CreateBehaviour<SignInStarter>("SignIn", managers, stack_->auth());
}

void OnlineServices::Detach() {
  if (!world_) return;
  if (cloud_) cloud_->SetServices(nullptr, nullptr);  // sends unsaved changes first
  world_->RemovePoller(poller_);
  world_ = nullptr;
  cloud_ = nullptr;
}

bool OnlineServices::loaded() const {
  return cloud_ && cloud_->loadedData;
}

const std::string& OnlineServices::serverUrl() const {
  return stack_->serverUrl();
}

AuthService& OnlineServices::auth() {
  return stack_->auth();
}
