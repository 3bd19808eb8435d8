#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

class AuthService;
class CloudManager;
class GameServices;
struct AuthCredential;

// The way from the start of the game to the menu, and the account's own operations: the
// automatic sign-in, the choice of a method when it cannot sign in by itself (a guest, or the
// platform account), linking a guest to a platform account without losing its progress, the
// nickname of a new player, entering the game, the name change and signing out. It holds the
// login screen's state; the screen draws it and calls these operations.
class LoginFlow : public Behaviour {
 public:
  enum class State {
    AutomaticSignIn,    // at start-up, before anything is known
    KeptSignInProblem,  // the sign-in of an earlier run cannot be used: the player decides
    ChoosingMethod,     // the method panel
    PlatformPrompt,     // the platform's own sign-in asks for a name and a password
    SigningIn,          // waiting for the sign-in's answer
    LoadingData,        // fetching the player's document
    Naming,             // a new player chooses a nickname
    LoadingSettings,    // reading the game-wide settings
    NewVersion,         // the game must be updated first
    Entering,           // the login screen leaves
    InMenu,             // playing
  };
  // What the player typed into the platform's own sign-in.
  struct PlatformAnswer {
    std::string name;
    std::string password;
    bool createAccount = false;
  };
  using PlatformPromptAnswer = std::function<void(std::optional<PlatformAnswer>)>;

  // Method words of LoginWithMethod and sources of PlayGamesLogin.
  static constexpr std::string_view kGuest = "Guest";
  static constexpr std::string_view kPlatform = "Platform";
  static constexpr std::string_view kPlayGames = "PlayGames";
  static constexpr std::string_view kWelcomeScreen = "WelcomeScreen";
  static constexpr std::string_view kSettings = "Settings";
  // What a name change costs, in cash.
  static constexpr int kNameChangeCost = 5;
  // Seconds a sign-in or a load may wait before the player is told the server cannot be reached.
  static constexpr float kTellUnreachableAfter = 3.0f;
  // The first and the longest wait between guest sign-ins that found no server, in seconds.
  static constexpr float kFirstRetry = 2.0f;
  static constexpr float kLongestRetry = 32.0f;

  // The platform services may be null (no platform sign-in on this device). With
  // guestByItself a first start signs in as a guest without showing the method panel.
  LoginFlow(AuthService& auth, GameServices* platform, CloudManager& cloud, bool guestByItself);
  ~LoginFlow() override;

  // The one login flow of the running game, or nullptr.
  static LoginFlow* instance;

  void Start() override;
  void Update() override;

  // --- The state the login screen draws ---
  State state() const { return state_; }
  // The login screen's title ("Welcome!", "Choose a nickname", ...).
  const std::string& title() const { return title_; }
  // True while the login screen covers the game.
  bool screenShown() const { return state_ != State::InMenu; }
  // What went wrong last, for the player (a refused name, a failed sign-in); empty when nothing.
  const std::string& problem() const { return problem_; }
  // The kept sign-in's trouble, for its pop-up.
  std::string keptSignInProblem() const;
  // True while the server has not answered for a while: the player is told, the game keeps
  // trying, and a match against the bot is offered meanwhile.
  bool serverUnreachable() const;
  // True while the player plays offline until the server answers.
  bool playingOffline() const { return playingOffline_; }
  // The state changed (the screen redraws).
  Signal<State> stateChanged;
  // The player was signed out (the game leaves its rooms).
  Signal<> loggedOut;

  // --- Sign-in ---
  // The automatic sign-in at start-up.
  void AutoLogin();
  // Shows the method panel.
  void AutoLoginFailed();
  // A method button: "Guest" or "Platform".
  void LoginWithMethod(std::string_view method);
  // The platform sign-in from the login screen, or linking the guest from the settings.
  void PlayGamesLogin(std::string_view source);
  // A new guest account.
  void GuestLogin();
  // The platform's own sign-in asks the player (through the login screen's panel).
  void AskPlatformLogin(PlatformPromptAnswer answer);
  // The platform panel's answer: the typed name and password, or nullopt when cancelled.
  void AnswerPlatformLogin(std::optional<PlatformAnswer> answer);
  // The kept sign-in's pop-up: start over as a new guest, ask again, or decide at the next start.
  void ChooseNewGuest();
  void TryKeptSignInAgain();
  void DecideLater();
  // Plays against the bot until the server answers (the login screen steps aside).
  void PlayOffline();
  // The offline match is over: the login screen shows again while the server is still away.
  void BackFromOffline();
  // True when the signed-in account is linked to the provider ("PlayGames").
  bool IsAuthenticatedWithProvider(std::string_view provider) const;
  // True when a guest is signed in.
  bool IsGuest() const;

  // --- The nickname and the name change ---
  // Checks and stores a new player's nickname, then goes on into the game; false, with the
  // reason in problem(), when it is refused.
  bool ConfirmPlayerName(const std::string& name);
  // Changes the stored name for kNameChangeCost cash; false, with the reason in problem(), when
  // the name is refused, unchanged, or the cash is short. Nothing is paid for a refused name.
  bool ConfirmNameFromChangeNameScreen(const std::string& name);

  // Takes cash for the name change; true when it was paid (the economy shows the cannot-afford
  // flow itself). Set by the game's start-up; without it a name change is refused.
  std::function<bool(int32_t cash)> payCash;

  // --- Leaving ---
  // Sends unsaved progress, signs out of the platform and of the account: back to the login
  // screen.
  void LogOut();

 private:
  void SetState(State state);
  void OnLoggedIn();
  void OnLoggedOut();
  void OnLoginFailed(std::string_view method, const std::string& why);
  void SignInWithPlatformCode(bool linking);
  void UsePlatformCredential(const AuthCredential& credential);
  void LinkGuest(const AuthCredential& credential);
  Sequence RetryGuest(float delay);
  Sequence EnterFromLoginScreen();
  Sequence SignOutWhenSaved();

  AuthService& auth_;
  GameServices* platform_;
  CloudManager& cloud_;
  bool guestByItself_;
  State state_ = State::AutomaticSignIn;
  std::string title_;
  std::string problem_;
  std::string signedInAs_;     // the account the flow has seen signed in
  int enteredSeen_ = 0;        // the cloud manager's entries into the game seen so far
  double waitingSince_ = 0.0;  // real seconds at which the current wait began
  bool waiting_ = false;
  float retryDelay_ = 0.0f;
  bool playingOffline_ = false;
  bool linking_ = false;
  PlatformPromptAnswer promptAnswer_;
  int authListener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
