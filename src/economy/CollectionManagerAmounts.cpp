/*
 * Keeps coins, cash, trophies and the match pot, and animates their counters. ModifyAmount changes
 * a counter's target at once and, for all but the pot, the stored amount too; FixedUpdate then
 * moves the visible values toward that target step by step. On the way it plays counting sounds
 * and sends symbols flying through HandleAddAnim. UpdateAmountText writes the number and ends the
 * run once the shown value meets the target. Because the target is already final, checks on what
 * the player can afford never wait for the animation.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Log.h"
#include "economy/AddAnimScript.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "game/UtilitiesManager.h"
#include "game/AudioManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
// Seconds the written number waits after a gain, while the sounds and symbols already run.
constexpr float kStartDelay = 0.75f;
constexpr int32_t kJumpAbove = 250000;  // big pots and coin counts finish with one jump
constexpr float kJumpWithin = 1000.0f;
constexpr float kCountingVolume = 0.35f;

// Rounded to the nearest integer, halves to even.
int64_t RoundEven(float value) {
  return static_cast<int64_t>(std::nearbyint(value));
}

// Sums are made in 64 bits and pinned to the 32-bit range here, so a huge gain stops at the limit
// instead of wrapping to a negative amount.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The pot has no key, as it is never stored; the empty result also marks unknown types.
std::string_view StoreKeyOf(std::string_view type) {
  if (type == "Currency") return DataManager::coinsKey;
  if (type == "SpecialCurrency") return DataManager::cashKey;
  if (type == "Trophy") return DataManager::trophyKey;
  return {};
}

// The pot shares the coin sound. An empty sound list falls back to a clip name.
void PlayCounting(std::string_view type) {
  AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  if (type == "SpecialCurrency") {
    audio->PlayRequestedClip(audio->cashSounds.empty() ? "cash1" : audio->cashSounds.front(),
                             kCountingVolume);
  } else if (type == "Trophy") {
    audio->PlayRequestedClip(audio->trophySound, kCountingVolume);
  } else {
    audio->PlayRequestedClip(audio->coinSounds.empty() ? "coin1" : audio->coinSounds.front(),
                             kCountingVolume);
  }
}

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

AmountCounter* CollectionManager::CounterOf(std::string_view type) {
  if (type == "Prize") return &prize;
  if (type == "Currency") return &currency;
  if (type == "SpecialCurrency") return &specialCurrency;
  if (type == "Trophy") return &trophy;
  return nullptr;
}

int32_t CollectionManager::RequestAmount(std::string_view type) const {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return 0;
  // The record lives among the statistics, not under an amount key of its own, and needs the data
  // manager to be read.
  if (type == "TrophyMax") {
    DataValue stats = cloud->Read(DataManager::statsKey);
    DataManager* data = DataManager::instance;
    return data ? Saturate(data->GetStat(&stats, DataManager::statsTrophyRecordKey)) : 0;
  }
  std::string_view key = StoreKeyOf(type);
  return key.empty() ? 0 : cloud->ReadAmount(key);
}

void CollectionManager::OnStart() {
  currency.target = 0;
  specialCurrency.target = 0;
}

void CollectionManager::LoadAmounts() {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  struct Start {
    std::string_view type;
    AmountCounter& counter;
    int32_t grant;
  };
  for (Start start : {Start{"Currency", currency, kStartingCoins},
                      Start{"SpecialCurrency", specialCurrency, kStartingCash}}) {
    std::string_view key = StoreKeyOf(start.type);
    // Only a missing entry earns the starting grant. A player who has spent everything has a
    // stored 0, which is not null, and gets nothing again.
    if (cloud->Read(key).IsNull()) {
      // ModifyAmount adds to the target, so whatever was there before loading must be cleared
      // first.
      start.counter.target = 0;
      ModifyAmount(start.type, start.grant, nullptr);
    } else {
      start.counter.target = std::max(0, cloud->ReadAmount(key));
    }
    // Shows the loaded amount at once instead of counting up to it.
    start.counter.Snap();
  }
  trophy.target = std::max(0, cloud->ReadAmount(DataManager::trophyKey));
  trophy.Snap();
  UpdateAmountText("Currency");
  UpdateAmountText("SpecialCurrency");
  UpdateAmountText("Trophy");
}

// Coins and cash can be refused, trophies and the pot cannot. On refusal nothing has changed yet,
// so callers can hand out goods on true alone.
bool CollectionManager::ModifyAmount(std::string_view type, int32_t amount, Node* source) {
  CloudManager* cloud = CloudManager::instance;
  if (type == "Currency" || type == "SpecialCurrency") {
    const bool cash = type == "SpecialCurrency";
    AmountCounter& counter = cash ? specialCurrency : currency;
    // Compared in 64 bits because negating the lowest 32-bit value would overflow. With 300 coins,
    // spending 500 is refused and spending exactly 300 passes.
    if (amount < 0 && static_cast<int64_t>(counter.target) < -static_cast<int64_t>(amount)) {
      if (StoreManager::instance) StoreManager::instance->HandleCantAfford(amount, type);
      return false;
    }
    if (amount > 0) counter.delay = kStartDelay;
    // Cash falls back to the default start point, while coins without a source keep nullptr and so
    // fly no symbols.
    if (cash) {
      currentSpecialCurrencySource = source ? source : defaultSource;
    } else {
      currentCurrencySource = source;
    }
    counter.target = Saturate(static_cast<int64_t>(counter.target) + amount);
    if (cloud) {
      std::string_view key = StoreKeyOf(type);
      // Applies the same change to the stored amount rather than writing the target over it.
      cloud->Write(key, Saturate(static_cast<int64_t>(cloud->ReadAmount(key)) + amount));
    }
    counter.updating = true;
    if (cash && counter.target < 0) {
      Log::Error("Negative CASH?? with adding " + std::to_string(amount) + " and ending with " +
                 std::to_string(counter.target));
    }
    return true;
  }
  if (type == "Trophy") {
    if (amount > 0) trophy.delay = kStartDelay;
    currentTrophySource = source ? source : defaultSource;
    trophy.target = Saturate(static_cast<int64_t>(trophy.target) + amount);
    if (cloud) {
      const int32_t stored =
          Saturate(static_cast<int64_t>(cloud->ReadAmount(DataManager::trophyKey)) + amount);
      cloud->Write(DataManager::trophyKey, stored);
      // The record is read before it is raised below, so it still marks the highest count reached
      // earlier.
      const int32_t record = RequestAmount("TrophyMax");
      if (record < stored) {
        if (HallManager* halls = HallManager::instance) {
          for (size_t i = 0; i < halls->halls.size(); ++i) {
            const int32_t req = halls->halls[i].unlockReq;
            const int index = static_cast<int>(i);
            const int fee = DataManager::instance ? DataManager::instance->GetEntryFee(index) : 0;
            // Announces a hall only when this gain carries the record across its requirement: from
            // a record of 90 to 120 trophies, a requirement of 100 qualifies. Losing trophies and
            // climbing back does not repeat it, since the record stays up. Halls without an entry
            // fee are passed over.
            if (record < req && req <= stored && fee > 0) {
              if (NotiBalls::instance)
                NotiBalls::instance->AddOrRemoveNotificationBalls(true, "Hall", index);
              if (UnlocksManager::instance)
                UnlocksManager::instance->AddToUnlocksQueue("Hall_" + std::to_string(index));
            }
          }
        }
        if (RankManager* ranks = RankManager::instance) {
          for (size_t i = 0; i < ranks->ranks.size(); ++i) {
            const int32_t req = ranks->ranks[i].trophyReq;
            // The same crossing test as for the halls, so one large gain can queue several ranks.
            if (record < req && req <= stored && UnlocksManager::instance)
              UnlocksManager::instance->AddToUnlocksQueue("Rank_" + std::to_string(i));
          }
        }
        if (DataManager::instance)
          DataManager::instance->SetStats(DataManager::statsTrophyRecordKey, stored, false);
      }
    }
    trophy.updating = true;
    if (trophy.target < 0) {
      Log::Error("Negative trophy?? with adding " + std::to_string(amount) + " and ending with " +
                 std::to_string(trophy.target));
    }
    return true;
  }
  if (type == "Prize") {
    // The pot is replaced, not added to. A positive amount counts up from 0, while 0 lets the pot
    // run down from what it shows.
    if (amount > 0) {
      prize.target = 0;
      prize.Snap();
      prize.delay = kStartDelay;
    }
    prize.target = amount;
    prize.updating = true;
    return true;
  }
  return false;
}

// Each counter has two moving values: visualAmount starts at once and sets off sounds and symbols,
// visualAmount2 is the number on screen and waits for the delay. That lets the symbols leave
// before the number moves.
void CollectionManager::FixedUpdate() {
  if (pauseAllTextUpdates) return;
  const float dt = deltaTime();
  const float rate = dt * valuesUpdatingSpeed;
  struct Run {
    std::string_view type;
    AmountCounter& counter;
    float soundGap;
    bool jumps;  // big amounts finish with one jump
  };
  for (Run run : {Run{"Prize", prize, 0.06f, true}, Run{"Currency", currency, 0.06f, true},
                  Run{"SpecialCurrency", specialCurrency, 0.04f, false},
                  Run{"Trophy", trophy, 0.04f, false}}) {
    AmountCounter& c = run.counter;
    if (!c.permitted || !c.updating) continue;
    const float target = static_cast<float>(c.target);
    const int64_t oldShown = RoundEven(c.visualAmount);
    // Covers a fixed share of the remaining distance each step, so it slows toward the end: at a
    // rate of 0.12, going from 0 to 100 gives 12, then 22.56.
    c.visualAmount += (target - c.visualAmount) * rate;
    c.delay -= dt;
    if (c.delay <= 0.0f) {
      c.visualAmount2 += (target - c.visualAmount2) * rate;
      // Cuts the slow tail short: a target of 300000 is reached as soon as the number passes
      // 299000. When counting down to such a target the difference is negative, so the jump comes
      // at once.
      if (run.jumps && c.target > kJumpAbove && target - c.visualAmount2 < kJumpWithin)
        c.visualAmount2 = target;
    }
    const int64_t newShown = RoundEven(c.visualAmount);
    if (c.timeSinceLastSound > 0.0f) c.timeSinceLastSound -= dt;
    // Coins, cash and trophies are heard only while rising, so spending is silent. The pot also
    // sounds while it empties.
    const bool changed = run.type == "Prize" ? newShown != oldShown : newShown > oldShown;
    if (changed && c.timeSinceLastSound <= 0.0f) {
      // The gap limits the symbols as well, since one flies with each sound.
      c.timeSinceLastSound = run.soundGap;
      PlayCounting(run.type);
      if (run.type == "Prize") {
        // A falling pot passes a source, which turns the flight around: from the pot to the
        // winner's slot.
        HandleAddAnim("Prize", newShown < oldShown ? currencyGoalWaitingScreen : nullptr);
      } else {
        HandleAddAnim(run.type, nullptr);
      }
    }
    UpdateAmountText(run.type);
  }
}

void CollectionManager::UpdateAmountText(std::string_view type) {
  AmountCounter* counter = CounterOf(type);
  if (!counter) return;
  const int64_t shown = RoundEven(counter->visualAmount2);
  const std::string text = UtilitiesManager::HandleBigNumbers(shown, false);
  // Compares the rounded value, because the easing only creeps closer and might never hit the
  // target exactly. FixedUpdate skips the counter from then on.
  if (shown == counter->target) counter->updating = false;
  if (type == "Currency") {
    SetText(topBarCurrencyText, text);
  } else if (type == "SpecialCurrency") {
    SetText(topBarSpecialCurrencyText, text);
  } else if (type == "Trophy") {
    SetText(topBarTrophyText, text);
    SetText(lobbyTrophyText, text);
    if (RankManager* ranks = RankManager::instance; ranks && !ranks->ranks.empty()) {
      // The rank follows the stored trophies, not the running number, so name and bar are right
      // while the text still counts.
      const int32_t stored = RequestAmount("Trophy");
      const int rank = ranks->GetRankWithTrophies(stored);
      const RankManager::Rank& r = ranks->ranks[static_cast<size_t>(
          std::clamp(rank, 0, static_cast<int>(ranks->ranks.size()) - 1))];
      if (topBarRankText) {
        topBarRankText->text = r.name;
        topBarRankText->color = r.rankTextColor;
      }
      if (topBarRankBar) {
        // The bar fills by stretching its node to the progress value.
        topBarRankBar->node()->localScale.x = ranks->GetRankProgressOnWithTrophies(stored);
        topBarRankBar->color = r.rankTextColor;
      }
    }
  } else {
    SetText(waitingScreenPrizeText, text);
    SetText(ingamePrizeText, text);
  }
}

void CollectionManager::ForceUpdateAmount(std::string_view type) {
  if (type == "Trophy") trophy.Snap();
  UpdateAmountText(type);
}

void CollectionManager::ResetAmount(std::string_view type) {
  // Only the pot may be emptied this way; the other amounts mirror stored values.
  if (type != "Prize") return;
  prize.target = 0;
  prize.Snap();
}

void CollectionManager::HandleAddAnim(std::string_view type, Node* source) {
  if (!addAnimHolder) return;
  AddAnimScript* symbol = nullptr;
  for (const auto& child : addAnimHolder->children()) {
    // A symbol still in flight is active, and one about to be destroyed must not be reused.
    if (child->activeSelf() || child->destroyRequested()) continue;
    if ((symbol = child->GetComponent<AddAnimScript>())) break;
  }
  // The pool grows only when no idle symbol is found.
  if (!symbol) symbol = AddAnimScript::CreateSymbol(addAnimHolder);
  Node* from = nullptr;
  Node* to = nullptr;
  if (type == "Currency") {
    from = currentCurrencySource;
    to = currencyGoal;
  } else if (type == "SpecialCurrency") {
    from = currentSpecialCurrencySource;
    to = specialCurrencyGoal;
  } else if (type == "Trophy") {
    from = currentTrophySource;
    to = trophyGoal;
  } else if (type == "Prize") {
    if (!source) {
      to = currencyGoalWaitingScreen;
      // Successive symbols start from the two players' slots in turn, so both seem to pay into the
      // pot.
      from = prizeSourceOpponent_ ? waitingScreenOpponentSource : waitingScreenYourSource;
      prizeSourceOpponent_ = !prizeSourceOpponent_;
    } else {
      from = source;
      to = lastMatchWon ? waitingScreenYourSource : waitingScreenOpponentSource;
    }
  }
  // An unknown type or an unset node leaves one end empty, and then nothing flies.
  if (symbol && from && to) symbol->Spawn(type, from, to);
}
