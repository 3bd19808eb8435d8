#pragma once

#include <memory>

#include "server/http/ServerModule.h"
#include "server/rooms/RoomServiceThread.h"

// The rooms module of tabletide-server: the room service on its region listeners, checking
// players' tokens against the accounts module in-process, with its counters on /metrics.
class RoomsModule : public ServerModule {
 public:
  ~RoomsModule() override;
  std::string Name() const override { return "rooms"; }
  std::vector<ServerOption> Options() const override;
  bool Start(ServerContext& context) override;
  void Stop() override;
  // The running service (nullptr before Start), for tests in the same process.
  RoomServiceThread* service() { return service_.get(); }

 private:
  std::shared_ptr<RoomServiceThread> service_;
};
