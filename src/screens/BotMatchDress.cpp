#include "screens/BotMatchDress.h"

#include <algorithm>
#include <string>

#include "common/Random.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "game/CourtCatalogue.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "services/CloudManager.h"

void BotMatchDress::DressFigures(Random& random) {
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  // You play in the skin and racket of your selected lineup and with your selected move.
  int skin = 0, racket = 0, move = 0;
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->loadedData) {
    DataValue lineups = cloud->Read("LineUps");
    if (const DataMap* all = lineups.AsMap()) {
      std::string key = "Lineup" + std::to_string(cloud->ReadSelected("Lineup"));
      if (const DataMap* lineup = data::FindMap(*all, key)) {
        skin = data::Int32(*lineup, "Skin");
        racket = data::Int32(*lineup, "Racket");
      }
    }
    move = cloud->ReadSelected("Move");
  }
  if (Movement* you = ScoreHandler::YourMovementScript())
    you->UpdateCharacterSkinAndStats(skin, racket, 0, 0, move, 0, 0);
  // The bot takes its racket, skin and move from the collection, by the opponent's trophy record;
  // without a collection it dresses differently from you, with a racket and a move of its own.
  Movement* bot = ScoreHandler::OpponentMovementScript();
  if (!bot) return;
  if (CollectionManager* collection = CollectionManager::instance) {
    int botRacket = collection->GetItemForBot(words::kItemRacket);
    int botSkin = collection->GetItemForBot(words::kItemSkin);
    int botMove = collection->GetItemForBot(words::kItemMove);
    bot->UpdateCharacterSkinAndStats(botSkin, botRacket, 0, 0, botMove, 0, 0);
    return;
  }
  Random& r = random;
  int skins = static_cast<int>(catalogue.skinNames.size());
  int botSkin = skins > 1 ? (skin + r.Range(1, skins)) % skins : 0;
  int rackets = std::max(1, static_cast<int>(catalogue.racketIngameSprites.size()));
  int moves = std::max(1, static_cast<int>(catalogue.moveHitReqs.size()));
  bot->UpdateCharacterSkinAndStats(botSkin, r.Range(0, rackets), 0, 0, r.Range(0, moves), 0, 0);
}
