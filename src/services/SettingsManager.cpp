/*
 * Keeps the device switches and the state that the settings screens draw. Awake stores missing
 * defaults before it has the sound system apply them; each toggle then flips its stored value,
 * applies it and goes through UpdateSettings, which ends by emitting changed. Update holds the
 * frame rate and the strip behind the notch in step with the current state, while HandleNotch
 * shifts the layout a single time. Links are looked up in the cloud manager's settings on each
 * request, and messages for the player go through Pop, which logs them even when no flow
 * controller is set.
 */
#include "services/SettingsManager.h"

#include <algorithm>
#include <cctype>

#include "common/Log.h"
#include "game/AudioManager.h"
#include "game/FlowControls.h"
#include "game/GameVersion.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/settings/DeviceSettings.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

SettingsManager* SettingsManager::instance = nullptr;

namespace {
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

SettingsManager::SettingsManager() {
  instance = this;
}

// Clears the shared pointer only when it still names this object, so a manager created later keeps
// its registration.
SettingsManager::~SettingsManager() {
  if (instance == this) instance = nullptr;
}

void SettingsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SettingsManager::Awake() {
  if (DeviceSettings* settings = world()->settings()) {
    // The HasKey checks keep a choice the player made earlier; the defaults fill in only what has
    // never been stored.
    if (!settings->HasKey(kMusicKey)) settings->SetInt(kMusicKey, 1);
    if (!settings->HasKey(kSoundKey)) settings->SetInt(kSoundKey, 1);
    if (!settings->HasKey(kBatterySaverKey)) settings->SetInt(kBatterySaverKey, 0);
  }
  if (AudioManager* audio = AudioManager::instance) {
    audio->HandleMusicOnOff();
    audio->HandleAudioOnOff();
  }
  UpdateSettings(true);
}

void SettingsManager::Start() {
  HandleNotch();
}

// ---------------------------------------------------------------- switches

bool SettingsManager::musicOn() const {
  DeviceSettings* settings = world() ? world()->settings() : nullptr;
  return !settings || settings->GetInt(kMusicKey, 1) == 1;
}

// Without a world or device settings the sound counts as on, the same default a missing key gets;
// the battery saver counts as off in both cases.
bool SettingsManager::soundOn() const {
  DeviceSettings* settings = world() ? world()->settings() : nullptr;
  return !settings || settings->GetInt(kSoundKey, 1) == 1;
}

bool SettingsManager::batterySaverOn() const {
  DeviceSettings* settings = world() ? world()->settings() : nullptr;
  return settings && settings->GetInt(kBatterySaverKey, 0) == 1;
}

// The parameter is ignored. termsShown_ must be set before UpdateLoginButtons, because that call
// emits changed and the listeners read the new state then.
void SettingsManager::UpdateSettings(bool) {
  termsShown_ = !GetLink("AndroidTerms").empty();
  UpdateLoginButtons();
}

void SettingsManager::EnterSettings() {
  UpdateSettings(true);
  OpenSettings();
}

void SettingsManager::OpenSettings() {
  settingsShown.Emit(true);
}

void SettingsManager::CloseSettings() {
  settingsShown.Emit(false);
}

// Returns the new state, or false when there are no device settings. The fallback must match the
// one in the switch's reader: a missing music key reads as 1, so the first flip stores 0, while a
// missing battery saver key reads as 0 and becomes 1. A stored value other than 1 counts as off.
bool SettingsManager::Flip(std::string_view key) {
  DeviceSettings* settings = world()->settings();
  if (!settings) return false;
  const int value = settings->GetInt(key, key == kBatterySaverKey ? 0 : 1) == 1 ? 0 : 1;
  settings->SetInt(key, value);
  return value == 1;
}

void SettingsManager::ToggleMusicOnOff() {
  Flip(kMusicKey);
  if (AudioManager* audio = AudioManager::instance) audio->HandleMusicOnOff();
  UpdateSettings(true);
}

void SettingsManager::ToggleAudioOnOff() {
  Flip(kSoundKey);
  if (AudioManager* audio = AudioManager::instance) audio->HandleAudioOnOff();
  UpdateSettings(true);
}

void SettingsManager::ToggleBatterySaver() {
  Flip(kBatterySaverKey);
  // Applies the new rate at once instead of at the next frame.
  Update();
  UpdateSettings(true);
}

void SettingsManager::Update() {
  // Whatever the game asks for (40 in the menus, 60 in a hall), the saver holds it to 30.
  int& rate = world()->app().targetFrameRate;
  // A rate that differs from the one last applied here was set by the game, so it becomes the
  // wanted rate. With the saver on, a request for 60 is remembered and lowered to 30; on the next
  // frame 30 equals appliedFrameRate_, so 60 stays remembered and returns when the saver goes off.
  if (rate != appliedFrameRate_) wantedFrameRate_ = rate;
  const int want =
      batterySaverOn() ? std::min(wantedFrameRate_, kBatterySaverFrameRate) : wantedFrameRate_;
  rate = want;
  appliedFrameRate_ = want;
  // The strip behind the notch follows the screen (it turns, a window resizes).
  if (UiRect* strip = topDarkener ? RectOf(topDarkener) : nullptr) {
    strip->size.y = NotchUnits(topDarkener);
    topDarkener->SetActive(NotchInset() > 0.0f);
  }
}

// ---------------------------------------------------------------- sign-in entry

void SettingsManager::UpdateLoginButtons() {
  // The platformLinked callback takes precedence when set; otherwise a provider id containing
  // "playgames" counts as linked. With neither source the account shows as not synced.
  bool linked = false;
  if (platformLinked) {
    linked = platformLinked();
  } else if (CloudManager* cloud = CloudManager::instance) {
    linked = cloud->GetProviderId().find("playgames") != std::string::npos;
  }
  loginSynced_ = linked;
  loginText_ = linked ? "Account synced" : "Sign in to sync";
  changed.Emit();
}

void SettingsManager::LoginPressed() {
  // An account already synced has nothing to sign in to, so the press is ignored.
  if (loginSynced_) return;
  if (platformLogin) {
    platformLogin("Settings");
  } else {
    Pop("Platform sign-in is coming soon");
  }
}

// ---------------------------------------------------------------- links

std::string SettingsManager::GetLink(std::string_view key) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return {};
  // The local copy must outlive the lookup, since map and text point into it. A missing manager,
  // map or key, or a value that isn't text, gives an empty string, which callers treat as no link.
  DataValue links = cloud->ReadSettings("Links");
  const DataMap* map = links.AsMap();
  if (!map) return {};
  auto found = map->find(key);
  if (found == map->end()) return {};
  const std::string* text = found->second.AsText();
  return text ? *text : std::string();
}

