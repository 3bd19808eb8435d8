/*
 * Keeps the signed-in player's data in memory as one map and mirrors it to a document in the cloud
 * database. LoadYourUser fetches the document, OnLoadDone checks and mends it, and Loaded
 * announces it and goes on with the sign-in. Write changes the map and schedules SaveGame, which
 * sends the whole map through UploadNow; failed loads and uploads are tried again after growing
 * waits. Nothing is uploaded until loadedData is set, and the ids in dataOwnerId_ and
 * loadedUserId_ keep one account's data from being stored under another.
 */
#include "services/CloudManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Ticks.h"
#include "game/FlowControls.h"
#include "platform/engine/World.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/CloudDatabase.h"
#include "platform/settings/DeviceSettings.h"
#include "services/DataManager.h"
#include "services/PlayerDataCaps.h"
#include "services/TimersManager.h"

CloudManager* CloudManager::instance = nullptr;

CloudManager::CloudManager(const ManagerPorts& ports) : ports_(ports) {
  instance = this;
}

// Database and account callbacks hold a weak pointer to alive_ and do nothing once the flag is
// false or gone, so a late answer does not touch a destroyed manager.
CloudManager::~CloudManager() {
  *alive_ = false;
  if (mAuth && authListener_) mAuth->RemoveStateListener(authListener_);
  if (instance == this) instance = nullptr;
}

void CloudManager::SetServices(CloudDatabase* database, AuthService* auth) {
  // Changes not sent yet still go to the services they belong to.
  if (db && (database != db || auth != mAuth)) SaveGameNow();
  // The listener's id belongs to the old service, so it is removed before mAuth is replaced.
  if (mAuth && authListener_) mAuth->RemoveStateListener(authListener_);
  authListener_ = 0;
  db = database;
  mAuth = auth;
  if (mAuth) {
    std::weak_ptr<bool> alive = alive_;
    authListener_ = mAuth->AddStateListener([this, alive] {
      if (auto a = alive.lock(); a && *a) OnAccountChanged();
    });
  }
  OnAccountChanged();
}

// ---------------------------------------------------------------- the store

DataValue CloudManager::Read(std::string_view key) const {
  const DataValue* value = data::Find(yourData, key);
  return value ? *value : DataValue();
}

// With nobody signed in the value is dropped. Otherwise the map changes at once and the upload
// follows later, so a Read straight after sees the new value.
void CloudManager::Write(std::string_view key, DataValue value) {
  if (!IsAuthenticated()) return;
  // An account change not yet heard of must not mix the two accounts' data.
  if (GetUserId() != dataOwnerId_) OnAccountChanged();
  // The name goes to the server and to every opponent: it is cleaned before it is kept.
  if (key == DataManager::usernameKey) {
    if (const std::string* name = value.AsText()) value = PlayerDataCaps::CleanName(*name);
  }
  yourData.insert_or_assign(std::string(key), std::move(value));
  unsavedChanges_ = true;
  SaveGameToCloud();
}

int32_t CloudManager::ReadAmount(std::string_view key) const {
  return data::Int32(yourData, key);
}

// The selections of all kinds share one nested map. It is copied, changed in one entry and written
// back whole, so the other kinds keep their values and the change is saved like any other.
void CloudManager::WriteSelected(std::string_view kind, int32_t index) {
  DataMap selected = data::MapOrEmpty(yourData, DataManager::selectedKey);
  selected.insert_or_assign(std::string(kind), DataValue(index));
  Write(DataManager::selectedKey, DataValue(std::move(selected)));
}

int32_t CloudManager::ReadSelected(std::string_view kind) const {
  // The kinds Chat0 to Chat4 default to their own digit, so Chat3 gives 3; any other kind, Chat5
  // included, defaults to 0.
  int32_t fallback = 0;
  if (kind.size() == 5 && kind.substr(0, 4) == "Chat" && kind[4] >= '0' && kind[4] <= '4') {
    fallback = kind[4] - '0';
  }
  const DataMap* selected = data::FindMap(yourData, DataManager::selectedKey);
  if (!selected) return fallback;
  const DataValue* value = data::Find(*selected, kind);
  if (!value) return fallback;
  std::optional<int32_t> index = value->ParseInt32();
  if (!index) {
    Log::Error("Selected " + std::string(kind) + " holds \"" + value->ToText() +
               "\", not an index; the default is used");
    return fallback;
  }
  return *index;
}

// ---------------------------------------------------------------- the account

bool CloudManager::IsAuthenticated() const {
  return mAuth && mAuth->currentUser() != nullptr;
}

