/*
 * Draws the tutorial over the court and sends taps on the speech panel back to the
 * TutorialManager. Build makes the nodes once and leaves them hidden; from then on Update reads
 * the manager's state each frame. A new line goes through LayOut, which turns its text into one
 * Text node per word and sets handTime_ back to 0. That one clock drives both the panel's pop and
 * the hand's swipe, so both start afresh with each line.
 */
#include "screens/tutorial/TutorialOverlay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "flow/TutorialManager.h"
#include "match/RobotScript.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextMeasure.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

namespace {
constexpr float kPanelHeight = 250.0f;
constexpr float kTextScale = 1.3f;  // the phase's font size in canvas units
constexpr float kLineGap = 1.15f;
constexpr int kOrderWords = 60;
constexpr float kTimerWidth = 760.0f;
constexpr Vec2 kHandSize{170.0f, 212.0f};
}  // namespace

TutorialOverlay* TutorialOverlay::Build(UiCanvas& canvas, TutorialManager& tutorial) {
  Node* holder = canvas.content()->CreateChild("TutorialOverlay");
  holder->AddComponent<UiRect>()->Fill(0, 0, 0, 0);
  auto* overlay = holder->AddComponent<TutorialOverlay>();
  overlay->tutorial = &tutorial;
  overlay->canvas = &canvas;
  // The speech panel: a button, so a tap on it is the tap that moves the line on.
  UiButton* button = ScreenLook::Button(holder, "Speech", "", "Blue");
  RectOf(button->node())->Place(UiAnchor::Center, {0, 500}, {kPanelWidth, kPanelHeight});
  // The lambda holds a reference to the manager, so the manager has to outlive this connection.
  overlay->tapped_ = button->clicked.Connect([&tutorial] { tutorial.TutorialSkipText(); });
  overlay->panel = button->node();
  Node* robot = UiFactory::Image(overlay->panel, "Coach", "robotBody", 1.0f)->node();
  RectOf(robot)->Place(UiAnchor::Left, {-40, 0}, {150, 150});
  overlay->words = overlay->panel->CreateChild("Words");
  overlay->words->AddComponent<UiRect>()->Fill(40, 40, 40, 60);
  // The tap timer's bar along the panel's foot.
  overlay->timerBack = UiFactory::Panel(overlay->panel, "TimerBack", "loadingBarBack")->node();
  RectOf(overlay->timerBack)->Place(UiAnchor::Bottom, {0, 34}, {kTimerWidth, 26});
  overlay->timerFill = UiFactory::Panel(overlay->timerBack, "TimerFill", "loadingBarFill")->node();
  RectOf(overlay->timerFill)->Place(UiAnchor::Left, {0, 0}, {kTimerWidth, 26});
  // With the pivot on the left edge that end stays put while Update changes the width, so the bar
  // shrinks towards the left.
  RectOf(overlay->timerFill)->pivot = {0.0f, 0.5f};
  // The swipe guide's hand, low on the player's side.
  overlay->hand =
      UiFactory::Image(holder, "HandGuide", "handGuide", kHandSize.x / kHandSize.y)->node();
  RectOf(overlay->hand)->Place(UiAnchor::Bottom, {0, 420}, kHandSize);
  holder->SetActive(false);
  return overlay;
}

void TutorialOverlay::Update() {
  if (!tutorial) return;
  const TutorialManager::Message& line = tutorial->message();
  panel->SetActive(!line.text.empty());
  // The count catches the same text shown twice in a row, the text catches a change under the same
  // count.
  if (line.shown != shownCount_ || line.text != shownLine_) LayOut();
  timerBack->SetActive(tutorial->timerBarShown);
  if (UiRect* fill = RectOf(timerFill))
    fill->size.x = std::max(kTimerWidth * tutorial->TimerFraction(), 1.0f);
  // The show animation: the panel pops in as a line starts.
  const float age = std::min(handTime_ * 6.0f, 1.0f);
  // The scale goes from 0.92 to 1 in a sixth of a second and stays there: at 0.05 s age is 0.3 and
  // the scale 0.944.
  panel->localScale = {0.92f + 0.08f * age, 0.92f + 0.08f * age};
  handTime_ += deltaTime();
  MoveHand();
  FollowRobot();
}

