#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

// Drives an element's animation through integer parameters (most often "State"), triggers and
// named clips. It records every request, so tests and the renderer can read them back.
class Animator : public Component {
 public:
  // Sets an integer parameter.
  void SetInteger(std::string_view name, int value);
  // An integer parameter, 0 when never set.
  int GetInteger(std::string_view name) const;
  // Sets a boolean parameter.
  void SetBool(std::string_view name, bool value);
  // A boolean parameter, false when never set.
  bool GetBool(std::string_view name) const;
  // Sets a floating parameter.
  void SetFloat(std::string_view name, float value);
  // A floating parameter, 0 when never set.
  float GetFloat(std::string_view name) const;
  // Fires a trigger; it stays set until consumed or reset.
  void SetTrigger(std::string_view name);
  // Clears a pending trigger.
  void ResetTrigger(std::string_view name);
  // True when the trigger is pending; clears it (the renderer's side).
  bool ConsumeTrigger(std::string_view name);
  // True when the trigger is pending.
  bool HasTrigger(std::string_view name) const;
  // Plays a named clip from its start.
  void Play(std::string_view clip);
  // The clip asked for last, empty when none.
  const std::string& currentClip() const { return currentClip_; }

  float speed = 1.0f;
  // Every request in order, as "State=2", "trigger:Hit", "bool:Run=1", "play:Swing".
  const std::vector<std::string>& history() const { return history_; }
  // Forgets the recorded history.
  void ClearHistory() { history_.clear(); }

 private:
  void Record(std::string entry);

  std::map<std::string, int, std::less<>> integers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::set<std::string, std::less<>> triggers_;
  std::string currentClip_;
  std::vector<std::string> history_;
};
