#pragma once

#include <string>
#include <vector>

#include "SignedInAuth.h"
#include "StoreWorld.h"
#include "economy/HallManager.h"
#include "economy/ItemCatalogue.h"

// The store world with a signed-in player and a small known catalogue: rackets of every rarity
// (racket r has rarity r, racket 6 is a club item), grips of rarities 0, 1, club and 3 (grip 3
// has no price), two shoes, two trainings, skins of rarities 0 to 3 and seventeen specials.
struct ItemsWorld {
  SignedInAuth auth;  // outlives the cloud manager, which listens to it
  StoreWorld game;
  CollectionManager& items = *game.collection;
  CloudManager& cloud = *game.cloud;
  HallManager* halls = game.halls;

  explicit ItemsWorld(uint64_t seed = 3) : game(seed) {
    cloud.SetServices(nullptr, &auth);
    items.catalogue = TestCatalogue();
    items.chats = items.catalogue.chats;
    items.avatars = {{"Starter", "GamesWon", 0, "avatarStarter", Color::FromBytes(10, 20, 30)},
                     {"Champion", "GamesWon", 10, "avatarChampion", Color::FromBytes(200, 0, 0)}};
  }
  ~ItemsWorld() { cloud.SetServices(nullptr, nullptr); }

  static ItemCatalogue TestCatalogue() {
    ItemCatalogue c;
    c.rackets = {{"R0", "R1", "R2", "R3", "R4", "R5", "R6"},
                 {"racket0", "racket1", "racket2", "racket3", "racket4", "racket5", "racket6"},
                 {},
                 {"3_0_1_2", "4_x", "", "1_2_3_4_5", "_7", "2", "0_0_0_0"},
                 {0, 1, 2, 3, 4, 5, 6}};
    c.skins = {{}, {"skin0", "skin1", "skin2", "skin3"}, {}, {}, {0, 1, 2, 3}};
    c.shoes = {{"Shoe0", "Shoe1"}, {}, {}, {}, {0, 2}};
    c.trainings = {{"Training0", "Training1"}, {}, {}, {}, {0, 3}};
    c.balls = {{"Grip0", "Grip1", "Grip2", "Grip3"}, {}, {}, {}, {0, 1, 6, 3}};
    c.ballPrices = {0, 5, 10};
    for (int i = 0; i < 17; ++i) {
      c.moves.names.push_back("Move" + std::to_string(i));
      c.moves.rarities.push_back(i % 4);
    }
    for (int i = 0; i < 8; ++i) c.chats.push_back({"Chat" + std::to_string(i), i / 5});
    return c;
  }

  // The stored copies of an item.
  int32_t Ownage(std::string_view type, int index) const {
    return items.ReadItemSave(type, "Ownage", index);
  }
};
