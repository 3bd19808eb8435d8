#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SettingsPanel.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

class FlowControls;
class Node;

// The settings screen's logic and the device switches: music, sound and the battery saver (kept
// in the device settings, applied to the sound system and the frame rate), the platform sign-in
// entry, the links opened in the browser, the code field with its hidden commands, the
// rate-the-game prompt shown once, and the move of the screens' top parts below a notch. The
// screens listen to its signals and read its state when they draw.
class SettingsManager : public Behaviour, public SettingsPanel {
 public:
  static SettingsManager* instance;

  // Device settings keys.
  static constexpr std::string_view kSoundKey = "faab";
  static constexpr std::string_view kMusicKey = "faac";
  static constexpr std::string_view kBatterySaverKey = "faag";
  static constexpr std::string_view kRatedKey = "RatedGame";
  // The frame rate the battery saver holds the game to.
  static constexpr int kBatterySaverFrameRate = 30;
  // The most a notch moves the screens' top parts down, in pixels.
  static constexpr float kLongestNotch = 70.0f;
  // Shown by the privacy entry when the remote settings carry no address.
  static constexpr std::string_view kBuiltInPrivacyPage = "https://tabletide-zeder.example/privacy";
  static constexpr std::string_view kRateText = "Rating the game would help us a lot!";

  SettingsManager();
  ~SettingsManager() override;

  // Where pop-up messages go (the flow controller); null shows none.
  FlowControls* flow = nullptr;
  // The platform sign-in (the sign-in screens fill it; until then the entry says it is coming).
  std::function<void(std::string_view from)> platformLogin;
  // Whether the account is linked to the platform; unset asks the cloud manager's providers.
  std::function<bool()> platformLinked;
  // Signs the player out (the sign-in screens fill it).
  std::function<void()> logOut;
  // Plays the tutorial again (the tutorial fills it).
  std::function<void()> replayTutorial;
  // The app's version and how it was installed, for the version command.
  std::string appVersion = "0.1";
  std::string installerName = "none";
  std::string installMode = "Desktop";
  // Objects moved down below a notch at start, the strip drawn behind the notch and the part
  // shortened by it.
  std::vector<Node*> adjustForNotch;
  Node* topDarkener = nullptr;
  Node* menuToResize = nullptr;

  // The settings screen opens (true) or closes (false).
  Signal<bool> settingsShown;
  // The rate-the-game screen opens (true) or closes (false).
  Signal<bool> rateShown;
  // The switches or the sign-in entry changed: the screen draws them again.
  Signal<> changed;

  // ---- State the screens draw ----
  bool musicOn() const;
  bool soundOn() const;
  bool batterySaverOn() const;
  // The sign-in entry's text and whether it shows the account as synced.
  const std::string& loginText() const { return loginText_; }
  bool loginSynced() const { return loginSynced_; }
  // The terms entry is shown only when the remote settings give its address.
  bool termsShown() const { return termsShown_; }
  // The version line at the foot of the settings screen.
  std::string VersionText() const;
  // The pixels a notch takes off the top of the screen (at most kLongestNotch).
  float NotchInset() const;

  // ---- The settings screen ----
  // Draws the switches and entries again from the stored values.
  void UpdateSettings(bool refresh) override;
  // The gear was pressed: refreshes and opens the screen.
  void EnterSettings();
  void OpenSettings();
  void CloseSettings();
  // Flips a switch, stores it and applies it.
  void ToggleMusicOnOff();
  void ToggleAudioOnOff();
  void ToggleBatterySaver();
  // Reads the sign-in state into the entry (called whenever it may have changed).
  void UpdateLoginButtons();
  // The sign-in entry was pressed.
  void LoginPressed();

  // ---- Links ----
  // An address of the remote settings' "Links", empty when there is none.
  static std::string GetLink(std::string_view key);
  void OpenPrivacy();
  void OpenTerms();
  void OpenStorePage();
  // Ends the app.
  void QuitApp();

  // ---- Rate prompt ----
  // After a won match: shows the rate screen once per device, after more than one win; true
  // when it was shown.
  bool PromptRateGame();
  void ShowRatePrompt() override { PromptRateGame(); }
  // Rates: opens the store page and closes the rate screen.
  void RateGame();
  void CloseRateScreen();
  bool rateScreenOpen() const { return rateOpen_; }

  // ---- The code field ----
  // The code field's confirm: every entry is an invalid code, and a few are commands as well.
  void RedeemItem(std::string_view entry);

  // ---- Notch ----
  // Moves the notch objects down and shortens the menu by the notch, once at start.
  void HandleNotch();
  // Moves one object down below the notch.
  void FixEntryForNotch(Node* object);
  // The notch's height in an object's own units.
  float NotchUnits(const Node* object) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Flip(std::string_view key);
  void Pop(std::string_view message);
  bool OpenAddress(const std::string& url);
  std::string loginText_;
  bool loginSynced_ = false;
  bool termsShown_ = false;
  bool rateOpen_ = false;
  bool notchHandled_ = false;
  int wantedFrameRate_ = 0;   // what the game asked for before the saver held it down
  int appliedFrameRate_ = 0;  // what the saver last set
};
