/*
 * Stores animation parameters by name and appends a line of text to a bounded history for each
 * set, trigger or play request. Values persist until overwritten, while a trigger stays pending
 * until ConsumeTrigger or ResetTrigger removes it. Reading, consuming and resetting leave no
 * history entry.
 */
#include "platform/engine/Animator.h"

#include <cstdio>

namespace {
constexpr size_t kHistoryLimit = 256;
}

// At 256 entries the oldest is dropped before the new one is added, so an index into the history
// does not stay valid.
void Animator::Record(std::string entry) {
  if (history_.size() >= kHistoryLimit) history_.erase(history_.begin());
  history_.push_back(std::move(entry));
}

void Animator::SetInteger(std::string_view name, int value) {
  integers_[std::string(name)] = value;
  Record(std::string(name) + "=" + std::to_string(value));
}

int Animator::GetInteger(std::string_view name) const {
  auto it = integers_.find(name);
  return it == integers_.end() ? 0 : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  bools_[std::string(name)] = value;
  Record("bool:" + std::string(name) + "=" + (value ? "1" : "0"));
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
  floats_[std::string(name)] = value;
  char buffer[32];
  // The %g format drops trailing zeros: 0.5 is recorded as 0.5 and 1.0 as 1.
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  Record("float:" + std::string(name) + "=" + buffer);
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

// Triggers form a set, so firing one twice before it is consumed leaves a single pending trigger
// but two history entries.
void Animator::SetTrigger(std::string_view name) {
  triggers_.emplace(name);
  Record("trigger:" + std::string(name));
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) return false;
  triggers_.erase(it);
  return true;
}

bool Animator::HasTrigger(std::string_view name) const {
  return triggers_.find(name) != triggers_.end();
}

void Animator::Play(std::string_view clip) {
  currentClip_ = std::string(clip);
  Record("play:" + currentClip_);
}
