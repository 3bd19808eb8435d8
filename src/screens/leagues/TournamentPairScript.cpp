/*
 * Turns the bracket text of one pair into two decided slots and paints them. Decide is static and
 * touches no nodes: it parses both slots, compares their points, then picks states and path
 * colours. UpdateVisuals keeps that result in shown and copies it onto the pieces that Build
 * created, so Build has to come first. Index 0 is the top slot and 1 the bottom one in all the
 * arrays.
 */
#include "screens/leagues/TournamentPairScript.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/AvatarView.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenLook.h"
#include "services/TournamentBracket.h"

namespace {
constexpr Color kWinnerPlate = Color::FromBytes(0x2e, 0x8b, 0xd6);
constexpr Color kLoserPlate = Color::FromBytes(0x3a, 0x42, 0x70);
constexpr Color kPendingPlate = Color::FromBytes(0x2b, 0x35, 0x66);

// The player's own route through the bracket: slot 0 sits in the first qualifier pair, 2 in the
// first quarter-final pair, 6 in the semi-final, and 14 holds that half's finalist.
bool OwnSlot(int slot) {
  return slot == 0 || slot == 2 || slot == 6 || slot == 14;
}
}  // namespace

std::array<TournamentPairScript::Slot, 2> TournamentPairScript::Decide(const std::string& side,
                                                                       const std::string& text,
                                                                       int topSlot, int bottomSlot,
                                                                       bool mockup) {
  std::array<Slot, 2> out{};
  // The placeholder returns before any text is parsed. Its slots are waiting and winning at once,
  // so they draw the timer picture on a winner's plate, with lit paths in the empty colour.
  if (mockup) {
    for (Slot& s : out) {
      s.name = "Player";
      s.waiting = true;
      s.winner = true;  // both paths in the winner state
      s.path = kEmptyPath;
      s.pathLit = true;
    }
    return out;
  }
  const int slots[2] = {topSlot, bottomSlot};
  int points[2] = {-1, -1};
  int raw[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    Slot& s = out[static_cast<size_t>(i)];
    const std::string segment =
        text.empty() ? std::string() : TournamentBracket::GetDataSegmentFromData(slots[i], text);
    const std::string name = TournamentBracket::GetSpecificDataFromSegment("Name", segment);
    s.avatar = TournamentBracket::Number("Avatar", segment, 0);
    raw[i] = TournamentBracket::Number("Score", segment, TournamentBracket::kNotPlayed);
    // The won bonus is taken off before points are shown or compared. With a bonus of 100, an
    // entry of 107 counts as 7 points, while raw keeps 107 for the later test of who was marked as
    // the winner.
    const int score =
        raw[i] >= TournamentBracket::kWonBonus ? raw[i] - TournamentBracket::kWonBonus : raw[i];
    points[i] = score;
    s.scoreText = score >= 0 ? std::to_string(score) : std::string();
    s.waiting = name.empty() || name == TournamentBracket::kEmptyName;
    s.name = s.waiting ? "Waiting for results" : name;
  }
  // Both scores must be known and different. For 7 against 5 the first slot wins; for 7 against a
  // negative score, or 7 against 7, this step names neither winner nor loser.
  const bool decided = points[0] >= 0 && points[1] >= 0 && points[0] != points[1];
  for (int i = 0; i < 2; ++i) {
    Slot& s = out[static_cast<size_t>(i)];
    if (decided) {
      s.winner = points[i] > points[1 - i];
      s.loser = !s.winner;
    }
    // A loser marked by the bracket whose points are not lower left the match.
    const bool markedLoser = raw[1 - i] >= TournamentBracket::kWonBonus;
    if (markedLoser && !s.winner && points[i] >= points[1 - i] && points[i] >= 0) {
      s.loser = true;
      s.winner = false;
      s.left = true;
    }
    // Slot numbers repeat in both halves, so the side has to be "You" as well. An own slot whose
    // raw score is still kAdvanced takes the opponents' colour.
    const bool yours = side == "You" && raw[i] != TournamentBracket::kAdvanced && OwnSlot(slots[i]);
    s.path = s.waiting ? kEmptyPath : (yours ? kYourPath : kOpponentPath);
    s.pathLit = s.winner && !s.waiting;
  }
  return out;
}

