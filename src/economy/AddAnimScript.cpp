/*
 * Flies a symbol from a spawn node to a goal node. CreateSymbol builds it inactive, Spawn resets
 * the flight and activates it, and Step moves it each frame until it arrives and is deactivated
 * again. The parent node travels straight to the goal while the picture child carries the swerve,
 * so the swerve does not disturb the distance from which progress is measured.
 */
#include "economy/AddAnimScript.h"

#include <algorithm>

#include "common/Random.h"
#include "game/AnimationCurve.h"
#include "game/CurveLibrary.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace {
constexpr const char* kCurveNames[] = {"symbolArcCurve", "symbolSwerveCurve"};
}

AddAnimScript* AddAnimScript::CreateSymbol(Node* holder) {
  Node* node = holder->CreateChild("AddAnim");
  Node* picture = node->CreateChild("Picture");
  AddAnimScript* script = node->AddComponent<AddAnimScript>();
  script->symbol = picture->AddComponent<Sprite>(std::string(), Vec2(60.0f, 60.0f), 50);
  for (const char* name : kCurveNames) script->curves.push_back(&CurveLibrary::Shared().Get(name));
  node->SetActive(false);
  return script;
}

void AddAnimScript::Spawn(std::string_view type, Node* spawn, Node* goalNode) {
  goal = goalNode;
  if (symbol && goal) {
    if (const Sprite* goalSprite = goal->GetComponent<Sprite>()) {
      symbol->picture = goalSprite->picture;
      symbol->size = goalSprite->size;
    }
    node()->SetWorldRotation(goal->WorldRotation());
  }
  randomCurve_x = random().Range(-200.0f, 200.0f);
  randomCurve_y = random().Range(-200.0f, 200.0f);
  node()->SetActive(true);
  Vec2 start = spawn->WorldPosition();
  node()->SetWorldPosition(start);
  start_x = start.x;
  start_y = start.y;
  // The length against which Step measures progress; it is not updated if the goal moves later.
  startDistance = goal ? Vec2::Distance(start, goal->WorldPosition()) : 0.0f;
  selectedCurve =
      curves.empty()
          ? nullptr
          : curves[static_cast<size_t>(random().Range(0, static_cast<int>(curves.size())))];
  progress = 0.0f;
  opacity = 0.0f;
  speed = type == "Experience" ? random().Range(2.0f, 3.0f) : random().Range(1.1f, 1.6f);
  if (symbol) symbol->color = symbol->color.WithAlpha(opacity);
}

void AddAnimScript::Update() {
  Step(deltaTime());
}

void AddAnimScript::Step(float dt) {
  if (!goal) return;
  const float p = progress;
  // The fraction of the remaining way covered in this frame. It grows with progress, and the
  // middle factor climbs from 1 to 2 over the last fifth: at p = 0.9, dt 0.02 and speed 1.5 it is
  // 0.02 * 1.5 * 1.5 * 3.7 = 0.1665. The upper limit of 1 prevents overshooting.
  const float step = std::clamp(
      dt * (2.0f - std::min((1.0f - p) / 0.2f, 1.0f)) * speed * (3.0f * p + 1.0f), 0.0f, 1.0f);
  Vec2 here = node()->WorldPosition();
  Vec2 target = goal->WorldPosition();
  node()->SetWorldPosition(here + (target - here) * step);
  // A symbol spawned on its goal has arrived at once.
  progress = startDistance > 0.0f
                 ? 1.0f - Vec2::Distance(node()->WorldPosition(), target) / startDistance
                 : 1.0f;
  const float c = selectedCurve ? selectedCurve->Evaluate(progress) : 0.0f;
  if (symbol) symbol->node()->localPosition = Vec2(randomCurve_x * c, randomCurve_y * c);
  // Fades in with progress and out over the last tenth: 0.95 gives 0.95 * 0.5 = 0.475.
  opacity = progress <= 0.9f ? progress : progress * (1.0f - (progress - 0.9f) / 0.1f);
  // Progress, and opacity with it, turns negative when the goal moves farther away than
  // startDistance, hence the floor at 0.
  if (symbol) symbol->color = symbol->color.WithAlpha(std::max(0.0f, opacity));
  const float scale = 1.0f + 0.4f * (1.0f - progress);
  node()->localScale = Vec2(scale, scale);
  // Steps cover a share of what remains, so the symbol may only approach its goal; this threshold
  // ends the flight.
  if (progress > 0.999f) node()->SetActive(false);
}
