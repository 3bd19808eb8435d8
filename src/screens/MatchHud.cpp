#include "screens/MatchHud.h"

#include <algorithm>
#include <cmath>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "flow/IngameChatElement.h"
#include "flow/InterfaceControl.h"
#include "game/UtilitiesManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/AnimatorFades.h"
#include "screens/AvatarView.h"
#include "screens/LobbyPhase.h"
#include "screens/LobbyTexts.h"
#include "screens/ScreenKit.h"

namespace {
// The court's view is 28 court units high on screens wide enough for the court.
constexpr float kCourtViewHalfHeight = 14.0f;
// The court's special bar is drawn this wide.
constexpr float kSpecialBarWidth = 700.0f;
constexpr Vec2 kPlateSize{470, 170};
constexpr float kBubbleMaxWidth = 480.0f;
constexpr float kBubbleHeight = 116.0f;
constexpr float kBubbleTop = -340.0f;  // under the plates
constexpr float kOptionHeight = 128.0f;

// A player's plate: the avatar at the outer edge, the name, and the score at the inner edge.
void BuildPlate(Node* plate, bool left, Node*& info, AvatarView*& avatar, UiLabel*& name,
                UiLabel*& score) {
  const float side = left ? 1.0f : -1.0f;
  const UiAnchor outer = left ? UiAnchor::Left : UiAnchor::Right;
  const UiAnchor inner = left ? UiAnchor::Right : UiAnchor::Left;
  info = UiFactory::Box(plate, "Info");
  avatar = AvatarView::Build(info, "Avatar");
  RectOf(avatar->node())->Place(outer, {side * 16, 2}, {132, 132});
  name = ScreenKit::Label(info, "Name", "", UiStyle::kBody);
  RectOf(name->node())->Place(outer, {side * 156, 0}, {200, 110});
  name->align = left ? Text::Align::Left : Text::Align::Right;
  name->minSize = UiStyle::kSmall;
  name->wrap = false;
  if (Text* t = name->node()->GetComponent<Text>()) t->richText = false;
  Node* pill = ScreenKit::Panel(plate, "ScoreBack", "panelCounter")->node();
  RectOf(pill)->Place(inner, {-side * 12, 2}, {100, 120});
  score = ScreenKit::Label(pill, "Score", "0", UiStyle::kTitle);
  RectOf(score->node())->Fill(4, 6, 4, 6);
  score->wrap = false;
}

// A speech bubble: the dark pill with the line; the flow writes the line into a hidden text.
Node* BuildBubble(Node* parent, const char* name, UiAnchor anchor, Vec2 at, UiLabel*& label,
                  Text*& line) {
  Node* bubble = UiFactory::Box(parent, name);
  RectOf(bubble)->Place(anchor, at, {kBubbleMaxWidth, kBubbleHeight});
  ScreenKit::Panel(bubble, "Back", "toastPill");
  label = ScreenKit::Label(bubble, "Line", "", UiStyle::kBody, Text::Font::Body);
  RectOf(label->node())->Fill(40, 14, 40, 18);
  label->wrap = false;
  if (Text* t = label->node()->GetComponent<Text>()) t->richText = false;
  Node* hidden = bubble->CreateChild("FlowLine");
  line = hidden->AddComponent<Text>();
  hidden->SetActive(false);
  bubble->AddComponent<Animator>();
  bubble->SetActive(false);
  return bubble;
}

Text* TextOf(UiLabel* label) {
  return label->node()->GetComponent<Text>();
}

// Whether an animator's "State" is 1 (shown).
bool StateShown(const Animator* animator) {
  return animator && animator->GetInteger("State") == 1;
}
}  // namespace