TournamentPairScript* TournamentPairScript::Build(Node* parent, std::string name, bool mirrored) {
  Node* n = UiFactory::Box(parent, std::move(name));
  auto* pair = n->AddComponent<TournamentPairScript>();
  for (int i = 0; i < 2; ++i) {
    const size_t k = static_cast<size_t>(i);
    Node* row = UiFactory::Box(n, i == 0 ? "Top" : "Bottom");
    RectOf(row)->anchorMin = {0, i == 0 ? 0.5f : 0.0f};
    RectOf(row)->anchorMax = {1, i == 0 ? 1.0f : 0.5f};
    // The row spans the pair's width less 60, and the 30 shift below moves that whole gap to the
    // side where the path bars run.
    RectOf(row)->size = {mirrored ? -60.0f : -60.0f, -8.0f};
    RectOf(row)->position = {mirrored ? 30.0f : -30.0f, 0.0f};
    Node* plate = ScreenLook::Panel(row, "Plate", "panelDark")->node();
    pair->plates[k] = plate->GetComponent<Sprite>();
    Node* avatarBox = UiFactory::Box(row, "Avatar");
    RectOf(avatarBox)->Place(UiAnchor::Left, {14, 0}, {96, 96});
    pair->avatars[k] = AvatarView::Build(avatarBox, "View");
    pair->waitingIcons[k] = ScreenLook::Icon(avatarBox, "Waiting", "iconTimer");
    pair->names[k] = ScreenLook::Label(row, "Name", "", UiStyle::kBody, Text::Font::Body);
    // The insets keep the name clear of its neighbours: the avatar ends at 14 + 96 = 110 on the
    // left, and the score takes 18 + 90 = 108 on the right.
    RectOf(pair->names[k]->node())->Fill(124, 8, 110, 8);
    pair->names[k]->align = Text::Align::Left;
    pair->names[k]->wrap = false;
    pair->scores[k] = ScreenLook::Label(row, "Score", "", UiStyle::kHeading, Text::Font::Display,
                                        UiStyle::kYellow);
    RectOf(pair->scores[k]->node())->Place(UiAnchor::Right, {-18, 0}, {90, 90});
    // From the slot's middle out to the side toward the next round, then to the pair's middle.
    const float side = mirrored ? 0.0f : 1.0f;
    const float sign = mirrored ? -1.0f : 1.0f;
    const float slotMiddle = i == 0 ? 0.75f : 0.25f;
    Node* path = n->CreateChild(i == 0 ? "PathTop" : "PathBottom");
    UiRect* r = path->AddComponent<UiRect>();
    r->anchorMin = r->anchorMax = {side, slotMiddle};
    r->size = {34, 10};
    // Centred 43 from the edge and 34 wide, the bar runs from 60 to 26 inside it. It thus starts
    // where the row ends and reaches the middle of the upright join bar, which sits at 26.
    r->position = {sign * -43.0f, 0};
    pair->paths[k] = ScreenKit::Solid(path, "Bar", kEmptyPath);
    Node* join = n->CreateChild(i == 0 ? "JoinTop" : "JoinBottom");
    UiRect* j = join->AddComponent<UiRect>();
    j->anchorMin = {side, std::min(slotMiddle, 0.5f)};
    j->anchorMax = {side, std::max(slotMiddle, 0.5f)};
    // The height is added to the anchored span, so the join reaches 5 past each end and overlaps
    // the two level bars without a notch at the corners.
    j->size = {10, 10};
    j->position = {sign * -26.0f, 0};
    pair->joins[k] = ScreenKit::Solid(join, "Bar", kEmptyPath);
  }
  Node* onward = n->CreateChild("Onward");
  UiRect* o = onward->AddComponent<UiRect>();
  o->anchorMin = o->anchorMax = {mirrored ? 0.0f : 1.0f, 0.5f};
  o->size = {30, 10};
  o->position = {mirrored ? 10.0f : -10.0f, 0};
  pair->onward = ScreenKit::Solid(onward, "Bar", kEmptyPath);
  return pair;
}

void TournamentPairScript::UpdateVisuals(const std::string& side, const std::string& text,
                                         int topSlot, int bottomSlot, bool mockup) {
  shown = Decide(side, text, topSlot, bottomSlot, mockup);
  for (size_t i = 0; i < 2; ++i) {
    const Slot& s = shown[i];
    avatars[i]->node()->SetActive(!s.waiting);
    if (!s.waiting) avatars[i]->Show(s.avatar);
    waitingIcons[i]->node()->SetActive(s.waiting);
    names[i]->SetText(s.left ? s.name + " (left)" : s.name);
    names[i]->node()->GetComponent<Text>()->color = s.waiting ? kWaiting : Color::White();
    scores[i]->SetText(s.scoreText);
    plates[i]->color = s.winner ? kWinnerPlate : (s.loser ? kLoserPlate : kPendingPlate);
    // A filled slot that has not won keeps its own colour at 45 percent opacity, so its route can
    // still be told apart from a lit one.
    const Color path = s.pathLit ? s.path : (s.waiting ? kEmptyPath : s.path.WithAlpha(0.45f));
    paths[i]->color = joins[i]->color = path;
  }
  // The way on takes the winner's colour once the pair is decided.
  onward->color = kEmptyPath;
  // Outside the placeholder at most one slot is lit, so the loop order does not matter; in the
  // placeholder both slots carry the same empty colour.
  for (const Slot& s : shown)
    if (s.pathLit) onward->color = s.path;
}
