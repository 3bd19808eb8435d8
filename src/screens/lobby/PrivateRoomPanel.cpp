/*
 * Lets a player create a private room or join one by its code, and shows how far that has got.
 * Build lays out the two cards, Start routes the buttons to the game, and Join passes the typed
 * code through the game's matchmaking view. Update reads that same view to choose which controls
 * are visible and usable, so the panel holds no state of its own beyond the text in the input
 * field.
 */
#include "screens/lobby/PrivateRoomPanel.h"

#include <cctype>

#include "flow/GameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiWidget.h"
#include "platform/net/RoomClient.h"
#include "screens/LobbyTexts.h"
#include "screens/ScreenKit.h"

namespace {
// A heading and a line of text at the top of a card.
void CardTitle(Node* card, const char* heading, const char* line) {
  UiLabel* h = ScreenKit::Label(card, "Heading", heading, UiStyle::kHeading, Text::Font::Display,
                                UiStyle::kYellow);
  RectOf(h->node())->FillWidth(1, 80, -50, 40);
  h->wrap = false;
  UiLabel* l = ScreenKit::Label(card, "Line", line, UiStyle::kBody, Text::Font::Body);
  RectOf(l->node())->FillWidth(1, 64, -130, 50);
}
}  // namespace

PrivateRoomPanel* PrivateRoomPanel::Build(Node* parent, GameManager& game) {
  Node* root = UiFactory::Box(parent, "PrivateRoom");
  auto* panel = root->AddComponent<PrivateRoomPanel>(game);

  panel->back = ScreenKit::RoundButton(root, "Back", "iconBack", false);
  RectOf(panel->back->node())->Place(UiAnchor::TopLeft, {0, 0}, {144, 156});
  Node* ribbon = ScreenKit::Panel(root, "Ribbon", "ribbon")->node();
  RectOf(ribbon)->Place(UiAnchor::Top, {0, -170}, {800, 150});
  panel->title = ScreenKit::Label(ribbon, "Title", "Play with a friend", UiStyle::kHeading);
  RectOf(panel->title->node())->Fill(110, 50, 110, 30);
  panel->title->wrap = false;

  // Make a room: a code for the friend.
  panel->createCard = ScreenKit::Panel(root, "Create", "panelLight", UiStyle::kNavy)->node();
  RectOf(panel->createCard)->Place(UiAnchor::Top, {0, -370}, {940, 440});
  CardTitle(panel->createCard, "Create a room", "Get a code and send it to your friend.");
  panel->create =
      ScreenKit::Button(panel->createCard, "CreateButton", "Create room", UiButtonColor::Confirm);
  panel->create->rect()->Place(UiAnchor::Bottom, {0, 40}, {560, 160});
  // Shares the bottom of the card with the create button. Update shows the row only while a room
  // is being made and the button only while none is, so they do not overlap.
  panel->codeRow = UiFactory::Box(panel->createCard, "CodeRow");
  RectOf(panel->codeRow)->Place(UiAnchor::Bottom, {0, 30}, {860, 180});
  Node* pill = ScreenKit::Panel(panel->codeRow, "Code", "panelInput")->node();
  RectOf(pill)->Place(UiAnchor::Left, {20, 0}, {440, 170});
  panel->code =
      ScreenKit::Label(pill, "Text", "", UiStyle::kTitle, Text::Font::Display, UiStyle::kNavyDark);
  RectOf(panel->code->node())->Fill(20, 10, 20, 10);
  panel->code->wrap = false;
  panel->copy = ScreenKit::RoundButton(panel->codeRow, "Copy", "iconCopy", false);
  RectOf(panel->copy->node())->Place(UiAnchor::Right, {-190, 0}, {144, 156});
  panel->share = ScreenKit::RoundButton(panel->codeRow, "Share", "iconShare", false);
  RectOf(panel->share->node())->Place(UiAnchor::Right, {-20, 0}, {144, 156});

  // Join a friend's room by its code.
  panel->joinCard = ScreenKit::Panel(root, "Join", "panelLight", UiStyle::kNavy)->node();
  RectOf(panel->joinCard)->Place(UiAnchor::Top, {0, -870}, {940, 440});
  CardTitle(panel->joinCard, "Join a friend", "Type the four letters of your friend's code.");
  panel->codeInput = UiFactory::TextField(panel->joinCard, "CodeInput", "CODE");
  RectOf(panel->codeInput->node())->Place(UiAnchor::Bottom, {-170, 40}, {440, 160});
  panel->codeInput->maxLength = 4;
  // The range test must come first: isalpha is defined only for unsigned char values and EOF, and
  // a char32_t can be far larger. Digits, spaces and accented letters are refused; both cases
  // pass.
  panel->codeInput->allowed = [](char32_t c) {
    return c < 128 && std::isalpha(static_cast<int>(c));
  };
  panel->join = ScreenKit::Button(panel->joinCard, "JoinButton", "Join", UiButtonColor::Neutral);
  panel->join->rect()->Place(UiAnchor::Bottom, {230, 40}, {360, 160});

  // What the flow says of the room: connecting, waiting for the friend, a refusal.
  panel->status = ScreenKit::Label(root, "Status", "", UiStyle::kHeading);
  RectOf(panel->status->node())->Place(UiAnchor::Bottom, {0, 120}, {940, 90});
  panel->status->wrap = false;

  root->AddComponent<UiWidget>();
  root->SetActive(false);
  return panel;
}