MatchHud* MatchHud::Build(Node* parent, GameManager& game, ScoreHandler& score) {
  Node* root = UiFactory::Box(parent, "Hud");
  auto* hud = root->AddComponent<MatchHud>(game, score);

  // The players' plates: the player's own on the left, the opponent's on the right.
  hud->yourPlate = ScreenKit::SideCard(root, "YouPlate", true)->node();
  RectOf(hud->yourPlate)->Place(UiAnchor::TopLeft, {0, 0}, kPlateSize);
  BuildPlate(hud->yourPlate, true, hud->yourInfo, hud->yourAvatar, hud->yourName, hud->yourScore);
  hud->opponentPlate = ScreenKit::SideCard(root, "OpponentPlate", false)->node();
  RectOf(hud->opponentPlate)->Place(UiAnchor::TopRight, {0, 0}, kPlateSize);
  Node* opponentInfo = nullptr;
  BuildPlate(hud->opponentPlate, false, opponentInfo, hud->opponentAvatar, hud->opponentName,
             hud->opponentScore);

  // The pot both stakes make, under the plates.
  hud->potPill = ScreenKit::Panel(root, "Pot", "panelCounter")->node();
  RectOf(hud->potPill)->Place(UiAnchor::Top, {0, -186}, {280, 90});
  Sprite* coin = ScreenKit::Icon(hud->potPill, "Icon", "iconCoin");
  RectOf(coin->node())->Place(UiAnchor::Left, {-8, 0}, {100, 100});
  hud->potText = ScreenKit::Label(hud->potPill, "Amount", "", UiStyle::kBody);
  RectOf(hud->potText->node())->Fill(96, 6, 20, 6);
  hud->potText->wrap = false;

  // Leaving the match asks first (the forfeit panel); it sits under the opponent's plate.
  hud->leave = ScreenKit::RoundButton(root, "Leave", "iconClose", true);
  hud->leave->rect()->Place(UiAnchor::TopRight, {0, -184}, {120, 130});

  // The court's texts, fitted to the screen's width.
  hud->announcementText = ScreenKit::Label(root, "Announcement", "", UiStyle::kTitle);
  RectOf(hud->announcementText->node())->Place(UiAnchor::Center, {0, 330}, {984, 140});
  hud->pointText = ScreenKit::Label(root, "Point", "", UiStyle::kHeading);
  RectOf(hud->pointText->node())->Place(UiAnchor::Center, {0, 200}, {984, 120});
  hud->pointText->wrap = false;
  hud->guideText = ScreenKit::Label(root, "Guide", "", UiStyle::kBody);
  RectOf(hud->guideText->node())->Place(UiAnchor::Center, {0, -430}, {940, 120});

  // The opponent has gone silent: a countdown while the match waits for it.
  hud->forfeitPanel = ScreenKit::Panel(root, "Silent", "panelDark")->node();
  RectOf(hud->forfeitPanel)->Place(UiAnchor::Center, {0, 0}, {900, 270});
  hud->forfeitTitle = ScreenKit::Label(hud->forfeitPanel, "Title", "", UiStyle::kBody);
  RectOf(hud->forfeitTitle->node())->FillWidth(1, 90, -40, 40);
  hud->forfeitTimer = ScreenKit::Label(hud->forfeitPanel, "Timer", "", UiStyle::kHeading,
                                       Text::Font::Display, UiStyle::kYellow);
  RectOf(hud->forfeitTimer->node())->FillWidth(0, 100, 40, 40);
  hud->forfeitPanel->SetActive(false);

  // The special bar's place at the bottom edge.
  hud->specialBarSlot = UiFactory::Box(root, "SpecialBar");
  RectOf(hud->specialBarSlot)->Place(UiAnchor::Bottom, {0, 24}, {kSpecialBarWidth, 80});

  // The quick messages under the player's own plate: the button, and the options in the place
  // of the player's name while they are open.
  hud->messageButton = ScreenKit::RoundButton(root, "Message", "iconChat", false);
  hud->messageButton->rect()->Place(UiAnchor::TopLeft, {0, -184}, {130, 140});
  hud->options = ScreenKit::Panel(root, "Options", "panelDark")->node();
  RectOf(hud->options)->Place(UiAnchor::TopLeft, {0, -334}, {600, kOptions * kOptionHeight + 48});
  hud->options->AddComponent<UiWidget>();
  Node* optionList = UiFactory::Box(hud->options, "List");
  RectOf(optionList)->Fill(24, 24, 24, 24);
  for (int i = 0; i < kOptions; ++i) {
    UiButton* option =
        ScreenKit::Button(optionList, "Option" + std::to_string(i), "", UiButtonColor::Neutral);
    option->rect()->Place(UiAnchor::Top, {0, -i * kOptionHeight}, {552, kOptionHeight - 8});
    if (UiLabel* label = option->node()->GetComponentInChildren<UiLabel>()) {
      label->maxSize = UiStyle::kBody;
      if (Text* t = label->node()->GetComponent<Text>()) t->richText = false;
    }
    hud->optionButtons[static_cast<size_t>(i)] = option;
    hud->optionElements[static_cast<size_t>(i)] = option->node()->AddComponent<IngameChatElement>();
  }
  hud->options->SetActive(false);

  // Each side's speech bubble under its plate.
  hud->yourBubble = BuildBubble(root, "YourBubble", UiAnchor::TopLeft, {0, kBubbleTop},
                                hud->yourBubbleText, hud->yourLine_);
  hud->opponentBubble = BuildBubble(root, "OpponentBubble", UiAnchor::TopRight, {0, kBubbleTop},
                                    hud->opponentBubbleText, hud->opponentLine_);

  // The flow's quick-message parts are these.
  QuickMessagesState& messages = game.messages();
  messages.messageOptionsHolder = hud->options;
  messages.messageOptionsContentHolder = optionList;
  messages.yourInfoHolder = hud->yourInfo;
  messages.yourIngameMessageAnimator = hud->yourBubble->GetComponent<Animator>();
  messages.opponentsIngameMessageAnimator = hud->opponentBubble->GetComponent<Animator>();
  messages.yourMessageText = hud->yourLine_;
  messages.opponentMessageText = hud->opponentLine_;

  // Touches that start on these controls are not the court's.
  hud->guarded_ = {hud->leave->node(), hud->messageButton->node(), hud->options};
  for (size_t i = 0; i < hud->guarded_.size(); ++i)
    hud->guards_[i] = hud->guarded_[i]->AddComponent<InterfaceControl>();

  hud->BindCourt();
  hud->built_ = true;
  root->SetActive(false);
  return hud;
}

