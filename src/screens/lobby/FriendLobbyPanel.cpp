/*
 * Draws the lobby that two friends share around their private matches and turns its buttons into
 * calls on the game. Build lays out the nodes and stores their pointers in the panel, Start
 * connects the arrows, ready and leave, and Update re-reads the game's state and rewrites the
 * widgets on each call, so no match state is copied into the panel. An arrow press goes through
 * StepHall, which depends on who is host, and a card tap goes to OpenProfile. Hall names and
 * pictures are read through HallFacts, with fallback_ handed in.
 */
#include "screens/lobby/FriendLobbyPanel.h"

#include <algorithm>

#include "common/Words.h"
#include "economy/HallManager.h"
#include "flow/GameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiWidget.h"
#include "screens/AvatarView.h"
#include "screens/HallFacts.h"
#include "screens/KitButton.h"
#include "screens/LobbyTexts.h"
#include "screens/ScreenKit.h"
#include "screens/account/ProfileScreen.h"

namespace {
// Carries the pointers made by BuildCard back to Build, which copies them into the panel's own
// fields and then drops the struct.
struct Card {
  UiButton* tap = nullptr;  // the whole card
  AvatarView* avatar = nullptr;
  UiLabel* name = nullptr;
  UiLabel* trophies = nullptr;
  Node* tick = nullptr;
};

// A player's card: the avatar, the name, the trophies and the tick shown once ready.
Card BuildCard(Node* parent, const char* name, bool yours, float x) {
  Card card;
  Node* n = ScreenKit::SideCard(parent, name, yours)->node();
  RectOf(n)->Place(UiAnchor::Center, {x, 60}, {430, 540});
  card.avatar = AvatarView::Build(n, "Avatar");
  RectOf(card.avatar->node())->Place(UiAnchor::Top, {0, -44}, {250, 250});
  card.name = ScreenKit::Label(n, "Name", "", UiStyle::kHeading);
  RectOf(card.name->node())->FillWidth(0, 90, 130, 30);
  card.name->wrap = false;
  // With rich text on, a tag typed into a player's name would be read as markup instead of being
  // shown.
  if (Text* t = card.name->node()->GetComponent<Text>()) t->richText = false;
  card.trophies = ScreenKit::Label(n, "Trophies", "", UiStyle::kBody);
  RectOf(card.trophies->node())->FillWidth(0, 60, 60, 30);
  card.trophies->wrap = false;
  Node* tick = ScreenKit::Panel(n, "Ready", "buttonGreen")->node();
  RectOf(tick)->Place(UiAnchor::TopRight, {30, 30}, {110, 110});
  ScreenKit::Icon(tick, "Icon", "iconCheck");
  tick->SetActive(false);
  card.tick = tick;
  card.tap = n->AddComponent<UiButton>();
  return card;
}

// Returns early when the picture is already set, so Update can call it each time. The name goes
// both to the button and to its face sprite, which may be null.
void SetPicture(KitButton* button, const char* picture) {
  if (button->picture == picture) return;
  button->picture = picture;
  if (button->faceSprite) button->faceSprite->picture = picture;
}
}  // namespace

// The fallback catalogue is loaded only if no HallManager exists at this moment; otherwise it
// stays as default-constructed. The check is not repeated later.
FriendLobbyPanel::FriendLobbyPanel(GameManager& game) : game_(game) {
  if (!HallManager::instance) fallback_ = HallCatalogue::FromAssets();
}

