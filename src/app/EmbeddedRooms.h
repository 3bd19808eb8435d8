#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/net/RoomClient.h"
#include "server/rooms/RoomServiceThread.h"
#include "server/rooms/TokenVerifier.h"

// The game's in-process room service: one region on loopback at a free port, so the bot
// fallback and private rooms work on one machine with no server configured.
struct EmbeddedRooms {
  std::unique_ptr<RoomServiceThread> service;
  // The client configuration that reaches it.
  RoomClientConfig clientConfig;
};

// Starts the in-process service for region (default "eu") checking tokens with verifier;
// nothing (logged) when it cannot start.
std::optional<EmbeddedRooms> StartEmbeddedRooms(std::shared_ptr<TokenVerifier> verifier,
                                                const std::string& gameVersion = "26",
                                                const std::string& region = "eu");
// The same, checking tokens through the accounts API of the game's (embedded) server at
// accountsUrl, such as "http://127.0.0.1:PORT".
std::optional<EmbeddedRooms> StartEmbeddedRooms(const std::string& accountsUrl,
                                                const std::string& gameVersion = "26",
                                                const std::string& region = "eu");
