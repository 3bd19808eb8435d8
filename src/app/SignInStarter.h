#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

class AuthService;
class CloudManager;
class Node;
class Text;

// Signs the player in at start-up without asking: the account kept from an earlier run, else a
// new guest account; then loads the player's document. A failed guest sign-in (backend not
// reachable) is tried again after a growing wait. When the kept sign-in cannot be used (it could
// not be read, or the server refused it) the player is told on a card and no guest is made until
// they choose "New guest"; "Later" leaves it for the next start. The same holds when the server
// refuses the kept sign-in after the game went on with it.
class SignInStarter : public Behaviour {
 public:
  enum class Choice { None, NewGuest, Later };

  SignInStarter(AuthService& auth, CloudManager* cloud) : auth_(auth), cloud_(cloud) {}
  void Start() override;
  void Update() override;
  // True while a sign-in attempt waits for its answer.
  bool signingIn() const { return signingIn_; }
  // True while the card asks the player about a kept sign-in that cannot be used.
  bool asking() const;
  // The card's message (empty before it is first shown).
  std::string cardText() const;
  // What the card's buttons do.
  void Choose(Choice choice) { choice_ = choice; }

  // Where the card's buttons are, in layout units, and their size.
  static constexpr Vec2 kNewGuestAt{-250.0f, -420.0f};
  static constexpr Vec2 kLaterAt{250.0f, -420.0f};
  static constexpr Vec2 kButtonSize{440.0f, 150.0f};

 private:
  Sequence SignIn();
  void ShowCard(const std::string& problem);
  bool Touched(Vec2 at) const;

  AuthService& auth_;
  CloudManager* cloud_;
  bool signingIn_ = false;
  float retryDelay_ = 2.0f;
  Choice choice_ = Choice::None;
  Node* card_ = nullptr;
  Text* cardText_ = nullptr;
};
