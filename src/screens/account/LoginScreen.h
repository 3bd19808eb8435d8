#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class GameManager;
class LoginFlow;
class MatchStarter;
class Node;
class SignInProblemPopup;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;
class UiTextField;

// The login screen over everything from the start until the game is entered, and again after
// signing out: the logo and title, what the sign-in is doing, the method panel (a guest or the
// platform account), the platform's name-and-password panel, a new player's nickname with the
// reason for a refused one, word that the server cannot be reached with a match against the bot
// meanwhile, and the pop-up about a kept sign-in that cannot be used. It draws the login flow's
// state each frame and hands the player's choices to it.
class LoginScreen : public Behaviour {
 public:
  // What the screen needs from the composition root.
  struct Inputs {
    GameManager* game = nullptr;      // its menu tells when an offline match is over
    MatchStarter* starter = nullptr;  // starts the match against the bot while offline
    bool askForName = true;           // a new player chooses a nickname before going on
    bool cover = true;  // the screen covers the game until it is entered (else only its pop-up)
  };
  // Builds the screen on the canvas's pop-up layer; it shows itself while the flow wants it.
  static LoginScreen* Build(UiCanvas& canvas, LoginFlow& flow, const Inputs& inputs);

  UiPopup* popup = nullptr;
  UiLabel* title = nullptr;
  UiLabel* status = nullptr;
  Node* methods = nullptr;
  UiButton* guestButton = nullptr;
  UiButton* platformButton = nullptr;
  UiLabel* methodsProblem = nullptr;
  Node* platformPanel = nullptr;
  UiTextField* platformName = nullptr;
  UiTextField* platformPassword = nullptr;
  UiButton* platformSignIn = nullptr;
  UiButton* platformCreate = nullptr;
  UiButton* platformCancel = nullptr;
  Node* naming = nullptr;
  UiTextField* nicknameField = nullptr;
  UiButton* nicknameConfirm = nullptr;
  UiLabel* nicknameProblem = nullptr;
  Node* unreachable = nullptr;
  UiButton* offlineButton = nullptr;
  SignInProblemPopup* problemPopup = nullptr;

  void Update() override;

 private:
  void Refresh();
  void SubmitPlatform(bool create);
  void ConfirmName();
  void PlayOffline();

  LoginFlow* flow_ = nullptr;
  Inputs inputs_;
  bool sawMatch_ = false;
  bool refocus_ = false;
  Connection guest_, platform_, signIn_, create_, cancel_, confirm_, submitted_, changed_, offline_,
      loggedOut_;
};
