#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/RoomClient.h"
#include "platform/net/enet/EnetRoomTransport.h"
#include "server/rooms/RoomServiceThread.h"
#include "server/rooms/TokenVerifier.h"

// Tokens handed out by the test: "token-NAME" belongs to the account "user-NAME".
class TestTokens : public TokenVerifier {
 public:
  std::optional<std::string> VerifyToken(const std::string& token) override;
};

// Records a room client's events as short lines ("joined", "entered 2", "master 2", ...).
class EventLog : public RoomListener {
 public:
  void OnConnectedToMaster() override { Add("connected"); }
  void OnJoinedRoom() override { Add("joined"); }
  void OnPlayerEnteredRoom(const RoomPlayer& p) override { Add("entered " + p.userId); }
  void OnPlayerLeftRoom(const RoomPlayer& p) override { Add("left " + p.userId); }
  void OnMasterClientSwitched(const RoomPlayer& p) override { Add("master " + p.userId); }
  void OnLeftRoom() override { Add("left room"); }
  void OnJoinRandomFailed(JoinFailure f, const std::string&) override {
    Add(std::string("random failed ") + JoinFailureName(f));
  }
  void OnCreateRoomFailed(JoinFailure f, const std::string&) override {
    Add(std::string("create failed ") + JoinFailureName(f));
  }
  void OnJoinRoomFailed(JoinFailure f, const std::string&) override {
    Add(std::string("join failed ") + JoinFailureName(f));
  }
  void OnDisconnected(DisconnectCause c) override {
    Add(std::string("disconnected ") + DisconnectCauseName(c));
  }

  bool Has(const std::string& line) const;
  const std::vector<std::string>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string> lines_;
};

// One game client in a test: a real ENet room client with its event log.
struct TestPlayer {
  TestPlayer(const std::string& name, const RoomClientConfig& config);
  ~TestPlayer();
  std::unique_ptr<RoomClient> client;
  EnetRoomTransport* transport = nullptr;  // the client's, owned by it
  EventLog events;
  std::string name;
};

// A running room service on loopback for the tests.
struct TestService {
  explicit TestService(const std::vector<std::string>& regions = {"eu"},
                       const std::string& gameVersion = "26");
  RoomClientConfig ClientConfig() const;
  std::unique_ptr<RoomServiceThread> service;
};

// Pumps every player until done() holds or seconds pass; returns done().
bool PumpUntil(const std::vector<TestPlayer*>& players, const std::function<bool()>& done,
               double seconds = 5.0);
// Connects a player to a region (or the best region) and waits for the welcome.
bool ConnectAndWait(TestPlayer& player, const std::string& region = "");
