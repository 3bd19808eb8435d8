/*
 * Takes the player from the start of the app to the menu as a state machine, with SetState
 * announcing each change. The sign-in callbacks mainly deal with failure; success is noticed by
 * Update, which compares the current user id with the last one seen, has the data loaded and then
 * follows the cloud manager through nickname, settings and version check. Service callbacks hold a
 * weak reference to alive_, so an answer that comes after this object is gone does nothing. A
 * guest can later be linked to a platform account, and signing out waits a limited time for the
 * last upload.
 */
#include "services/LoginFlow.h"

#include <algorithm>

#include "common/Log.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/World.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/GameServices.h"
#include "platform/settings/DeviceSettings.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/NameRules.h"

LoginFlow* LoginFlow::instance = nullptr;

namespace {
// The longest wait for the last save before signing out anyway, in seconds.
constexpr float kSaveBeforeSignOut = 5.0f;
}  // namespace

LoginFlow::LoginFlow(AuthService& auth, GameServices* platform, CloudManager& cloud,
                     bool guestByItself)
    : auth_(auth), platform_(platform), cloud_(cloud), guestByItself_(guestByItself) {
  instance = this;
  // Tells the cloud manager that a screen can ask for a nickname, so a player without one is held
  // at waitingForName instead of going straight on.
  cloud_.askForName = true;
}

// Clearing the flag makes late service answers return before they touch the destroyed object.
LoginFlow::~LoginFlow() {
  *alive_ = false;
  // The pointer is cleared only while it still names this object, so a flow created later keeps
  // its place.
  if (instance == this) instance = nullptr;
}

void LoginFlow::SetState(State state) {
  // Setting the same state again neither announces it nor restarts the waiting clock. Repeated
  // guest attempts within SigningIn are therefore timed from the first one.
  if (state == state_) return;
  state_ = state;
  // In these states the player can only wait, so serverUnreachable measures the time from here.
  // Moving from one of them to another starts the clock afresh.
  waiting_ = state == State::SigningIn || state == State::LoadingData ||
             state == State::LoadingSettings || state == State::AutomaticSignIn;
  if (waiting_) waitingSince_ = clock().unscaledTime;
  if (state == State::InMenu) playingOffline_ = false;
  stateChanged.Emit(state);
}

void LoginFlow::Start() {
  DeviceSettings* settings = world()->settings();
  const bool known = settings && settings->HasKey(DataManager::hasUsernamePref);
  title_ = known ? "Welcome back!" : "Welcome!";
  // The waiting clock is started by hand because the flow has not gone through SetState yet.
  waitingSince_ = clock().unscaledTime;
  waiting_ = true;
  AutoLogin();
}

// Tries the ways in by order of preference: a user already signed in, then a kept sign-in with a
// problem, then the platform, then a guest, and last the player's own choice. The problem comes
// before the platform and the guest so that no other account is opened without asking.
void LoginFlow::AutoLogin() {
  if (auth_.currentUser()) return;  // a sign-in kept from an earlier run: Update loads it
  if (!auth_.keptSignInProblem().empty()) {
    SetState(State::KeptSignInProblem);
    return;
  }
  if (platform_ && platform_->signedIn()) {
    // The platform remembers the player: its sign-in needs no question.
    LoginWithMethod(kPlatform);
    return;
  }
  if (guestByItself_) {
    LoginWithMethod(kGuest);
    return;
  }
  AutoLoginFailed();
}

void LoginFlow::AutoLoginFailed() {
  SetState(State::ChoosingMethod);
}

void LoginFlow::LoginWithMethod(std::string_view method) {
  problem_.clear();
  SetState(State::SigningIn);
  // On this build the platform is its game services' sign-in.
  if (method == kPlatform || method == kPlayGames) {
    PlayGamesLogin(kWelcomeScreen);
  } else if (method == kGuest) {
    GuestLogin();
  }
}