void MatchHud::BindCourt() {
  CourtNodes& court = score_.Nodes();
  // The court's own overlay parts keep their state (the court writes them, shows and hides
  // them) under a hidden holder; the overlay draws them in their place.
  Node* overlay = court.specialBarUI ? court.specialBarUI->parent() : nullptr;
  if (!overlay && court.yourScoreText) overlay = court.yourScoreText->node()->parent();
  if (!overlay) return;
  courtParts_ = overlay->CreateChild("DrawnByTheOverlay");
  courtParts_->SetActive(false);
  auto keep = [this](Node* part) {
    if (part) part->SetParent(courtParts_);
  };
  for (Text* text : {court.yourScoreText, court.opponentScoreText, court.pointText,
                     court.announcementText, court.guideText})
    if (text) keep(text->node());
  keep(court.forfeitPanel);
  keep(court.quickMessageSymbol);
  keep(court.winnersPot);
  keep(court.tournamentPot);

  // The court's texts show when the match asks (their animators), then fade.
  auto* fades = node()->parent()->AddComponent<AnimatorFades>();
  auto alphaOf = [](UiLabel* label) {
    return [label](float alpha) {
      if (Text* t = TextOf(label)) t->color.a = alpha;
      label->node()->SetActive(alpha > 0.0f);
    };
  };
  fades->Track(court.pointTextAnimator, alphaOf(pointText), 1.0f, 1.8f);
  fades->Track(court.announcementAnimator, alphaOf(announcementText), 1.0f, 1.8f);
  // The court's own flashes and the hit feedback at the ball fade the same way.
  if (court.hitFeedbackText) {
    Text* hit = court.hitFeedbackText;
    fades->Track(
        court.hitFeedbackAnimator, [hit](float a) { hit->color.a = a; }, 1.0f, 1.0f);
  }
  for (Animator* flash : {court.tableFlashYou, court.tableFlashOpponent}) {
    Sprite* sprite = flash ? flash->node()->GetComponent<Sprite>() : nullptr;
    if (sprite)
      fades->Track(
          flash, [sprite](float a) { sprite->color.a = a; }, 0.35f, 0.35f);
  }
}

void MatchHud::Start() {
  leaveClicked_ = leave->clicked.Connect([this] { game_.OpenLeaveGameMenu(); });
  messageClicked_ = messageButton->clicked.Connect([this] {
    if (options->activeSelf())
      game_.HideShowMessageOptions(false);
    else
      game_.OpenMessageOptions();
  });
  for (size_t i = 0; i < optionButtons.size(); ++i) {
    IngameChatElement* element = optionElements[i];
    optionClicked_[i] = optionButtons[i]->clicked.Connect([element] { element->PresThis(); });
  }
}

void MatchHud::OnEnable() {
  if (!built_) return;  // enabled as it is made, before its parts exist
  Update();
}

bool MatchHud::Wanted() const {
  // Never over the menu: the flow shows the match's overlay only once a hall is entered.
  const Node* overlay = game_.screens().ingameUi;
  const Node* menu = game_.screens().menuUi;
  return overlay && overlay->ActiveInHierarchy() && !(menu && menu->ActiveInHierarchy()) &&
         LobbyPhaseOf(game_) == LobbyPhase::Hidden;
}

void MatchHud::FitCourtView(World& world) {
  const float aspect = world.screen().Aspect();
  if (!(aspect > 0)) return;
  world.camera().orthographicSize = std::max(kCourtViewHalfHeight, kCourtHalfWidthShown / aspect);
}

void MatchHud::Update() {
  UpdatePlates();
  UpdateMessages();
  UpdateCourtTexts();
  PlaceSpecialBar();
  UpdateTouchGuards();
}

