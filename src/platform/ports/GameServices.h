#pragma once

#include <functional>
#include <optional>
#include <string>

// The platform game services: interactive sign-in, one-time server authorisation codes for the
// game's own backend, and achievement reports. Answers arrive on the main thread.
class GameServices {
 public:
  virtual ~GameServices() = default;
  // The provider word of these services, such as "playgames".
  virtual std::string provider() const = 0;
  // Signs the player in; interactive shows the platform's own sign-in, else it is silent.
  virtual void SignIn(bool interactive, std::function<void(bool ok)> done) = 0;
  // True while signed in.
  virtual bool signedIn() const = 0;
  // Asks for a one-time server authorisation code for the backend.
  virtual void RequestServerAuthCode(std::function<void(std::optional<std::string> code)> done) = 0;
  // Reports progress (0 to 100) on an achievement.
  virtual void ReportAchievement(const std::string& id, double progress) = 0;
  // Signs out of the services.
  virtual void SignOut() = 0;
};
