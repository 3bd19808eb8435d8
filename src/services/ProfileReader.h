#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DataValue.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

class CloudManager;

// Any player's profile, read for the profile screen: the player's own (from the data store),
// another player's (their document in "users", which the server shows in part), or a bot's (made
// up from its invented statistics after a short pretend load). It also sends the feedback form.
class ProfileReader : public Behaviour {
 public:
  // What the profile screen shows.
  struct Profile {
    bool own = false;
    bool bot = false;
    std::string name;  // filtered for other players
    int avatar = 0;    // -1 when the screen should take the document's (it clamps to its range)
    int32_t trophies = 0;
    int64_t games = 0, wins = 0, shots = 0, winnings = 0;
    std::string gamesText, winsText, winRatioText, shotsText, winningsText;
    std::vector<std::string> badges;         // "Name" first, then the document's
    DataValue stats = DataValue(DataMap{});  // the statistics, for the avatars they unlock
    DataList history;                        // the last matches, oldest first
  };

  // The feedback's collection, and its bounds in letters.
  static constexpr std::string_view kFeedbackCollection = "feedback";
  static constexpr size_t kFeedbackShortest = 4;
  static constexpr size_t kFeedbackLongest = 200;

  explicit ProfileReader(CloudManager& cloud) : cloud_(cloud) { instance = this; }
  ~ProfileReader() override;

  // The one profile reader of the running game, or nullptr.
  static ProfileReader* instance;

  // Opens the player's own profile.
  void OpenOwn();
  // Opens another player's profile by user id, with the name and avatar the meeting showed.
  void OpenPlayer(const std::string& userId, const std::string& nameOverride, int avatarOverride);
  // Opens a bot's profile: its made-up statistics ("Stats", "trophy", "MatchHistory") after a
  // pretend load of 0.3 to 1.2 seconds.
  void OpenBot(DataMap botProfile, const std::string& nameOverride, int avatarOverride);
  // Fills a profile from a profile map (nullopt: none was found).
  void LoadedProfile(const std::optional<DataMap>& map, const std::string& nameOverride,
                     int avatarOverride, bool own, bool bot = false);

  // True while a profile is being read.
  bool loading() const { return loading_; }
  // The profile shown, once read.
  const std::optional<Profile>& profile() const { return profile_; }
  // A profile was read (the screen redraws), or a read found nothing.
  Signal<> loaded;

  // Sends a feedback text into the player's feedback document; empty when sent, else why not
  // (too short, too long, nobody signed in), as one sentence for the player.
  std::string SendFeedback(const std::string& text);

 private:
  Sequence LoadProfileFakeDelay(DataMap map, std::string name, int avatar);
  void Refuse(const std::string& message);

  CloudManager& cloud_;
  bool loading_ = false;
  std::optional<Profile> profile_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