// Only kPlayGames is recognised; it is looked up among the account's providers under the
// platform's own name for itself. Any other provider gives false.
bool LoginFlow::IsAuthenticatedWithProvider(std::string_view provider) const {
  const AuthUser* user = auth_.currentUser();
  if (!user || provider != kPlayGames) return false;
  const std::string wanted = platform_ ? platform_->provider() : "playgames";
  return std::find(user->providers.begin(), user->providers.end(), wanted) != user->providers.end();
}

bool LoginFlow::IsGuest() const {
  const AuthUser* user = auth_.currentUser();
  return user && user->anonymous;
}

// Serves both the login screen and the settings. With nobody signed in it signs in, with a guest
// it links the guest to the platform account, and an account already linked goes straight to
// OnLoggedIn. The settings may ask only while the link does not exist.
void LoginFlow::PlayGamesLogin(std::string_view source) {
  if (source != kWelcomeScreen &&
      !(source == kSettings && !IsAuthenticatedWithProvider(kPlayGames)))
    return;
  if (!platform_) {
    OnLoginFailed(kPlayGames, "Platform sign-in is not available on this device.");
    return;
  }
  if (IsAuthenticatedWithProvider(kPlayGames)) {
    OnLoggedIn();
    return;
  }
  const bool linking = auth_.currentUser() != nullptr;
  if (linking && !IsGuest()) return;  // another platform account: nothing to do
  // When linking, the state is left alone so the guest stays in the menu while the platform asks.
  if (!linking) SetState(State::SigningIn);
  std::weak_ptr<bool> alive = alive_;
  platform_->SignIn(true, [this, alive, linking](bool ok) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (!ok) {
      if (linking) {
        Log::Info("****** Linking cancelled");
        problem_ = "The platform sign-in did not go through; you are still playing as a guest.";
        cloud_.TellPlayer(problem_);  // the login screen is not there to say it
        return;
      }
      OnLoginFailed(kPlayGames, "The platform sign-in did not go through.");
      return;
    }
    SignInWithPlatformCode(linking);
  });
}

void LoginFlow::SignInWithPlatformCode(bool linking) {
  std::weak_ptr<bool> alive = alive_;
  platform_->RequestServerAuthCode([this, alive, linking](std::optional<std::string> code) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (!code || code->empty()) {
      OnLoginFailed(kPlayGames, "The platform gave no sign-in code.");
      return;
    }
    AuthCredential credential{platform_->provider(), *code};
    // The account is looked at again because it may have changed while the code was on its way. If
    // it no longer fits either case, the code is not used.
    if (linking && IsGuest()) {
      LinkGuest(credential);
    } else if (!auth_.currentUser()) {
      UsePlatformCredential(credential);
    }
  });
}

void LoginFlow::UsePlatformCredential(const AuthCredential& credential) {
  SetState(State::SigningIn);
  std::weak_ptr<bool> alive = alive_;
  auth_.SignInWithCredential(credential, [this, alive](const AuthResult& r) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (!r.ok) {
      Log::Error("****** Normal play games login failed: " + r.error);
      OnLoginFailed(kPlayGames, "Signing in with the platform account failed (" + r.error + ").");
      return;
    }
    Log::Info("****** Normal play games login success");
    // Update sees the new account and loads its data.
  });
}

