#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AvatarView;
class GameManager;
class IngameChatElement;
class InterfaceControl;
class Node;
class ScoreHandler;
class Text;
class UiButton;
class UiLabel;
class World;

// The match's overlay, anchored to the screen's edges and safe area: both players' plates at
// the top, each with its avatar and name beside its score (the player's own in blue on the left,
// the opponent's in red on the right) and each side's speech bubble under its plate; the pot;
// under the player's plate the quick-message button, whose five options open in the place of
// the player's name; under the opponent's the leave button (which asks first); the court's
// special bar placed at the bottom; the point's and the announcements' texts fitted to the
// screen's width, the guide, and the panel that counts down while the opponent is silent (shown
// only while the match runs). The court keeps writing its own texts; the overlay draws them in
// its place. It binds the flow's quick-message parts, and on narrow screens widens the court's
// view so the court's sides stay on screen.
class MatchHud : public Behaviour {
 public:
  // Half the court's width that always stays in view, in court units (its white lines and a
  // margin).
  static constexpr float kCourtHalfWidthShown = 6.1f;
  static constexpr int kOptions = 5;

  // Builds the overlay under a parent filling the safe area and binds the flow's quick-message
  // parts; the root starts hidden.
  static MatchHud* Build(Node* parent, GameManager& game, ScoreHandler& score);
  MatchHud(GameManager& game, ScoreHandler& score) : game_(game), score_(score) {}

  // Whether the overlay is to be shown: the flow shows the match overlay and no waiting screen
  // covers it.
  bool Wanted() const;
  // Keeps the court's sides in view on a narrow screen (the camera's height grows).
  static void FitCourtView(World& world);

  Node* yourPlate = nullptr;
  Node* yourInfo = nullptr;  // the name and avatar, hidden while the options are open
  AvatarView* yourAvatar = nullptr;
  UiLabel* yourName = nullptr;
  UiLabel* yourScore = nullptr;
  Node* opponentPlate = nullptr;
  AvatarView* opponentAvatar = nullptr;
  UiLabel* opponentName = nullptr;
  UiLabel* opponentScore = nullptr;
  Node* potPill = nullptr;
  UiLabel* potText = nullptr;
  UiButton* leave = nullptr;
  UiButton* messageButton = nullptr;
  Node* options = nullptr;
  std::array<UiButton*, kOptions> optionButtons{};
  std::array<IngameChatElement*, kOptions> optionElements{};
  Node* yourBubble = nullptr;
  UiLabel* yourBubbleText = nullptr;
  Node* opponentBubble = nullptr;
  UiLabel* opponentBubbleText = nullptr;
  UiLabel* pointText = nullptr;
  UiLabel* announcementText = nullptr;
  UiLabel* guideText = nullptr;
  Node* forfeitPanel = nullptr;
  UiLabel* forfeitTitle = nullptr;
  UiLabel* forfeitTimer = nullptr;
  Node* specialBarSlot = nullptr;

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void BindCourt();
  void UpdatePlates();
  void UpdateMessages();
  void UpdateCourtTexts();
  void PlaceSpecialBar();
  void UpdateTouchGuards();

  GameManager& game_;
  ScoreHandler& score_;
  Node* courtParts_ = nullptr;  // the court's own overlay parts, kept hidden
  std::array<InterfaceControl*, 3> guards_{};
  std::array<Node*, 3> guarded_{};
  Text* yourLine_ = nullptr;      // the flow writes the player's line here
  Text* opponentLine_ = nullptr;  // and the opponent's
  Connection leaveClicked_;
  Connection messageClicked_;
  std::array<Connection, kOptions> optionClicked_;
  bool built_ = false;
};
