#pragma once

#include <optional>
#include <string>

// Checks a player's account token for the room service. Called on the service's token worker
// thread, never on its network thread, so an implementation may block (a database or an HTTP
// request) but must be safe to call from that one thread.
class TokenVerifier {
 public:
  virtual ~TokenVerifier() = default;
  // The account id the token belongs to, or nothing when it is unknown, expired or malformed.
  virtual std::optional<std::string> VerifyToken(const std::string& token) = 0;
};