void LoginFlow::LinkGuest(const AuthCredential& credential) {
  // The guest's progress is kept aside: if the platform account has its own, the one with more
  // trophies survives the move.
  cloud_.cachedDataOnTransition = cloud_.yourData;
  // Stays set over the whole chain of callbacks below and is cleared at each of its ends: linked,
  // no second code, or the answer to the second sign-in.
  linking_ = true;
  std::weak_ptr<bool> alive = alive_;
  auth_.LinkWithCredential(credential, [this, alive](const AuthResult& r) {
    if (auto a = alive.lock(); !a || !*a) return;
    Log::Info("****** Linking attempt");
    if (r.ok) {
      Log::Info("****** Linking success");
      linking_ = false;
      // The account keeps its id, so its document is the guest's own.
      cloud_.cachedDataOnTransition.clear();
      cloud_.TellPlayer("Your progress is now kept with your platform account.");
      // The id is unchanged and the data is normally loaded already, so this mostly just makes
      // sure the menu is showing.
      OnLoggedIn();
      return;
    }
    Log::Warning("***** " + r.error);
    // The platform account has an account of its own: the game signs in to it instead, with a
    // fresh code (the first one was used up).
    SetState(State::SigningIn);
    platform_->RequestServerAuthCode([this, alive](std::optional<std::string> code) {
      if (auto a = alive.lock(); !a || !*a) return;
      if (!code || code->empty()) {
        linking_ = false;
        cloud_.cachedDataOnTransition.clear();
        // If the guest is still signed in, OnLoginFailed goes back to the menu and not to the
        // login screen.
        OnLoginFailed(kPlayGames, "The platform gave no sign-in code.");
        return;
      }
      auth_.SignInWithCredential(
          {platform_->provider(), *code}, [this, alive](const AuthResult& s) {
            if (auto a2 = alive.lock(); !a2 || !*a2) return;
            linking_ = false;
            // On success the copy of the guest's data is kept for the load of the platform
            // account, which Update starts when it sees the new id. On failure there is no move,
            // so the copy is dropped.
            if (!s.ok) {
              cloud_.cachedDataOnTransition.clear();
              OnLoginFailed(kPlayGames,
                            "Signing in with the platform account failed (" + s.error + ").");
            }
          });
    });
  });
}

void LoginFlow::GuestLogin() {
  SetState(State::SigningIn);
  std::weak_ptr<bool> alive = alive_;
  auth_.SignInAnonymously([this, alive](const AuthResult& r) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (r.ok) {
      retryDelay_ = 0.0f;
      return;  // Update sees the account and loads its data
    }
    // A problem with a kept sign-in needs the player's decision, so it ends the automatic retries.
    if (!auth_.keptSignInProblem().empty()) {
      SetState(State::KeptSignInProblem);
      return;
    }
    // The wait starts at kFirstRetry and doubles with each failure up to kLongestRetry; a success
    // sets it back to 0, so the next run of failures starts short again.
    retryDelay_ = retryDelay_ <= 0.0f ? kFirstRetry : std::min(retryDelay_ * 2, kLongestRetry);
    Log::Error("****** Guest sign-in failed: " + r.error + "; trying again in " +
               std::to_string(static_cast<int>(retryDelay_)) + " s");
    StartSequence("RetryGuest", RetryGuest(retryDelay_));
  });
}

Sequence LoginFlow::RetryGuest(float delay) {
  co_await WaitRealtime(delay);
  // Both are checked again after the wait, since the player may have signed in or gone to another
  // screen meanwhile.
  if (!auth_.currentUser() && state_ == State::SigningIn) GuestLogin();
}

void LoginFlow::AskPlatformLogin(PlatformPromptAnswer answer) {
  // A prompt still open is answered with nothing first, so whoever asked earlier is not left
  // waiting.
  if (promptAnswer_) promptAnswer_(std::nullopt);
  promptAnswer_ = std::move(answer);
  SetState(State::PlatformPrompt);
}

void LoginFlow::AnswerPlatformLogin(std::optional<PlatformAnswer> answer) {
  // The reply is taken out of the member before anything is called. A second answer then finds
  // nothing to call, and a reply that opens a new prompt does not have it wiped afterwards.
  PlatformPromptAnswer reply = std::move(promptAnswer_);
  promptAnswer_ = nullptr;
  if (!answer) {
    // Cancelled: back where the player came from.
    SetState(auth_.currentUser() ? State::InMenu : State::ChoosingMethod);
  } else {
    // With an answer but no user yet, the sign-in is still going on, so the screen shows the wait.
    SetState(auth_.currentUser() ? State::InMenu : State::SigningIn);
  }
  if (reply) reply(std::move(answer));
}

std::string LoginFlow::keptSignInProblem() const {
  return auth_.keptSignInProblem();
}

void LoginFlow::ChooseNewGuest() {
  Log::Info("Sign-in: the player chose a new guest");
  auth_.AgreeToNewGuest();
  GuestLogin();
}

