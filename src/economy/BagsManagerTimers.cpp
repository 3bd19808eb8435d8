// The bag slots' opening countdowns: started from the bag screen, reloaded with the player's
// data, counted down with the timers' once-a-second check and ended when their moment passes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Ticks.h"
#include "economy/BagsManager.h"
#include "game/TimeText.h"
#include "platform/engine/Text.h"

namespace {
// Ticks in one second; goals are kept in ticks, while the screens and prices work in seconds.
constexpr int64_t kSecond = Ticks::kPerSecond;

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

// Takes over the stored goals and resumes the slots in progress. A goal is a moment in time rather
// than a remaining duration, so time spent away from the game counts too.
void BagsManager::BagInfoReceived() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const size_t s = static_cast<size_t>(slot);
    bagSlotTimerGoalTicks[s] = GetBagInfo(slot, "Time").ReadInt64();
    if (GetBagState(slot) == "Progress") bagSlotTimerActive[s] = true;
  }
}

int BagsManager::SlotOf(std::string_view name) const {
  if (name == "BagSlot") return slotSelectedForBagScreen;
  // Accepts one digit from 0 to 3 and nothing more: "BagSlot_2" gives 2, "BagSlot_12" gives -1.
  if (name.size() == 9 && name.substr(0, 8) == "BagSlot_" && name[8] >= '0' && name[8] <= '3')
    return name[8] - '0';
  return -1;
}

void BagsManager::HandleTimer(std::string_view name, std::string_view action, float seconds) {
  // The plain "BagSlot" is refused here, so a timer is only changed through an explicit slot
  // number.
  const int slot = name == "BagSlot" ? -1 : SlotOf(name);
  if (slot < 0) return;
  const size_t s = static_cast<size_t>(slot);
  if (action == "Start") {
    const int64_t goal = Ticks::NowLocal() + std::llround(static_cast<double>(seconds) * kSecond);
    SetBagInfo(slot, "Time", goal);
    bagSlotTimerGoalTicks[s] = goal;
    bagSlotTimerActive[s] = true;
  } else if (action == "End") {
    // Only a bag in progress can become ready, so an end that arrives after the slot was emptied
    // changes nothing.
    if (GetBagState(slot) == "Progress") {
      SetBagInfo(slot, "Status", "Ready");
      bagSlotTimerActive[s] = false;
    }
  }
}

int32_t BagsManager::GetTimeLeft(std::string_view name) const {
  const int slot = SlotOf(name);
  if (slot < 0 || slot >= kSlotCount) return 0;
  const int64_t left =
      (bagSlotTimerGoalTicks[static_cast<size_t>(slot)] - Ticks::NowLocal()) / kSecond;
  // A passed goal reads as 0, and a very distant one is capped to fit the return type.
  return left < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
}

void BagsManager::UpdateBagTimers(int64_t now) {
  int64_t shown = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const size_t s = static_cast<size_t>(slot);
    if (!bagSlotTimerActive[s]) continue;
    const int64_t left = (bagSlotTimerGoalTicks[s] - now) / kSecond;
    // Ends only once the goal is strictly past. Since left drops fractions, the text can already
    // show zero during the last second.
    if (now > bagSlotTimerGoalTicks[s]) HandleTimer("BagSlot_" + std::to_string(slot), "End", 0);
    SetText(bagSlotTimerText[s], timetext::FloatIntoTime(static_cast<float>(left), true));
    if (slot == slotSelectedForBagScreen) shown = left;
  }
  // Shows zero when the selected slot has no running countdown.
  SetText(bagInfoScreenTimerText,
          "ready in " + timetext::FloatIntoTime(static_cast<float>(shown), true));
}