std::string CloudManager::GetUserId() const {
  const AuthUser* user = mAuth ? mAuth->currentUser() : nullptr;
  // "None" also serves as the owner's id while nobody is signed in, so signing out shows up as a
  // change of id like any other.
  return user ? user->userId : "None";
}

bool CloudManager::IsYourId(std::string_view userId) const {
  return userId == GetUserId();
}

std::string CloudManager::GetFakeUserId() {
  std::string id;
  for (int i = 0; i < 5; ++i) id.push_back(static_cast<char>('0' + random().Range(0, 10)));
  return id;
}

std::string CloudManager::GetProviderId() const {
  const AuthUser* user = mAuth ? mAuth->currentUser() : nullptr;
  if (!user) return "None";
  // The provider names follow in lower case with nothing between them: "Password" and "Phone" give
  // "--passwordphone". A user without providers gives just "--".
  std::string text = "--";
  for (const std::string& provider : user->providers) {
    for (char c : provider)
      text.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return text;
}

void CloudManager::CheckInfo() {
  if (ports_.flow) ports_.flow->ShowPopUpMessage(GetUserId() + " " + GetProviderId());
}

void CloudManager::TellPlayer(const std::string& message) {
  Log::Warning("****** Told the player: " + message);
  if (ports_.flow) ports_.flow->ShowPopUpMessage(message);
}

int64_t CloudManager::GetServerTime() const {
  // Without a database the device's own clock stands in for the server's.
  return db ? db->ServerTimeUtc() : Ticks::NowUtc();
}

// ---------------------------------------------------------------- load

void CloudManager::LoadYourUser() {
  Log::Info("****** Loading your user");
  StopSequence("RetryLoad");
  if (!db || !IsAuthenticated()) {
    Log::Error("****** Loading your user failed: nobody is signed in");
    return;
  }
  // The id is kept with the request, so that OnLoadDone can tell whether the same account is still
  // signed in when the answer comes.
  const std::string userId = GetUserId();
  std::weak_ptr<bool> alive = alive_;
  db->Get(std::string(kUsersCollection), userId, [this, alive, userId](const DocumentResult& r) {
    if (auto a = alive.lock(); !a || !*a) return;
    OnLoadDone(userId, r);
  });
}

void CloudManager::OnLoadDone(const std::string& userId, const DocumentResult& r) {
  if (GetUserId() != userId) {
    Log::Warning("****** The data of an account that is no longer signed in arrived; dropped");
    return;
  }
  if (loadedData) return;  // a retry raced with an answer that was applied already
  if (!r.ok) {
    // Neither the server nor the cached copy gave the data: the player is told once, and the
    // load is tried again after a growing wait (nothing is saved until it lands).
    ++failedLoads_;
    // The wait starts at kFirstLoadRetryDelay and doubles with each failure in a row, up to
    // kLongestRetryDelay.
    loadRetryDelay_ = loadRetryDelay_ <= 0.0f ? kFirstLoadRetryDelay
                                              : std::min(loadRetryDelay_ * 2, kLongestRetryDelay);
    Log::Error("****** Loading your user failed: " + r.error + "; trying again in " +
               std::to_string(static_cast<int>(loadRetryDelay_)) + " s");
    if (failedLoads_ == 1)
      TellPlayer("Your progress could not be loaded (" + r.error + "). Trying again...");
    if (node()) StartSequence("RetryLoad", RetryLoad(loadRetryDelay_));
    return;
  }
  // Read before the counter is cleared, because the message below depends on it.
  const bool retried = failedLoads_ > 0;
  failedLoads_ = 0;
  loadRetryDelay_ = 0.0f;
  // This has to come before the fields are taken over: a change of account empties yourData.
  if (GetUserId() != dataOwnerId_) OnAccountChanged();
  // A new account has no document, and the map stays as it is.
  if (r.exists) yourData = r.fields;
  const bool mended = ApplyCaps("loaded");
  std::string told = r.fromCache ? "The server did not give your progress: playing with the copy "
                                   "kept on this device."
                     : retried   ? "Your progress was loaded."
                                 : "";
  if (mended || r.mendedValues > 0) {
    told += std::string(told.empty() ? "" : " ") +
            "Some of your progress could not be used as it was and was mended.";
  }
  if (!told.empty()) TellPlayer(told);
  // Loaded sets loadedData and loadedUserId_, and UploadNow sends nothing without them, so the
  // save below comes after it.
  Loaded(r.exists);
  // Mended data, and progress an earlier session could not send, go out now.
  if ((mended || r.mendedValues > 0 || r.unsent) && loadedData) {
    unsavedChanges_ = true;
    SaveGameToCloud();
  }
}

Sequence CloudManager::RetryLoad(float delay) {
  co_await WaitRealtime(delay);
  // During the wait the data may have arrived by another load, or the player may have signed out.
  if (!loadedData && IsAuthenticated()) LoadYourUser();
}

// Mends yourData in place and tells whether anything changed, which callers take as a reason to
// upload. The argument only words the log.
bool CloudManager::ApplyCaps(const char* when) {
  std::vector<std::string> changed = PlayerDataCaps::Apply(yourData);
  for (const std::string& change : changed)
    Log::Warning(std::string("****** The ") + when + " data was mended: " + change);
  return !changed.empty();
}

void CloudManager::Loaded(bool foundData) {
  // An exception, for example from a listener of playerDataLoaded, is logged here and the steps
  // after it are skipped.
  try {
    // 1. An account move keeps whichever data set has more trophies. A value that is not a
    // number counts as 0 trophies rather than stopping the sign-in. The kept copy is used once.
    if (!cachedDataOnTransition.empty()) {
      const int32_t cachedTrophies = data::Int32(cachedDataOnTransition, DataManager::trophyKey);
      const int32_t fetchedTrophies = data::Int32(yourData, DataManager::trophyKey);
      DataMap cached = std::move(cachedDataOnTransition);
      cachedDataOnTransition.clear();
      // With 120 cached trophies against 80 fetched, the cached data replaces the fetched; on a
      // tie the fetched data stays.
      if (fetchedTrophies < cachedTrophies) {
        yourData = std::move(cached);
        unsavedChanges_ = true;
        // loadedData is still false here, but SaveGame tests it only after two frame ends, when
        // the steps below have set it.
        SaveGameToCloud();
      }
    }
    Log::Info("Login state: LOADED");
    Log::Info(std::string("Found data: ") + (foundData ? "True" : "False"));
    // The flag and the ids are set before the signal, so a listener that writes data finds the
    // store ready and its change can be saved.
    loadedData = true;
    loadedUserId_ = GetUserId();
    dataOwnerId_ = loadedUserId_;

    playerDataLoaded.Emit();
    Log::Info("Login state: SUBS LOADED");
    // A new account's starting data is on the server at once, before the player has a name:
    // its profile can be read and nothing depends on the first match.
    if (!foundData && !unsavedChanges_) {
      unsavedChanges_ = true;
      SaveGameToCloud();
    }

    ShowNameSelection(data::Text(yourData, DataManager::usernameKey));
    if (TimersManager::instance) {
      TimersManager::instance->CalculateLeaderboardTimeDifference(GetServerTime());
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("****** Applying the player's data failed: ") + e.what());
  }
}

void CloudManager::ShowNameSelection(const std::string& previousName) {
  Log::Info("Login state: NAME SELECT");
  // A player without a name is asked for one by the login screen, which goes on once it is
  // chosen; without a login screen the sign-in goes on without it.
  if (!previousName.empty()) {
    if (World* w = world(); w && w->settings())
      w->settings()->SetInt(DataManager::hasUsernamePref, 1);
  } else if (askForName) {
    // The sign-in stops here without LoadGameSettings; whoever takes the name has to carry it on.
    waitingForName = true;
    return;
  }
  LoadGameSettings();
}

// Does nothing while the id is the same, so repeated notices from the account service do not wipe
// loaded data. The new owner is noted after the reset.
void CloudManager::OnAccountChanged() {
  const std::string userId = GetUserId();
  if (userId == dataOwnerId_) return;
  ResetStore(!IsAuthenticated());
  dataOwnerId_ = userId;
}

// Unsent changes are dropped here, so whoever wants them kept must send them first, as SetServices
// does. uploadsInFlight_ is left alone, because answers to earlier uploads still arrive and count
// it down.
void CloudManager::ResetStore(bool signedOut) {
  StopSequence("SaveGame");
  StopSequence("RetrySave");
  retryPending_ = false;
  retryDelay_ = 0.0f;
  unsavedChanges_ = false;
  StopSequence("RetryLoad");
  failedLoads_ = 0;
  loadRetryDelay_ = 0.0f;
  failedUploadsInARow_ = 0;
  toldNotSaving_ = false;
  lastRefusalTold_.clear();
  ++uploadGeneration_;  // answers of earlier uploads no longer lead to retries
  yourData.clear();
  loadedData = false;
  waitingForName = false;
  loadedUserId_.clear();
  // The cached copy outlives a switch between accounts, since Loaded compares it with the new
  // account's data; signing out ends its use.
  if (signedOut) cachedDataOnTransition.clear();
}

// ---------------------------------------------------------------- save

void CloudManager::SaveGameToCloud() {
  // Sequences run on a node. Without one the change just stays marked as unsaved until SaveGameNow
  // sends it.
  if (!node()) return;
  StartSequence("SaveGame", SaveGame());
}

Sequence CloudManager::SaveGame() {
  // The map is read only after two frame ends, so writes made in the meantime go out in the same
  // upload.
  co_await EndOfFrame();
  co_await EndOfFrame();
  if (loadedData) UploadNow();
}

void CloudManager::UploadNow() {
  StopSequence("RetrySave");
  retryPending_ = false;
  if (!loadedData || !db || !IsAuthenticated()) return;
  const std::string userId = GetUserId();
  // The account can change before its listener is heard, so the id is compared once more right
  // before sending.
  if (userId != loadedUserId_) {
    Log::Warning("****** Not saving: the data belongs to another account");
    return;
  }
  const int generation = ++uploadGeneration_;
  // Cleared when the upload is sent, not when it is answered: a change made while it is under way
  // marks the data again and is not lost. A failure of the newest upload sets the flag back.
  unsavedChanges_ = false;
  ++uploadsInFlight_;
  uploadStarted.Emit();
  std::weak_ptr<bool> alive = alive_;
  db->Set(std::string(kUsersCollection), userId, yourData,
          [this, alive, generation, userId](const WriteResult& result) {
            if (auto a = alive.lock(); a && *a) {
              --uploadsInFlight_;
              OnUploadDone(generation, userId, result);
              // OnUploadDone can run code outside this class, so the flag is read again before the
              // signal is used; the pointer a keeps the flag itself in existence.
              if (*a) uploadAnswered.Emit(result.ok);
            }
          });
}

void CloudManager::OnUploadDone(int generation, const std::string& userId,
                                const WriteResult& result) {
  if (result.ok) {
    // An older upload's success says nothing about the newest data, so the failure counters stay
    // as they are.
    if (generation == uploadGeneration_) {
      retryDelay_ = 0.0f;
      failedUploadsInARow_ = 0;
      lastRefusalTold_.clear();
      if (toldNotSaving_) TellPlayer("Your progress is saved again.");
      toldNotSaving_ = false;
    }
    return;
  }
  // Only the newest upload's failure matters: a newer one carries all of the data anyway.
  if (generation != uploadGeneration_ || userId != GetUserId() || !loadedData) return;
  unsavedChanges_ = true;
  ++failedUploadsInARow_;
  // Mended data is sent again without the growing wait. When the caps find nothing to change, a
  // refusal falls through to the delayed retry below, so this quick path does not repeat for data
  // already within the limits.
  if (result.refused && ApplyCaps("refused")) {
    // The server would not take the data as it was: within the game's own limits it may.
    Log::Warning("****** Saving the player's data was refused (" + result.error +
                 "); trying again with the mended data");
    SaveGameToCloud();
    return;
  }
  retryDelay_ =
      retryDelay_ <= 0.0f ? kFirstRetryDelay : std::min(retryDelay_ * 2, kLongestRetryDelay);
  Log::Warning("****** Saving the player's data failed (" + result.error + "); trying again in " +
               std::to_string(static_cast<int>(retryDelay_)) + " s");
  // A refusal is told once for each new error text, so the same answer on every retry does not
  // bring up the message again.
  if (result.refused && result.error != lastRefusalTold_) {
    lastRefusalTold_ = result.error;
    toldNotSaving_ = true;
    TellPlayer("The server will not take your progress (" + result.error +
               "). It is kept on this device and the game keeps trying.");
  } else if (!result.refused && failedUploadsInARow_ == kFailuresBeforeTelling) {
    toldNotSaving_ = true;
    TellPlayer("Your progress is not being saved right now (" + result.error +
               "). It is kept on this device and the game keeps trying.");
  }
  // Without a node no retry can be scheduled; the data stays marked as unsaved.
  if (!node()) return;
  retryPending_ = true;
  StartSequence("RetrySave", RetrySave(retryDelay_));
}

Sequence CloudManager::RetrySave(float delay) {
  co_await WaitRealtime(delay);
  retryPending_ = false;
  // UploadNow checks the account and the loaded state again, as both may have changed during the
  // wait.
  UploadNow();
}

// Sends at once instead of after two frame ends, and stops a waiting SaveGame because this upload
// carries the same data. With nothing unsaved it does nothing, so losing focus and then pausing
// sends one upload, not two.
void CloudManager::SaveGameNow() {
  if (!loadedData || !unsavedChanges_) return;
  StopSequence("SaveGame");
  UploadNow();
}

void CloudManager::OnApplicationFocus(bool focused) {
  if (!focused) SaveGameNow();
}

void CloudManager::OnApplicationPause(bool paused) {
  if (paused) SaveGameNow();
}

void CloudManager::OnDestroy() {
  // Hands the last changes to the database while the services are still set. Once the destructor
  // has run, the answer is ignored.
  SaveGameNow();
}
