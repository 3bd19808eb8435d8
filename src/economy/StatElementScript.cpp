/*
 * Draws one stat row by keeping a wanted and a current width for each of its two bars. OnSpawn and
 * the level-up sequence change only the wanted widths, unless a spawn is forced, and Update moves
 * the current widths toward them and hands them to DrawBars as x scales. UpgradeStat restarts the
 * row from the old level before it lets the sequence add the new one.
 */
#include "economy/StatElementScript.h"

#include <string>

#include "economy/CollectionManager.h"
#include "game/AudioManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"

namespace {
constexpr float kEasePerFrame = 0.07056f;
constexpr float kUpgradeVolume = 0.5f;
}  // namespace

void StatElementScript::OnSpawn(int statIndex, int statLevel, bool force) {
  thisStatIndex = statIndex;
  // One level's width: with an area of 100 and a maxStat of 13 a step is about 7.69, so level 5
  // gives a bar of 38.46 and a green bar of 46.15.
  const float step = barAreaWidth / static_cast<float>(maxStat);
  wantedBarWidth = static_cast<float>(statLevel) * step;
  wantedGreenBarWidth = static_cast<float>(statLevel + 1) * step;
  if (force) {
    currentBarWidth = wantedBarWidth;
    currentGreenBarWidth = wantedGreenBarWidth;
    DrawBars();
  }
  HandleMaxedGraphics();
}

void StatElementScript::HandleMaxedGraphics() {
  CollectionManager* collection = CollectionManager::instance;
  const bool maxed = collection && collection->IsItemAbsolutelyMaxed("Current", 0);
  if (levelAddText) levelAddText->SetActive(!maxed);
  if (greenBarToScale) greenBarToScale->SetActive(!maxed);
}

void StatElementScript::PressThisStatElement() {
  if (CollectionManager::instance) CollectionManager::instance->PressStatInfo(thisStatIndex);
}

void StatElementScript::UpgradeStat(int oldLevel, float delay) {
  // A sequence still running would add its own steps to the widths that OnSpawn resets below, so
  // it has to stop first.
  StopSequence("LevelUp");
  OnSpawn(thisStatIndex, oldLevel, false);
  if (animator) animator->SetInteger("State", 0);
  if (levelText) levelText->text = std::to_string(oldLevel);
  StartSequence("LevelUp", LevelUp(oldLevel, delay));
}

Sequence StatElementScript::LevelUp(int oldLevel, float delay) {
  const float step = barAreaWidth / static_cast<float>(maxStat);
  co_await Wait(delay);
  if (animator) animator->SetInteger("State", 1);
  co_await Wait(0.33f);
  if (AudioManager* audio = AudioManager::instance)
    audio->PlayRequestedClip(audio->upgradeSound, kUpgradeVolume);
  if (levelText) levelText->text = std::to_string(oldLevel + 1);
  wantedBarWidth += step;
  // The delay is taken off again, so for delays up to 2 seconds the green bar moves on 2.33
  // seconds after the start, whatever the delay.
  co_await Wait(2.0f - delay);
  if (animator) animator->SetInteger("State", 0);
  wantedGreenBarWidth += step;
  HandleMaxedGraphics();
}

void StatElementScript::Update() {
  // Each call closes about 7% of the remaining gap, so the speed follows the frame rate: a gap of
  // 10 shrinks to about 9.29 after one frame.
  currentBarWidth += (wantedBarWidth - currentBarWidth) * kEasePerFrame;
  currentGreenBarWidth += (wantedGreenBarWidth - currentGreenBarWidth) * kEasePerFrame;
  DrawBars();
}

void StatElementScript::DrawBars() {
  if (barAreaWidth <= 0.0f) return;
  if (barToScale) barToScale->localScale.x = currentBarWidth / barAreaWidth;
  if (greenBarToScale) greenBarToScale->localScale.x = currentGreenBarWidth / barAreaWidth;
}
