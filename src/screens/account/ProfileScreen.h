#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AvatarView;
class FeedbackPopup;
class GameManager;
class LoginFlow;
class NameChangePopup;
class Node;
class ProfileReader;
class TopBar;
class UiButton;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPopup;
class UiTabs;
class VersusScreen;

// Any player's profile as a pop-up: the avatar and name (a rename for the player's own), the
// badges, the rank with its bar and the trophies, the lifetime statistics, and two tabs: the
// avatars these statistics unlock and the last matches. The player's own adds the feedback form
// and signing out. It opens from the top bar's avatar (own), from the versus screen's opponent
// (another player's read from the server, or the bot's after its pretend load), from a row of
// the weekly board or a friend's card in the lobby, and draws what the profile reader holds.
class ProfileScreen : public Behaviour {
 public:
  // What the profile opens from.
  struct Inputs {
    GameManager* game = nullptr;
    TopBar* topBar = nullptr;        // its avatar and name open the own profile
    VersusScreen* versus = nullptr;  // its opponent opens the opponent's
    LoginFlow* login = nullptr;      // the rename and signing out; none: they are left out
  };
  static ProfileScreen* Build(UiCanvas& canvas, ProfileReader& reader, const Inputs& inputs);
  ~ProfileScreen() override;

  // The profile screen of the running game, or nullptr (offline, or before the menus).
  static ProfileScreen* instance;

  // The most matches the history tab lists, newest first.
  static constexpr int kHistoryRows = 4;

  UiPopup* popup = nullptr;
  UiButton* close = nullptr;
  AvatarView* avatar = nullptr;
  UiLabel* name = nullptr;
  UiLabel* badges = nullptr;
  UiButton* rename = nullptr;
  UiImage* rankLogo = nullptr;
  UiLabel* rankName = nullptr;
  Node* rankFill = nullptr;
  UiLabel* trophies = nullptr;
  UiLabel* games = nullptr;
  UiLabel* wins = nullptr;
  UiLabel* winRatio = nullptr;
  UiLabel* shots = nullptr;
  UiLabel* winnings = nullptr;
  UiTabs* tabs = nullptr;
  Node* avatarsTab = nullptr;
  Node* historyTab = nullptr;
  std::vector<AvatarView*> avatarCells;
  std::vector<Node*> avatarLocks;
  std::vector<UiLabel*> historyRows;
  UiLabel* noMatches = nullptr;
  UiLabel* loadingText = nullptr;
  Node* content = nullptr;
  UiButton* feedback = nullptr;
  UiButton* logOut = nullptr;
  UiButton* ownTap = nullptr;       // over the top bar's avatar and name
  UiButton* opponentTap = nullptr;  // over the versus screen's opponent
  NameChangePopup* nameChange = nullptr;
  FeedbackPopup* feedbackForm = nullptr;

  // Opens the player's own profile, or the opponent's of the running meeting.
  void OpenOwn();
  void OpenOpponent();
  // Opens another player's profile by user id with the name and avatar shown where it was
  // tapped; it closes by itself when `closeWith` (when given) goes away.
  void OpenPlayer(const std::string& userId, const std::string& name, int avatar,
                  const Node* closeWith = nullptr);
  // Switches between the avatars (0) and the last matches (1).
  void OpenProfileTab(int tab);

  void Update() override;

 private:
  void Refresh();

  ProfileReader* reader_ = nullptr;
  Inputs inputs_;
  bool opponent_ = false;
  const Node* closeWith_ = nullptr;  // the screen the profile was opened over
  Connection loaded_, tab_, rename_, feedback_, logOut_, own_, ownNameTap_, opponentTap_, close_;
};
