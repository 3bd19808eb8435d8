#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/TokenFile.h"
#include "platform/ports/GameServices.h"

class HttpWorker;
class MainThreadQueue;

// What the player types into the platform's own sign-in.
struct PlatformLogin {
  std::string name;
  std::string password;
  bool createAccount = false;  // make the platform account first
};

// The platform game services stand-in on desktop: platform accounts with a name and a password
// on the backend, a platform session kept in the player's data folder (readable by the player
// only), and one-time server authorisation codes for the game's own sign-in ("playgames").
// The password is sent once to sign in and never kept. Achievements completed while signed in
// are logged and kept through a keeper (the player's data), each reported once. Answers arrive
// on the main thread.
class PlatformGameServices : public GameServices {
 public:
  // Asks the player for a name and password; answers nullopt when the player cancels.
  using LoginPrompt = std::function<void(std::function<void(std::optional<PlatformLogin>)> answer)>;
  // Where the unlocked achievements are kept between runs: read at each report, written with
  // each new one.
  struct AchievementKeeper {
    std::function<std::vector<std::string>()> read;
    std::function<void(const std::vector<std::string>& unlocked)> write;
  };

  PlatformGameServices(const std::string& serverUrl, const std::filesystem::path& dataFolder,
                       MainThreadQueue& mainThread, LoginPrompt prompt = {});
  ~PlatformGameServices() override;

  std::string provider() const override { return "playgames"; }
  void SignIn(bool interactive, std::function<void(bool ok)> done) override;
  bool signedIn() const override { return !session_.empty(); }
  void RequestServerAuthCode(std::function<void(std::optional<std::string> code)> done) override;
  void ReportAchievement(const std::string& id, double progress) override;
  void SignOut() override;
  // Sets who answers the interactive sign-in.
  void SetLoginPrompt(LoginPrompt prompt) { prompt_ = std::move(prompt); }
  // Sets where the unlocked achievements are kept; without one they last for this run only.
  void SetAchievementKeeper(AchievementKeeper keeper) { keeper_ = std::move(keeper); }
  // The achievements unlocked so far, as kept (or in this run, without a keeper).
  std::vector<std::string> unlockedAchievements() const;

 private:
  void SignInWith(const PlatformLogin& login, std::function<void(bool ok)> done);

  TokenFile sessionFile_;
  LoginPrompt prompt_;
  std::string session_;  // main thread only
  AchievementKeeper keeper_;
  std::set<std::string> achievements_;  // without a keeper
  // Last, so it is destroyed first: its jobs still use the members above while it finishes.
  std::unique_ptr<HttpWorker> worker_;
};
