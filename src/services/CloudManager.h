#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/DataValue.h"
#include "game/ManagerPorts.h"
#include "game/RemoteNumbers.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

class AuthService;
class CloudDatabase;
struct DocumentResult;
struct WriteResult;

// The online side of the game. Its store holds the signed-in player's whole data in memory,
// fetched once at sign-in from the player's document ("users" / user id) and uploaded whole,
// at most once per two frames, after every change. Every subsystem reads and writes the
// player's values through it. It tells the managers that hold parts of the data through its
// signals; the pop-ups it shows go through the flow controller of the ports.
class CloudManager : public Behaviour, public RemoteNumbers {
 public:
  // The ports must outlive the manager.
  explicit CloudManager(const ManagerPorts& ports);
  ~CloudManager() override;

  // The one cloud manager of the running game, or nullptr.
  static CloudManager* instance;

  // Name of the collection of player documents.
  static constexpr std::string_view kUsersCollection = "users";
  // First wait before an upload that failed is tried again, and the longest wait, in seconds.
  static constexpr float kFirstRetryDelay = 1.0f;
  static constexpr float kLongestRetryDelay = 60.0f;
  // First wait before a load of the player's document that failed is tried again, in seconds
  // (it doubles up to kLongestRetryDelay).
  static constexpr float kFirstLoadRetryDelay = 2.0f;
  // Failed uploads in a row before the player is told their progress is not being saved.
  static constexpr int kFailuresBeforeTelling = 2;

  // Hands over the cloud database and the authentication service (from the game's start-up);
  // null detaches them before they are shut down, sending unsaved changes first.
  void SetServices(CloudDatabase* database, AuthService* auth);

  // --- The player data store ---
  // The value stored under key, null when absent.
  DataValue Read(std::string_view key) const;
  // Stores a value under key and schedules an upload; ignored while nobody is signed in. A name
  // is cleaned first (no control characters, whole characters within the name's length).
  void Write(std::string_view key, DataValue value);
  // The 32-bit amount under key; 0 when absent or not a 32-bit number.
  int32_t ReadAmount(std::string_view key) const;
  // Selects an index for a kind ("Avatar", "Ball", "Chat2") in the "Selected" map.
  void WriteSelected(std::string_view kind, int32_t index);
  // The selected index of a kind, or its default (the slot number for "Chat0" .. "Chat4", else 0).
  int32_t ReadSelected(std::string_view kind) const;

  // --- The account ---
  // True when an account is signed in.
  bool IsAuthenticated() const;
  // The signed-in account's user id, "None" when nobody is signed in.
  std::string GetUserId() const;
  // True when the id is the signed-in account's.
  bool IsYourId(std::string_view userId) const;
  // Five random digits: the user id given to a bot opponent.
  std::string GetFakeUserId();
  // "--" and the account's linked providers in lower case, "None" when nobody is signed in.
  std::string GetProviderId() const;
  // Shows the user id and the linked providers in a pop-up message.
  void CheckInfo();
  // Tells the player something about their data (it could not be loaded or saved, it was
  // mended) in a pop-up message, and logs it.
  void TellPlayer(const std::string& message);
  // The current UTC moment in ticks as the cloud database's clock gives it.
  int64_t GetServerTime() const;

  // --- Load and save ---
  // Fetches the player's document and applies it.
  void LoadYourUser();
  // Applies a fetched document and starts the rest of the sign-in.
  void Loaded(bool foundData);
  // The player's data was fetched and applied: the managers reload what they take of it, in the
  // order they connected.
  Signal<> playerDataLoaded;
  // Schedules an upload of the whole data at the end of the next frame, replacing a pending one.
  void SaveGameToCloud();
  // Sends unsaved changes at once (before signing out, when the app goes away).
  void SaveGameNow();
  // Asks for a nickname when the player has none (and a login screen can ask), else goes on
  // with the sign-in.
  void ShowNameSelection(const std::string& previousName);
  // A login screen asks a new player for a nickname before the game goes on.
  bool askForName = false;
  // True while the sign-in waits for a new player's nickname.
  bool waitingForName = false;
  // The signed-in account changed: data of the previous account is dropped, so none of it can
  // reach the next account's document; sign-out also drops the data kept for an account move.
  void OnAccountChanged();