void LoginFlow::TryKeptSignInAgain() {
  Log::Info("Sign-in: the player asked to try the kept sign-in again");
  SetState(State::SigningIn);
  std::weak_ptr<bool> alive = alive_;
  auth_.RetryKeptSignIn([this, alive](const AuthResult& r) {
    if (auto a = alive.lock(); !a || !*a) return;
    // Success changes nothing here; only a failure leads back to the question, with the reason in
    // problem_.
    if (r.ok) return;  // Update sees the account
    problem_ = "Still no luck: " + r.error;
    SetState(State::KeptSignInProblem);
  });
}

void LoginFlow::DecideLater() {
  // Asked again at the next start; until then the game plays without saving.
  Log::Info("Sign-in: the player left the kept sign-in for later");
  PlayOffline();
}

void LoginFlow::PlayOffline() {
  Log::Info("Sign-in: playing offline until the server answers");
  playingOffline_ = true;
  // The state itself has not changed, so SetState would stay silent; the signal is sent directly
  // to let listeners see playingOffline_. The sign-in goes on behind, and reaching the menu clears
  // the flag.
  stateChanged.Emit(state_);
}

void LoginFlow::BackFromOffline() {
  if (!playingOffline_) return;
  playingOffline_ = false;
  stateChanged.Emit(state_);
}

// Outside the waiting states, and during the automatic sign-in, the server is not called
// unreachable. A failed load of the player's document counts at once; otherwise the wait must last
// kTellUnreachableAfter seconds.
bool LoginFlow::serverUnreachable() const {
  if (!waiting_ || state_ == State::AutomaticSignIn) return false;
  if (state_ == State::LoadingData && cloud_.failedLoads() > 0) return true;
  return clock().unscaledTime - waitingSince_ >= kTellUnreachableAfter;
}

void LoginFlow::OnLoginFailed(std::string_view method, const std::string& why) {
  Log::Warning("***** On log-in failed (" + std::string(method) + "): " + why);
  problem_ = why;
  if (auth_.currentUser()) {
    SetState(State::InMenu);  // linking from the menu: the guest plays on
    cloud_.TellPlayer(why);
    return;
  }
  SetState(State::ChoosingMethod);
}

void LoginFlow::OnLoggedIn() {
  Log::Info("****** On logged in");
  // Data already loaded for the account Update last saw is not fetched again. The step to the menu
  // also requires an earlier entry, so a first sign-in cannot skip the settings and the version
  // check.
  if (cloud_.loadedData && cloud_.GetUserId() == signedInAs_) {
    // The same account, its data already here (a link from the menu).
    if (state_ != State::InMenu && enteredSeen_ > 0) SetState(State::InMenu);
    return;
  }
  SetState(State::LoadingData);
  Log::Info("****** On logged in2");
  cloud_.LoadYourUser();
}

void LoginFlow::OnLoggedOut() {
  Log::Info("Sign-in: signed out; back to the login screen");
  title_ = "Welcome!";
  loggedOut.Emit();
  if (!auth_.keptSignInProblem().empty()) {
    SetState(State::KeptSignInProblem);
    return;
  }
  SetState(State::ChoosingMethod);
}

void LoginFlow::Update() {
  const AuthUser* user = auth_.currentUser();
  const std::string userId = user ? user->userId : std::string();
  // Comparing ids catches a change however it came about. A direct switch from one account to
  // another runs only OnLoggedIn; OnLoggedOut needs the id to become empty.
  if (userId != signedInAs_) {
    const bool was = !signedInAs_.empty();
    signedInAs_ = userId;
    if (!userId.empty()) {
      OnLoggedIn();
    } else if (was) {
      OnLoggedOut();
    }
  }
  if (state_ == State::AutomaticSignIn && !user && !auth_.keptSignInProblem().empty())
    SetState(State::KeptSignInProblem);
  // This check and the next run in order within one Update, so data that is ready can pass through
  // LoadingSettings and on to Entering without waiting for another call.
  if (state_ == State::LoadingData && cloud_.loadedData) {
    if (cloud_.waitingForName) {
      title_ = "Choose a nickname";
      SetState(State::Naming);
    } else {
      SetState(State::LoadingSettings);
    }
  }
  if (state_ == State::LoadingSettings) {
    if (cloud_.newVersionScreenShown) {
      SetState(State::NewVersion);
    } else if (cloud_.enteredFromLoginScreen > enteredSeen_) {
      // The cloud manager counts entries and this remembers the last one handled, so each is acted
      // on once. A count of 1 against 0 seen enters the game; after a sign-out the next entry
      // makes it 2 against 1.
      enteredSeen_ = cloud_.enteredFromLoginScreen;
      SetState(State::Entering);
      StartSequence("EnterFromLoginScreen", EnterFromLoginScreen());
    }
  }
}