void MatchHud::UpdatePlates() {
  yourAvatar->Show(game_.GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32());
  opponentAvatar->Show(game_.GetPlayerInfo(words::kOpponent, words::kInfoAvatarIndex).ReadInt32());
  yourName->SetText(LobbyTexts::Name(game_, words::kYou));
  opponentName->SetText(LobbyTexts::Name(game_, words::kOpponent));
  yourScore->SetText(std::to_string(score_.Rally().yourScore));
  opponentScore->SetText(std::to_string(score_.Rally().opponentScore));
  CollectionManager* collection = CollectionManager::instance;
  const CourtNodes& court = score_.Nodes();
  const bool potShown = collection && court.winnersPot && court.winnersPot->activeSelf() &&
                        (collection->prize.target > 0 || collection->prize.visualAmount2 >= 0.5f);
  potPill->SetActive(potShown);
  if (potShown)
    potText->SetText(
        UtilitiesManager::HandleBigNumbers(std::llround(collection->prize.visualAmount2), true));
  leave->node()->SetActive(game_.results().ingameLeaveButtonShown && score_.IsGameOn());
}

void MatchHud::UpdateMessages() {
  const CourtNodes& court = score_.Nodes();
  const bool canMessage =
      score_.IsGameOn() && court.quickMessageSymbol && court.quickMessageSymbol->activeSelf();
  messageButton->node()->SetActive(canMessage);
  for (size_t i = 0; i < optionButtons.size(); ++i) {
    if (UiLabel* label = optionButtons[i]->node()->GetComponentInChildren<UiLabel>())
      label->SetText(optionElements[i]->linkedMessage);
    optionButtons[i]->node()->SetActive(!optionElements[i]->linkedMessage.empty());
  }
  const QuickMessagesState& messages = game_.messages();
  const TextMeasure& measure = world()->textMeasure();
  auto place = [&](Node* bubble, UiLabel* label, const Text* line, const Animator* animator) {
    const bool shown = StateShown(animator) && line && !line->text.empty();
    bubble->SetActive(shown);
    if (!shown) return;
    label->SetText(line->text);
    // The bubble fits its line, within the screen's width.
    const float width = measure.LineWidth(line->text, UiStyle::kBody, Text::Font::Body, false);
    RectOf(bubble)->size.x = std::clamp(width + 110.0f, 240.0f, kBubbleMaxWidth);
  };
  place(yourBubble, yourBubbleText, yourLine_, messages.yourIngameMessageAnimator);
  // While the options are open the player's bubble shows under them, not over the first one.
  const UiRect* list = RectOf(options);
  RectOf(yourBubble)->position.y =
      options->activeSelf() && list ? list->position.y - list->size.y - 24.0f : kBubbleTop;
  place(opponentBubble, opponentBubbleText, opponentLine_, messages.opponentsIngameMessageAnimator);
}

void MatchHud::UpdateCourtTexts() {
  const CourtNodes& court = score_.Nodes();
  auto mirror = [](UiLabel* label, const Text* source) {
    if (!source) return;
    label->SetText(source->text);
    if (Text* t = TextOf(label)) t->color = source->color.WithAlpha(t->color.a);
  };
  mirror(pointText, court.pointText);
  mirror(announcementText, court.announcementText);
  const bool guideShown = court.guideText && StateShown(court.guideAnimator);
  guideText->node()->SetActive(guideShown);
  if (guideShown) guideText->SetText(court.guideText->text);

  // The silent opponent's countdown, only while the match is being played.
  const bool silent = score_.IsGameOn() && court.forfeitPanel && court.forfeitPanel->activeSelf();
  forfeitPanel->SetActive(silent);
  if (silent) {
    forfeitTitle->SetText(court.forfeitTitleText ? court.forfeitTitleText->text : std::string());
    forfeitTimer->SetText(court.forfeitTimerText ? court.forfeitTimerText->text : std::string());
  }
}

void MatchHud::PlaceSpecialBar() {
  Node* bar = score_.Nodes().specialBarUI;
  UiRect* slot = RectOf(specialBarSlot);
  if (!bar || !slot || !bar->parent()) return;
  // The slot's middle and width in the interface tree's units.
  const Vec2 middle = specialBarSlot->TransformPoint(slot->center());
  const float width = slot->laidOutSize().x * std::fabs(specialBarSlot->WorldScale().x);
  bar->SetWorldPosition(middle);
  const float scale = width / kSpecialBarWidth;
  bar->localScale = {scale, scale};
}

void MatchHud::UpdateTouchGuards() {
  for (size_t i = 0; i < guards_.size(); ++i) {
    InterfaceControl* guard = guards_[i];
    UiRect* rect = guarded_[i] ? RectOf(guarded_[i]) : nullptr;
    if (!guard || !rect) continue;
    guard->size = rect->laidOutSize();
    guard->pivot = rect->pivot;
  }
}
