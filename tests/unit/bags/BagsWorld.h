#pragma once

#include <set>
#include <string>

#include "ItemsWorld.h"
#include "common/ItemId.h"
#include "economy/BagRewardCard.h"
#include "economy/BagsManager.h"

// The signed-in items world with the bags manager at hand and a few helpers.
struct BagsWorld {
  ItemsWorld w;
  BagsManager& bags = *w.game.bags;
  CollectionManager& items = w.items;

  explicit BagsWorld(uint64_t seed = 3) : w(seed) {}

  // Sets how many bags the player has opened.
  void SetBagsOpened(int n) { w.game.data->SetStats(DataManager::statsBagsOpened, n, false); }
  // The rarity of an item identifier ("Skin_2").
  int RarityOf(const std::string& id) {
    const auto parsed = ItemId::Parse(id);
    return items.GetItemInfo(parsed->type, static_cast<int>(parsed->number), "Rarity").ReadInt32();
  }
  // Fills every racket, skin, special, training and shoe of a rarity to its copy limit.
  void MaxOutRarity(int rarity) {
    for (const char* type : {"Racket", "Skin", "Move", "Training", "Shoe"})
      for (int i = 0; i < items.GetItemCountWithType(type); ++i)
        if (items.GetItemInfo(type, i, "Rarity").ReadInt32() == rarity)
          items.ChangeItemState(type, i, 50, "Ownage");
  }
  // Runs game time in frames of 1/60 s.
  void RunFor(float seconds) { w.game.Frames(static_cast<int>(seconds * 60.0f) + 1); }
  // Taps every shown card and lets the reveals finish.
  void RevealAll() {
    RunFor(1.5f);
    for (int k = 0; k < bags.rewardsGlobalAmount; ++k) bags.rewardCards[k]->PressThisCard();
    RunFor(6.0f);
  }
};