void PrivateRoomPanel::Start() {
  created_ = create->clicked.Connect([this] { game_.CreatePrivateRoom(); });
  copied_ = copy->clicked.Connect([this] { game_.CopyRoomNameToClipboard(); });
  shared_ = share->clicked.Connect([this] { game_.ShareRoomNameWithFriend(); });
  joined_ = join->clicked.Connect([this] { Join(); });
  // The submitted text is ignored because Join reads the field itself, so this path and the join
  // button behave alike.
  submitted_ = codeInput->submitted.Connect([this](const std::string&) { Join(); });
  backed_ = back->clicked.Connect([this] { game_.LeaveGame(); });
}

// The view must hold the code before JoinPrivateGame is called, as that call takes no argument.
// Afterwards the view's code is written back, so the field shows whatever the game left there.
void PrivateRoomPanel::Join() {
  codeInput->Blur();
  game_.matchmakingView().codeInput = codeInput->text();
  game_.JoinPrivateGame();
  codeInput->SetText(game_.matchmakingView().codeInput);
}

void PrivateRoomPanel::Update() {
  const MatchmakingView& view = game_.matchmakingView();
  const RoomClient* client = game_.matchmaking().roomClient;
  // A room being made or waited in shows its code; a join under way hides both ways.
  const bool making = view.codeHolderShown;
  // Connecting counts as joining even without the joining holder. While making is false, this
  // hides both action buttons and locks the field, but leaves the join card visible.
  const bool joining = view.joiningHolderShown || game_.IsConnecting();
  create->node()->SetActive(!making && !joining);
  codeRow->SetActive(making);
  code->SetText(view.codeText);
  // Copy and share wait until the displayed code equals the wanted one, so a half-settled code
  // cannot be sent: with "KTRB" wanted and "KTXX" on screen, both stay off.
  const bool codeReady = !game_.matchmaking().codeGeneratingConnectingPhase &&
                         view.codeText == game_.matchmaking().codeGeneratingWantedCode;
  copy->interactable = share->interactable = codeReady;
  joinCard->SetActive(!making);
  join->node()->SetActive(!joining);
  codeInput->interactable = !joining;
  std::string line = LobbyTexts::Status(game_);
  // The missing client overrides any status from the flow.
  if (!client) line = "Friends play online: check your connection";
  // Compares the exact text, so a new wording in LobbyTexts::Status would make this line appear
  // under the cards.
  if (line == "Private match") line.clear();
  status->SetText(line);
}