  // --- Remote game settings (CloudManagerSettings.cpp) ---
  // First fetch of the game-wide settings document, during sign-in.
  void LoadGameSettings();
  // Fetches the settings again (the halls-disabled notice's retry button).
  void RetryLoadGameSettings();
  // Applies a fetch result: online halls, leaderboard prizes, entry fees.
  void OnLoadedSettings();
  // The setting under key, null when absent (or the settings were not found).
  DataValue ReadSettings(std::string_view key) const;
  // A decimal setting; the fallback when the settings were not found or it is not a number.
  double RemoteSettingNumber(std::string_view key, double fallback) const override;
  // A fetch of the settings was applied: true when the settings were found.
  Signal<bool> settingsLoaded;
  // A retry of the settings fetch started (true) or was answered (false).
  Signal<bool> settingsRetrying;
  // The version check; with continueLogin it goes on into the game when no update is needed.
  void CheckForUpdates(bool continueLogin);
  // The new-version screen's button: opens the game's store page.
  void NewUpdateAvailableClick();
  // The week key of this week (current) or of last week by the server's clock; empty while the
  // server's time is not known (or no server is attached).
  std::string GetServerDateKey(bool current) const;
  // The week key of a UTC moment in ticks.
  static std::string DateKeyOf(int64_t ticks);

  // Collection and document of the settings.
  static constexpr std::string_view kSettingsCollection = "gamesettings";
  static constexpr std::string_view kSettingsDocument = "settings";
  // The game's own version number, compared with the newest published one.
  static constexpr int kAppVersion = 26;
  // The settings document's fields, replaced as a whole by every successful fetch.
  DataMap settings;
  bool foundSettings = false;
  bool retryingSettings = false;
  // The new-version screen was shown (the player cannot go further), and its debug text.
  bool newVersionScreenShown = false;
  std::string newVersionDebugText;
  // Times the login went on into the game after the version check.
  int enteredFromLoginScreen = 0;

  // Losing the focus or going to the background saves at once.
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  // The game is closing: unsaved changes are sent.
  void OnDestroy() override;

  // The signed-in player's data.
  DataMap yourData;
  // A copy of yourData taken just before a guest account is moved to a platform account.
  DataMap cachedDataOnTransition;
  // True once the player's document has been fetched and applied; no upload happens before.
  bool loadedData = false;

  AuthService* mAuth = nullptr;
  CloudDatabase* db = nullptr;

  // An upload of the whole data started, and an upload was answered (true: it was stored).
  Signal<> uploadStarted;
  Signal<bool> uploadAnswered;
  // True while an upload waits for its answer.
  bool uploading() const { return uploadsInFlight_ > 0; }
  // Seconds the next retry of a failed upload waits (0 when none is due).
  float pendingRetryDelay() const { return retryPending_ ? retryDelay_ : 0.0f; }
  // Loads of the player's document that failed since the last one that worked.
  int failedLoads() const { return failedLoads_; }

 private:
  Sequence SaveGame();
  Sequence RetrySave(float delay);
  Sequence RetryLoad(float delay);
  // A load answered: applies it, or tells the player and tries again later.
  void OnLoadDone(const std::string& userId, const DocumentResult& result);
  // Brings loaded or refused data within the game's own limits; true when anything changed.
  bool ApplyCaps(const char* when);
  // Sends the whole data now, when it is loaded and belongs to the signed-in account.
  void UploadNow();
  void OnUploadDone(int generation, const std::string& userId, const WriteResult& result);
  void ResetStore(bool signedOut);

  const ManagerPorts& ports_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int authListener_ = 0;
  std::string dataOwnerId_ = "None";  // whose data yourData holds
  std::string loadedUserId_;          // whose document was applied
  bool unsavedChanges_ = false;
  int uploadGeneration_ = 0;
  float retryDelay_ = 0.0f;
  bool retryPending_ = false;
  int failedLoads_ = 0;
  float loadRetryDelay_ = 0.0f;
  int failedUploadsInARow_ = 0;
  int uploadsInFlight_ = 0;
  bool toldNotSaving_ = false;
  std::string lastRefusalTold_;
};