// Adds the component before the widgets, because their pointers are stored in it. The card taps
// are connected here, while the other buttons wait for Start.
FriendLobbyPanel* FriendLobbyPanel::Build(Node* parent, GameManager& game) {
  Node* root = UiFactory::Box(parent, "FriendLobby");
  auto* panel = root->AddComponent<FriendLobbyPanel>(game);

  panel->leave = ScreenKit::RoundButton(root, "Leave", "iconClose", true);
  RectOf(panel->leave->node())->Place(UiAnchor::TopLeft, {0, 0}, {144, 156});

  // The hall of the next match, its fee, and the arrows.
  Node* ribbon = ScreenKit::Panel(root, "Ribbon", "ribbon")->node();
  RectOf(ribbon)->Place(UiAnchor::Top, {0, -196}, {640, 150});
  panel->hallText = ScreenKit::Label(ribbon, "Hall", "", UiStyle::kHeading);
  RectOf(panel->hallText->node())->Fill(90, 50, 90, 30);
  panel->hallText->wrap = false;
  panel->previousHall = ScreenKit::RoundButton(root, "PreviousHall", "iconArrowLeft", false);
  RectOf(panel->previousHall->node())->Place(UiAnchor::Top, {-425, -190}, {144, 156});
  panel->nextHall = ScreenKit::RoundButton(root, "NextHall", "iconArrowRight", false);
  RectOf(panel->nextHall->node())->Place(UiAnchor::Top, {425, -190}, {144, 156});
  panel->levelText =
      ScreenKit::Label(root, "Level", "", UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  RectOf(panel->levelText->node())->Place(UiAnchor::Top, {0, -362}, {940, 64});
  panel->levelText->wrap = false;

  // The two friends, each with a bubble above.
  Card you = BuildCard(root, "You", true, -250);
  panel->yourAvatar = you.avatar;
  panel->yourName = you.name;
  panel->yourTrophies = you.trophies;
  panel->yourTick = you.tick;
  Card other = BuildCard(root, "Friend", false, 250);
  panel->friendAvatar = other.avatar;
  panel->friendName = other.name;
  panel->friendTrophies = other.trophies;
  panel->friendTick = other.tick;
  panel->yourCard = you.tap;
  panel->friendCard = other.tap;
  panel->yourCard_ = you.tap->clicked.Connect([panel] { panel->OpenProfile(false); });
  panel->friendCard_ = other.tap->clicked.Connect([panel] { panel->OpenProfile(true); });
  panel->yourBubble = LobbyBubble::Build(root, "YourBubble", -250, 405);
  panel->friendBubble = LobbyBubble::Build(root, "FriendBubble", 230, 405);

  panel->scoreText = ScreenKit::Label(root, "Score", "", UiStyle::kHeading);
  RectOf(panel->scoreText->node())->Place(UiAnchor::Center, {0, -290}, {940, 90});
  panel->scoreText->wrap = false;
  panel->hint =
      ScreenKit::Label(root, "Hint", "", UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  RectOf(panel->hint->node())->Place(UiAnchor::Center, {0, -380}, {940, 64});
  panel->hint->wrap = false;

  // Ready, in the thumb's reach, with the fee it takes.
  panel->ready =
      static_cast<KitButton*>(ScreenKit::Button(root, "Ready", "Ready", UiButtonColor::Confirm));
  panel->ready->rect()->Place(UiAnchor::Bottom, {0, 120}, {600, 200});
  // The label is looked up by its path inside the button. If that path changes, readyLabel stays
  // null and the button keeps its built-in text, which is why Update tests the pointer.
  if (Node* label = panel->ready->node()->Find("Body/Sink/Label")) {
    panel->readyLabel = label->GetComponent<UiLabel>();
    RectOf(label)->Fill(34, 84, 34, 16);
  }
  Node* sink = panel->ready->node()->Find("Body/Sink");
  panel->readyFee = ScreenKit::Label(sink, "Fee", "", UiStyle::kBody);
  RectOf(panel->readyFee->node())->FillWidth(0, 60, 40, 24);
  panel->readyFee->wrap = false;

  // The friend has gone: the lobby closes in a moment.
  panel->friendLeft = ScreenKit::Panel(root, "FriendLeft", "toastPill")->node();
  RectOf(panel->friendLeft)->Place(UiAnchor::Bottom, {0, 380}, {760, 110});
  UiLabel* left = ScreenKit::Label(panel->friendLeft, "Text", "Your friend left", UiStyle::kBody,
                                   Text::Font::Display, UiStyle::kYellow);
  RectOf(left->node())->Fill(30, 8, 30, 8);
  panel->friendLeft->SetActive(false);

  root->AddComponent<UiWidget>();
  // Stays hidden until PrivateLobbyScreen::Update finds both players connected.
  root->SetActive(false);
  return panel;
}

// Ready calls RequestRematch for the first match as well as for later ones, so the same rematch
// flags drive the ticks, the hint and the button in Update.
void FriendLobbyPanel::Start() {
  previous_ = previousHall->clicked.Connect([this] { StepHall(-1); });
  next_ = nextHall->clicked.Connect([this] { StepHall(1); });
  ready_ = ready->clicked.Connect([this] { game_.RequestRematch(); });
  leave_ = leave->clicked.Connect([this] { game_.LeaveGame(); });
}

// Finds the starting hall in the list of available halls and moves one place, wrapping at both
// ends. With fewer than two halls there is nowhere to go.
int FriendLobbyPanel::NeighbourHall(int direction) const {
  const std::vector<int>& halls = game_.lobby().privateMatchAvailableHalls;
  if (halls.size() < 2) return -1;
  // The guest steps from the hall it asked for last, the host from the current one.
  int from = game_.GetCurrentHall();
  // Lets a guest press an arrow several times to move on. With halls 0, 2 and 5 and the match in
  // hall 0, a right press gives 2; once yourBubbleHall is 2, the next gives 5 instead of 2 again.
  if (!game_.IsMasterClient() && game_.lobby().yourBubbleHall >= 0)
    from = game_.lobby().yourBubbleHall;
  // Kept as a signed int: with size_t, a negative position would turn into a huge number before
  // the modulo.
  const int n = static_cast<int>(halls.size());
  auto at = std::find(halls.begin(), halls.end(), from);
  int position = at == halls.end() ? -1 : static_cast<int>(at - halls.begin());
  // The remainder of a negative number is negative in C++, so n is added before the second modulo.
  // With three halls, left from 0 gives -1, then 2; right from 2 gives 3, then 0.
  position = ((position + direction) % n + n) % n;
  const int target = halls[static_cast<size_t>(position)];
  // For the host the current hall would be no change, hence -1. A guest steps from its last ask,
  // so it may come round to the current hall, and that is a valid target.
  return target == game_.GetCurrentHall() && game_.IsMasterClient() ? -1 : target;
}

// The host hands over only a direction, true for the next hall, and the game picks the target. The
// guest needs a definite hall to ask for, so it is worked out here, and -1 sends nothing.
void FriendLobbyPanel::StepHall(int direction) {
  if (game_.IsMasterClient()) {
    game_.ChangeMapFromLobby(direction > 0);
    return;
  }
  const int hall = NeighbourHall(direction);
  if (hall >= 0) game_.OnSelectHallFromLobby(hall);
}

std::string FriendLobbyPanel::HallNameOf(int hall) const {
  const HallFacts f = HallFacts::Read(hall, fallback_);
  // Hall indices start at 0 but the shown number starts at 1: hall 2 with no entry, or with an
  // empty name, reads "Hall 3".
  return f.exists && !f.name.empty() ? f.name : "Hall " + std::to_string(hall + 1);
}

// Works without change tracking: every widget gets its value again from the game, so a flag that
// goes back to false undoes its effect on the next call.
void FriendLobbyPanel::Update() {
  const MatchResultsView& results = game_.results();
  const LobbyState& lobby = game_.lobby();
  const bool host = game_.IsMasterClient();
  hallText->SetText(HallNameOf(game_.GetCurrentHall()));
  levelText->SetText(host ? LobbyTexts::LevelText(game_)
                          : LobbyTexts::LevelText(game_) + " · the host picks");
  // Matches the size test in NeighbourHall, so the arrows are hidden when they would have no
  // target. They also go once a rematch is starting.
  const bool canStep = lobby.privateMatchAvailableHalls.size() > 1 && !lobby.rematchStarting;
  previousHall->node()->SetActive(canStep);
  nextHall->node()->SetActive(canStep);

  yourAvatar->Show(game_.GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32());
  yourName->SetText(LobbyTexts::Name(game_, words::kYou));
  yourTrophies->SetText(LobbyTexts::Trophies(game_, words::kYou));
  // Until the friend's details have arrived they are not read: avatar 0, "..." and an empty trophy
  // line take their place.
  const bool known = game_.HasGotOpponentInfo();
  friendAvatar->Show(
      known ? game_.GetPlayerInfo(words::kOpponent, words::kInfoAvatarIndex).ReadInt32() : 0);
  friendName->SetText(known ? LobbyTexts::Name(game_, words::kOpponent) : "...");
  friendTrophies->SetText(known ? LobbyTexts::Trophies(game_, words::kOpponent) : "");
  yourTick->SetActive(results.rematchButtonYourRequest);
  friendTick->SetActive(results.rematchButtonOpponentRequest);
  auto hallAsked = [this](int hall) { return hall >= 0 ? HallNameOf(hall) + "?" : std::string(); };
  // An empty result makes LobbyBubble::Show leave the picture out. A real hall without a logo gets
  // the placeholder, so it still shows a picture.
  auto hallPicture = [this](int hall) {
    if (hall < 0) return std::string();
    const HallFacts f = HallFacts::Read(hall, fallback_);
    return f.logo.empty() ? std::string("hallPlaceholder") : f.logo;
  };
  // A hall asked for takes precedence over the message text, but only messageFromYouShown decides
  // whether the bubble is visible. The friend's bubble follows the same rule.
  yourBubble.Show(
      results.messageFromYouShown,
      lobby.yourBubbleHall >= 0 ? hallAsked(lobby.yourBubbleHall) : results.messageFromYouText,
      hallPicture(lobby.yourBubbleHall));
  friendBubble.Show(results.messageFromOpponentShown,
                    lobby.opponentBubbleHall >= 0 ? hallAsked(lobby.opponentBubbleHall)
                                                  : results.messageFromOpponentText,
                    hallPicture(lobby.opponentBubbleHall));

  // The meeting so far: wins on each side and the last match's score.
  const MatchEndState& end = game_.matchEnd();
  // Stays empty until the history has an entry. Counts of 2 and 1 give "Wins 2 - 1", and the last
  // result is added only while resultsShown is set.
  std::string score;
  if (!end.gameHistory.empty()) {
    score = "Wins " + std::to_string(end.gameHistoryYourWinCount) + " - " +
            std::to_string(end.gameHistoryOpponentWintCount);
    if (results.resultsShown) score += "  ·  last match " + results.resultText;
  }
  scoreText->SetText(score);

  // The first case that holds wins, so the order is the priority: a friend not yet known, then one
  // side ready alone, then a hall request. When both are ready, the two ready lines are skipped.
  std::string waitingFor;
  if (!known)
    waitingFor = "Your friend is coming in..";
  else if (results.rematchButtonYourRequest && !results.rematchButtonOpponentRequest)
    waitingFor = "Waiting for your friend";
  else if (results.rematchButtonOpponentRequest && !results.rematchButtonYourRequest)
    waitingFor = "Your friend is ready";
  else if (!host && lobby.yourBubbleHall >= 0)
    waitingFor = "Asked the host for " + HallNameOf(lobby.yourBubbleHall);
  else if (host && lobby.opponentBubbleHall >= 0)
    waitingFor = "Your friend asks for " + HallNameOf(lobby.opponentBubbleHall);
  hint->SetText(waitingFor);

  ready->node()->SetActive(results.rematchButtonShown);
  // Your own request, the cooldown after a hall change and a starting rematch each block the
  // press, as does a friend whose details are missing.
  const bool pressable = known && !results.rematchButtonYourRequest &&
                         !results.rematchButtonHallChangedCooldown && !lobby.rematchStarting;
  ready->interactable = pressable;
  // Colour and interactable are separate settings, so both follow the same flag to keep a blocked
  // button grey.
  SetPicture(ready, pressable ? "buttonGreen" : "buttonGrey");
  if (readyLabel) readyLabel->SetText(results.rematchText.empty() ? "Ready" : results.rematchText);
  readyFee->SetText(results.rematchCostText);
  friendLeft->SetActive(results.opponentLeftShown);
}

// Does nothing if there is no profile screen. The panel's node goes along in both calls, which
// ties the profile to the lobby.
void FriendLobbyPanel::OpenProfile(bool friendCard) {
  ProfileScreen* profile = ProfileScreen::instance;
  if (!profile) return;
  // The profile gives way when the lobby goes (the match starts, or the friend left).
  if (!friendCard) {
    profile->OpenPlayer("", "", -1, node());
    return;
  }
  // The friend's card can be tapped before the details arrive; such a tap is ignored, as there is
  // no id to open yet.
  if (!game_.HasGotOpponentInfo()) return;
  profile->OpenPlayer(game_.opponent().opponentId, game_.opponent().opponentName,
                      game_.opponent().opponentAvatarIndex, node());
}
