#pragma once

#include <cstdint>
#include <string>

class MatchmakingListener;
class RoomClient;

// The search for an opponent: the room service client and what this device's room is, the
// connection being made for a search and its kind, the bot fallback's countdown, the players
// online, and the private room's code with its reveal effect.
struct MatchmakingState {
  // The room service client in use (not owned), or nullptr: searches cannot start.
  RoomClient* roomClient = nullptr;
  // Hands the client's events to the controller once a client is handed over.
  MatchmakingListener* listener = nullptr;
  // Whether this device is in a multiplayer room, and whether it is its master.
  bool inRoom = false;
  bool isMasterClient = true;
  // A search is connecting or joining; its kind is "Normal", "Private" or "Tournament".
  bool isConnecting = false;
  std::string isConnectingType;
  bool isCreatingPrivateLobby = false;
  bool cancellingSearch = false;
  // The bot fallback.
  float matchBotTimer = 10.0f;
  float matchBotTimerMax = 10.0f;
  bool matchingBot = false;
  bool botAllowed = false;
  bool forcedBot = false;
  // The players online over the whole service, drifting between loads.
  int64_t playerCount = 0;
  // The private room's code and its reveal effect: the code shown settles one digit after
  // another, all digits keep changing while connecting.
  std::string codeGeneratingWantedCode;
  int codeGeneratingCurrentCharIndex = 0;
  int codeGeneratingCurrentCharChangesDone = 0;
  bool codeGeneratingConnectingPhase = false;
};
