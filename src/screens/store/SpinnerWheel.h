#pragma once

#include <array>

#include "platform/engine/Behaviour.h"

class Node;
class SpinnerScript;
class UiImage;
class UiLabel;

// A prize wheel drawn from the store's wheel: ten coloured sections turned as the wheel turns,
// each with its prize's picture and amount kept upright, the rim and hub over them and, for the
// wheel that spins, the pointer at the top with its flap.
class SpinnerWheel : public Behaviour {
 public:
  static constexpr size_t kSections = 10;

  // Builds a wheel of a diameter under a parent (placed by the caller through its rectangle).
  static SpinnerWheel* Build(Node* parent, float diameter);

  SpinnerScript* wheel = nullptr;  // the wheel shown (the store's decorative or spinning one)
  float diameter = 0.0f;
  Node* turn = nullptr;
  std::array<Node*, kSections> wedges{};
  std::array<UiImage*, kSections> pictures{};
  std::array<UiLabel*, kSections> amounts{};
  Node* pointer = nullptr;
  // The section drawn under the pointer now (from the wheel's angle), -1 without a wheel.
  int PointedSection() const;

  void Update() override;

 private:
  float glow_ = 0.0f;
};