Sequence LoginFlow::EnterFromLoginScreen() {
  co_await Wait(1.0f);
  Log::Info("******** ON LOGIN TO TABLETIDE ZAROZ");
  co_await Wait(0.5f);
  // The state may have changed during the 1.5 seconds, for example by a sign-out, and then the
  // menu must not open.
  if (state_ == State::Entering) SetState(State::InMenu);
}

// Accepts the nickname only in the Naming state, so a second press of the button cannot write it
// or fetch the settings twice.
bool LoginFlow::ConfirmPlayerName(const std::string& name) {
  if (state_ != State::Naming) return false;  // the name was given already
  problem_ = NameRules::Refusal(name, UtilitiesManager::instance);
  if (!problem_.empty()) {
    Log::Info("Login state: name refused: " + problem_);
    // The state is still Naming, so the signal is sent directly to make listeners show the new
    // problem_.
    stateChanged.Emit(state_);
    return false;
  }
  Log::Info("Login state: CONFIRMING NAME");
  cloud_.Write(DataManager::usernameKey, DataValue(name));
  title_ = "Welcome, " + name + "!";
  cloud_.waitingForName = false;
  if (DeviceSettings* settings = world()->settings())
    settings->SetInt(DataManager::hasUsernamePref, 1);
  SetState(State::LoadingSettings);
  // Resumes the sign-in that stopped for the nickname. Its version check either shows the
  // new-version screen or raises enteredFromLoginScreen, and Update picks up both.
  cloud_.LoadGameSettings();
  return true;
}

bool LoginFlow::ConfirmNameFromChangeNameScreen(const std::string& name) {
  if (!cloud_.loadedData) {
    problem_ = "Sign in first.";
    return false;
  }
  const std::string current = cloud_.Read(DataManager::usernameKey).ToText();
  if (name.empty() || name == current) {
    problem_ = name.empty() ? "Type a new name first." : "That is your name already.";
    return false;
  }
  problem_ = NameRules::Refusal(name, UtilitiesManager::instance);
  if (!problem_.empty()) return false;
  // Payment comes after all the other checks, so a refused name costs nothing. The amount is
  // passed as a negative change of the cash; with no payCash set, the rename is refused as if the
  // cash were lacking.
  if (!payCash || !payCash(-kNameChangeCost)) {
    problem_ = "A new name costs " + std::to_string(kNameChangeCost) + " cash.";
    return false;
  }
  cloud_.Write(DataManager::usernameKey, DataValue(name));
  Log::Info("Profile: the name was changed");
  return true;
}

void LoginFlow::LogOut() {
  Log::Info("Sign-in: logging out");
  // The upload has to be started before the sequence begins, because that only waits while one is
  // in flight.
  cloud_.SaveGameNow();
  StartSequence("SignOut", SignOutWhenSaved());
}

Sequence LoginFlow::SignOutWhenSaved() {
  // The last save goes out under the account's own token before it is given up.
  const double until = clock().unscaledTime + kSaveBeforeSignOut;
  // Ends as soon as no upload is in flight or the time is up. Started at 100 s, it gives up just
  // after 105 s on the unscaled clock, so a dead connection cannot hold the player in the account.
  std::function<bool()> saved = [this, until] {
    return !cloud_.uploading() || clock().unscaledTime > until;
  };
  co_await Until(saved);
  if (platform_) platform_->SignOut();
  // Update then finds no user and runs OnLoggedOut, which shows the login screen.
  auth_.SignOut();
}
