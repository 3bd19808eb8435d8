/*
 * Copies a SpinnerScript's angle, sections and flap into nodes each frame; the script decides the
 * motion and this only draws it. The wedges are children of the turn node and rotate with it,
 * while the prizes are its siblings, moved along a circle by the same angle. Build must run first,
 * and the owner then sets wheel; while that is null the last drawn state stays.
 */
#include "screens/store/SpinnerWheel.h"

#include <cmath>
#include <string>

#include "economy/SpinnerScript.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/bags/BagArt.h"

namespace {
// Turns degrees into radians for the sine and cosine calls.
constexpr float kDegrees = 3.14159265f / 180.0f;
// A full circle shared by ten sections, so it has to change together with kSections.
constexpr float kWedgeDegrees = 36.0f;
}  // namespace

SpinnerWheel* SpinnerWheel::Build(Node* parent, float diameter) {
  Node* n = parent->CreateChild("Wheel");
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {diameter, diameter});
  auto* self = n->AddComponent<SpinnerWheel>();
  self->diameter = diameter;
  const float r = diameter * 0.47f;
  // The turning part's middle is the wheel's.
  self->turn = UiFactory::Box(n, "Turn");
  // The chord of a 36 degree wedge at radius r, from half its angle. A diameter of 860 gives r =
  // 404.2 and a width of about 250.
  const float width = 2.0f * r * std::sin(18.0f * kDegrees);
  for (size_t i = 0; i < kSections; ++i) {
    Node* wedge = self->turn->CreateChild("Section" + std::to_string(i));
    // Section i's middle lies i sections round from the top, counter-clockwise.
    wedge->localRotation = kWedgeDegrees * static_cast<float>(i);
    // Three percent wider than the chord, so neighbouring wedges overlap slightly.
    auto* sprite = wedge->AddComponent<Sprite>("spinnerWedge", Vec2{width * 1.03f, r});
    // The pivot is the wedge's tip, which puts the rotation's centre at the middle of the wheel.
    sprite->pivot = {0.5f, 0.0f};
    self->wedges[i] = wedge;
  }
  // The prizes stay upright: they are placed round the middle each frame.
  for (size_t i = 0; i < kSections; ++i) {
    Node* prize = UiFactory::Box(n, "Prize" + std::to_string(i));
    RectOf(prize)->Place(UiAnchor::Center, {}, {diameter * 0.2f, diameter * 0.2f});
    self->pictures[i] = ScreenLook::Icon(prize, "Picture", "iconCoin");
    RectOf(self->pictures[i]->node())
        ->Place(UiAnchor::Top, {0, 0}, {diameter * 0.12f, diameter * 0.12f});
    self->amounts[i] = ScreenLook::Label(prize, "Amount", "", std::max(34.0f, diameter * 0.05f));
    RectOf(self->amounts[i]->node())->FillWidth(0, diameter * 0.075f, -diameter * 0.01f, -40);
    self->amounts[i]->wrap = false;
    self->amounts[i]->minSize = 20;
  }
  Node* rim = UiFactory::Box(n, "Rim");
  UiFactory::AddPicture(rim, "spinnerRim", Color::White(), false);
  self->pointer = UiFactory::Box(n, "Pointer");
  RectOf(self->pointer)
      ->Place(UiAnchor::Top, {0, diameter * 0.06f}, {diameter * 0.14f, diameter * 0.19f});
  UiFactory::AddPicture(self->pointer, "spinnerPointer", Color::White(), false);
  return self;
}

int SpinnerWheel::PointedSection() const {
  if (!wheel) return -1;
  const int s = static_cast<int>(std::nearbyint(wheel->wheelAngle / kWedgeDegrees));
  // Turning the wheel by s sections brings section -s to the top: at 72 degrees s is 2 and the
  // result is 8. The second modulo is needed because % keeps the sign in C++: at 756 degrees s is
  // 21, (10 - 21) % 10 is -1, and adding 10 gives 9.
  return ((10 - s) % 10 + 10) % 10;
}

void SpinnerWheel::Update() {
  if (!wheel) return;
  turn->localRotation = wheel->wheelAngle;
  const float r = diameter * 0.47f * 0.66f;
  for (size_t i = 0; i < kSections; ++i) {
    // A script with fewer than ten sections leaves the remaining wedges and prizes hidden.
    const bool has = i < wheel->sections.size();
    wedges[i]->SetActive(has);
    pictures[i]->node()->parent()->SetActive(has);
    if (!has) continue;
    const SpinnerSectionScript& section = wheel->sections[i];
    // The winning section glows while its prize is shown.
    const bool glowing = !wheel->spinning && wheel->animationState == 1 &&
                         static_cast<size_t>(wheel->winningSection) == i;
    // One clock serves all sections, since at most one index matches winningSection and it
    // advances once a frame.
    glow_ = glowing ? glow_ + deltaTime() : glow_;
    wedges[i]->GetComponent<Sprite>()->color =
        glowing ? Color::Lerp(section.color, Color::White(), 0.25f + 0.25f * std::sin(glow_ * 8.0f))
                : section.color;
    const float angle = (wheel->wheelAngle + kWedgeDegrees * static_cast<float>(i)) * kDegrees;
    // The angle runs counter-clockwise from the top, hence the negative sine: 0 degrees is
    // straight up and 90 degrees is to the left.
    RectOf(pictures[i]->node()->parent())->position = {-std::sin(angle) * r, std::cos(angle) * r};
    pictures[i]->sprite()->picture = BagArt::RewardPicture(section.picture);
    // A small wheel shows the prizes' pictures only.
    amounts[i]->node()->SetActive(diameter >= 500.0f);
    amounts[i]->SetText(section.amountText);
    if (auto* t = amounts[i]->node()->GetComponent<Text>()) t->color = section.amountColor;
  }
  pointer->SetActive(wheel->flapperShown);
  pointer->localRotation = wheel->flapperAngle;
}
