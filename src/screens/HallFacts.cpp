/*
 * Gathers what the menus need of one hall into a value of its own, so a later change in the
 * managers shows only after another Read. Each source is chosen separately: the table and logo
 * from HallManager or the fallback catalogue, the fee from DataManager, and the trophies from
 * RankManager or the hall's own row. A mix of present and absent managers therefore still gives a
 * full result.
 */
#include "screens/HallFacts.h"

#include <cstdio>
#include <cstdlib>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallCatalogue.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "game/UtilitiesManager.h"
#include "services/DataManager.h"

namespace {
// The reference points into the manager or the fallback, so it must not be kept longer than they
// live.
const std::vector<HallManager::Hall>& TableOf(const HallCatalogue& fallback) {
  if (HallManager* halls = HallManager::instance) return halls->halls;
  return fallback.halls;
}
}  // namespace

int HallFacts::Count(const HallCatalogue& fallback) {
  return static_cast<int>(TableOf(fallback).size());
}

int HallFacts::TrophyRecord() {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->RequestAmount(words::kAmountTrophyMax) : 0;
}

int HallFacts::Coins() {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->RequestAmount(words::kAmountCurrency) : 0;
}

std::string HallFacts::Number(long long value) {
  return UtilitiesManager::HandleBigNumbers(value, false);
}

std::string HallFacts::Compact(long long value) {
  if (value < 0) return "-" + Compact(-value);
  if (value < 10000) return Number(value);
  // Three figures of the value in thousands, millions or billions, the point where it falls.
  const char* units[] = {"K", "M", "B"};
  long long scale = 1000;
  for (const char* unit : units) {
    if (value < scale * 1000 || unit == units[2]) {
      // 12345 gives whole 12 and tenths 12345 / 100 % 10 = 3, so "12.3K"; 1234567 gives whole 1
      // and hundredths 23, so "1.23M". Integer division cuts and does not round, so 999999 stays
      // "999K".
      const long long whole = value / scale;
      if (whole >= 100) return std::to_string(whole) + unit;
      const long long tenths = whole >= 10 ? value / (scale / 10) % 10 : -1;
      const long long hundredths = whole < 10 ? value / (scale / 100) % 100 : -1;
      char text[48];
      if (tenths >= 0)
        std::snprintf(text, sizeof text, "%lld.%lld%s", whole, tenths, unit);
      else
        std::snprintf(text, sizeof text, "%lld.%02lld%s", whole, hundredths, unit);
      return text;
    }
    scale *= 1000;
  }
  return Number(value);
}

std::string HallFacts::Loss(long long trophies) {
  trophies = std::llabs(trophies);
  return trophies == 0 ? "0" : "-" + std::to_string(trophies);
}

HallFacts HallFacts::Read(int hall, const HallCatalogue& fallback) {
  HallFacts f;
  f.hall = hall;
  const auto& table = TableOf(fallback);
  // An index outside the table gives the default facts with exists false, so a caller has to check
  // exists before using the rest.
  if (hall < 0 || hall >= static_cast<int>(table.size())) return f;
  const HallManager::Hall& h = table[static_cast<size_t>(hall)];
  f.exists = true;
  f.name = h.hallName;
  f.colour = h.mapSlotColor;
  f.unlockReq = h.unlockReq;
  f.ballSpeed = h.ballSpeed;
  if (HallManager* halls = HallManager::instance) {
    f.logo = halls->GetHallLogo(hall);
  } else {
    std::vector<std::string> logos = fallback.Pictures("hallLogos");
    f.logo = hall < static_cast<int>(logos.size()) ? logos[static_cast<size_t>(hall)] : h.hallLogo;
  }
  if (f.logo.empty()) f.logo = h.hallLogo;
  f.locked = TrophyRecord() < h.unlockReq;
  if (DataManager* data = DataManager::instance) {
    f.fee = data->GetEntryFee(hall);
    f.listed = f.fee >= 0;
    // A fee of 0 is listed but closed, a negative fee is unlisted and closed, and a fee of 500 is
    // open with a prize of 1000.
    f.closed = f.fee <= 0;
  } else {
    f.practice = true;
  }
  f.prize = f.fee > 0 ? 2 * f.fee : 0;
  if (RankManager* ranks = RankManager::instance) {
    f.trophyWin = ranks->GetTrophyWinAmountForHall(hall);
    f.trophyLoss = std::abs(ranks->GetTrophyLossAmountForHall(hall));
  } else {
    f.trophyWin = h.trophyWin;
    f.trophyLoss = std::abs(h.trophyLoss);
  }
  return f;
}