bool SettingsManager::OpenAddress(const std::string& url) {
  if (world()->app().OpenUrl(url)) return true;
  Pop("The link could not be opened");
  return false;
}

void SettingsManager::OpenPrivacy() {
  std::string url = GetLink("Privacy");
  OpenAddress(url.empty() ? std::string(kBuiltInPrivacyPage) : url);
}

// Does nothing without an address; the entry is hidden then through termsShown_, which tests the
// same link.
void SettingsManager::OpenTerms() {
  std::string url = GetLink("AndroidTerms");
  if (!url.empty()) OpenAddress(url);
}

void SettingsManager::OpenStorePage() {
  std::string url = GetLink("AndroidStore");
  if (url.empty()) {
    Pop("Link not provided");
    return;
  }
  OpenAddress(url);
}

void SettingsManager::QuitApp() {
  world()->app().Quit();
}

// ---------------------------------------------------------------- rate prompt

bool SettingsManager::PromptRateGame() {
  DeviceSettings* settings = world()->settings();
  DataManager* data = DataManager::instance;
  if (!settings || !data || settings->GetInt(kRatedKey, 0) != 0) return false;
  // One win isn't enough: the prompt needs at least two. Returning before the key is stored leaves
  // a later win free to show it.
  if (data->GetStat(nullptr, DataManager::statsWinsKey) <= 1) return false;
  // Stored when the prompt is shown, not when the player rates, so closing the screen also uses up
  // the one showing.
  settings->SetInt(kRatedKey, 1);
  rateOpen_ = true;
  rateShown.Emit(true);
  return true;
}