void TutorialOverlay::FollowRobot() {
  // The coach speaks from just below the robot, over the far end of the table.
  RobotScript* robot = RobotScript::instance;
  UiRect* r = RectOf(panel);
  if (!robot || !r || !robot->node()->ActiveInHierarchy()) return;
  const Vec2 below = robot->node()->WorldPosition() + Vec2{0.0f, -1.4f};
  const Vec2 pixel = world()->camera().WorldToScreen(world()->screen(), below);
  const Vec2 at = canvas->ScreenToCanvas(pixel);
  // The position is the panel's middle, so half the height comes off to put its top edge at the
  // point below the robot.
  const float y = at.y - kPanelHeight * 0.5f;
  // Differences of up to 8 units are ignored, which spares a relayout for each small move of the
  // robot.
  if (std::fabs(r->position.y - y) > 8.0f) {
    r->position.y = y;
    canvas->Relayout();
  }
}

void TutorialOverlay::LayOut() {
  shownCount_ = tutorial->message().shown;
  shownLine_ = tutorial->message().text;
  handTime_ = 0.0f;
  // Pointers taken from wordTexts() earlier are stale after this.
  for (Text* t : wordTexts_) t->node()->Destroy();
  wordTexts_.clear();
  const TutorialManager::Message& line = tutorial->message();
  const float size = line.fontSize * kTextScale;
  const TextMeasure& measure = world()->textMeasure();
  std::istringstream split(line.text);
  std::vector<std::string> tokens;
  // Runs of spaces and line breaks count as one gap. A token's index, counted from 0 over the
  // whole text, is the number the highlights use.
  for (std::string w; split >> w;) tokens.push_back(w);
  const float space = measure.LineWidth(" ", size, Text::Font::Display, true);
  const float room = kPanelWidth - 200.0f;
  // Break the words into lines that fit, then centre each line.
  std::vector<std::vector<int>> lines(1);
  float width = 0.0f;
  std::vector<float> widths;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const float w = measure.LineWidth(tokens[i], size, Text::Font::Display, true);
    widths.push_back(w);
    const float grown = lines.back().empty() ? w : width + space + w;
    // The room is 760 units. With a space of 20, words of 400 and 300 share a line (720), and a
    // third of 100 would make 840, so it starts the next. A word wider than the room gets a line
    // to itself, with no empty line before it.
    if (grown > room && !lines.back().empty()) {
      lines.emplace_back();
      width = w;
    } else {
      width = grown;
    }
    lines.back().push_back(static_cast<int>(i));
  }
  // Centres the block of lines on 0: three lines at size 40 sit at 46, 0 and -46.
  const float top = (static_cast<float>(lines.size()) - 1.0f) * size * kLineGap * 0.5f;
  for (size_t l = 0; l < lines.size(); ++l) {
    float lineWidth = 0.0f;
    for (int i : lines[l]) lineWidth += widths[static_cast<size_t>(i)];
    // An empty text still has one empty line; the max keeps its unsigned size from wrapping below
    // zero.
    lineWidth += space * static_cast<float>(std::max<size_t>(lines[l].size(), 1) - 1);
    float x = -lineWidth * 0.5f + 40.0f;
    for (int i : lines[l]) {
      Color color = tutorial->tutorialTextNormalColor;
      for (const auto& [word, c] : line.highlights)
        if (word == i) color = c;
      Node* n = words->CreateChild("Word" + std::to_string(i));
      const float w = widths[static_cast<size_t>(i)];
      // x is the word's left edge, while the node is placed at the word's middle.
      n->localPosition = {x + w * 0.5f, top - static_cast<float>(l) * size * kLineGap};
      auto* text = n->AddComponent<Text>(tokens[static_cast<size_t>(i)], size);
      text->font = Text::Font::Display;
      text->color = color;
      text->outline = Color::FromBytes(20, 30, 60);
      text->richText = false;
      text->order = kOrderWords;
      wordTexts_.push_back(text);
      x += w + space;
    }
  }
}

void TutorialOverlay::MoveHand() {
  const std::string& clip = tutorial->handGuideClip;
  hand->SetActive(!clip.empty());
  if (clip.empty()) return;
  UiRect* r = RectOf(hand);
  // Each cycle lasts 1.6 s: the swipe takes 1.2 s, then s stays at 1 and the hand rests for 0.4 s.
  const float t = std::fmod(handTime_, 1.6f) / 1.2f;
  const float s = std::min(t, 1.0f);
  // A straight swipe up, a curve, or a swipe that holds at its end.
  float x = 0.0f;
  float y = 380.0f + 360.0f * s;
  // Half a sine wave: x swings out to 220 midway and is back near 0 at the end.
  if (clip == "SwipeGuideCurve2") x = 220.0f * std::sin(s * 3.14159f);
  // The hand gets to 680 at s = 0.625, after 0.75 s, and holds there for the rest of the cycle.
  if (clip == "SwipeGuideSwipeAndHold") y = 380.0f + 300.0f * std::min(s * 1.6f, 1.0f);
  r->position = {x, y};
}