// The screen closes even when the store link is missing or can't be opened; OpenStorePage has then
// shown a message.
void SettingsManager::RateGame() {
  OpenStorePage();
  CloseRateScreen();
}

void SettingsManager::CloseRateScreen() {
  if (!rateOpen_) return;
  rateOpen_ = false;
  rateShown.Emit(false);
}

// ---------------------------------------------------------------- code field

void SettingsManager::RedeemItem(std::string_view entry) {
  if (entry.empty()) return;
  const std::string code = Upper(entry);
  // Shown before the commands are matched, so a command gives the same answer as a wrong code;
  // VERSION then pops its own text as well. Matching uses the upper-case copy, so "logout" works
  // too.
  Pop("Invalid code");
  if (code == "LOGOUT") {
    if (logOut) {
      logOut();
    } else {
      Log::Info("Sign-out asked, but signing out is not built yet");
    }
  } else if (code == "RESET") {
    // Deletes the rated mark along with the switches, so the rate prompt can appear again. The
    // readers' fallbacks now give music and sound on and the saver off, and the calls below make
    // the sound system follow.
    if (DeviceSettings* settings = world()->settings()) settings->DeleteAll();
    if (AudioManager* audio = AudioManager::instance) {
      audio->HandleMusicOnOff();
      audio->HandleAudioOnOff();
    }
    UpdateSettings(true);
  } else if (code == "USER") {
    if (CloudManager* cloud = CloudManager::instance) cloud->CheckInfo();
  } else if (code == "VERSION") {
    Pop(appVersion + "/" + std::string(GameVersion::multiPlayerVersion) + "/" + installerName +
        "/" + installMode);
  }
}

std::string SettingsManager::VersionText() const {
  return "Version " + appVersion + " (" + std::string(GameVersion::multiPlayerVersion) + ")";
}

void SettingsManager::Pop(std::string_view message) {
  Log::Info(std::string(message));
  if (flow) flow->ShowPopUpMessage(message);
}

// ---------------------------------------------------------------- notch

float SettingsManager::NotchInset() const {
  // The safe area is measured from the bottom, so its y plus height is its top edge. On a screen
  // 2400 high with a safe area from 0 to 2340 the inset is 60; a top edge at 2300 would give 100,
  // held to 70.
  const Screen& screen = world()->screen();
  const float top = screen.safeArea.y + screen.safeArea.height;
  return std::clamp(static_cast<float>(screen.height) - top, 0.0f, kLongestNotch);
}

// Divides the inset by the layout scale times the canvas scale, if the object has a canvas: 60
// pixels at scales 2 and 1.5 are 20 units. A null object uses the layout scale alone, and a scale
// of zero or less gives 0 rather than a division by it.
float SettingsManager::NotchUnits(const Node* object) const {
  // Pixels to the object's units: the interface's, or its canvas's.
  float perUnit = world()->screen().LayoutScale();
  if (const UiCanvas* canvas = object ? UiCanvas::Of(object) : nullptr) perUnit *= canvas->scale();
  return perUnit > 0.0f ? NotchInset() / perUnit : 0.0f;
}

void SettingsManager::FixEntryForNotch(Node* object) {
  const float units = NotchUnits(object);
  if (!object || units <= 0.0f) return;
  // Interface objects are placed by their rect, others by their local position; y grows upwards,
  // so subtracting moves either one down.
  if (UiRect* rect = RectOf(object)) {
    rect->position.y -= units;
  } else {
    object->localPosition.y -= units;
  }
}

void SettingsManager::HandleNotch() {
  const float inset = NotchInset();
  if (topDarkener) topDarkener->SetActive(inset > 0.0f);
  // The shifts below subtract from the current positions, so a second pass would move everything
  // twice. The flag is set only once a notch is found, so a call without one leaves a later call
  // free to do the work.
  if (notchHandled_ || inset <= 0.0f) return;
  notchHandled_ = true;
  for (Node* object : adjustForNotch) FixEntryForNotch(object);
  if (UiRect* rect = menuToResize ? RectOf(menuToResize) : nullptr)
    rect->size.y -= NotchUnits(menuToResize);
}
