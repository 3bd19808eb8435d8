// The exchange before a match: who each side is and what it plays with, the profile made up for
// a bot, the start of a match in every game mode, the pre-match sequence on the waiting screen,
// and the names and pictures of both players.
#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Words.h"
#include "economy/ChallengeManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "flow/GameManager.h"
#include "flow/RoomMatchNetwork.h"
#include "game/AudioManager.h"
#include "game/CourtCatalogue.h"
#include "game/Tournaments.h"
#include "game/UtilitiesManager.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/net/RoomClient.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TournamentBracket.h"

namespace {
constexpr const char* kSharePlayerInformation = "SharePlayerInformation";
constexpr const char* kShareCharacterInformation = "ShareCharacterInformation";
// A tournament match: the first slots of each side's bracket half, one text a slot (the slots
// the other side copies into its own half).
constexpr const char* kShareTournamentHistory = "ShareTournamentHistory";
// ReceiveTournamentHistory unpacks exactly seven strings, and OnBothPlayersJoined sends one
// argument for each slot up to this count, so the number and that unpacking must change together.
constexpr int kSharedBracketSlots = 7;
constexpr int kBotHistoryLength = 20;
// Each shown avatar hides itself after 0.5 s, so a new one every 0.16665 s keeps about three on
// screen at once.
constexpr float kAvatarScrollStep = 0.16665f;

// Only logs. The receive functions write "return Refuse(...)", so the warning and the early return
// that drops the call are one statement.
void Refuse(const char* call, const std::string& why) {
  Log::Warning(std::string("****** Refused ") + call + " from the opponent: " + why);
}

// Both sides tell who they are and what they play with before the match: the other side's calls
// arrive before its first hit, and before this side serves. A call once the match is under way
// would change the opponent in the middle of it.
bool MatchUnderWay() {
  // Without a score handler no match counts as under way, so handshake calls are still accepted.
  ScoreHandler* score = ScoreHandler::instance;
  return score && score->IsMatchUnderWay();
}

constexpr const char* kUnderWay = "the match is under way: the handshake is over until it ends";

// The small readers below stand in for a missing collection with 0 or an empty text, so the
// handshake also runs offline.
int32_t Amount(std::string_view type) {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->RequestAmount(type) : 0;
}

int SelectedItem(std::string_view type) {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetSelectedItemIndex(type) : 0;
}

int ItemForBot(std::string_view type) {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetItemForBot(type) : 0;
}

// Zero without a collection, which makes SharePlayerInformation fall back to avatar 0 for every
// index it is given.
int AvatarCount() {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? static_cast<int>(collection->avatars.size()) : 0;
}

std::string AvatarPicture(int avatarIndex) {
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return {};
  return collection->GetItemInfo(words::kItemAvatar, avatarIndex, "Thumbnail").ToText();
}

void SetPicture(Sprite* sprite, const std::string& picture) {
  if (sprite) sprite->picture = picture;
}

// The plain assignment is the fallback for when there is no UtilitiesManager to show the name. A
// missing text field is simply skipped.
void SetName(Text* text, const std::string& name) {
  if (!text) return;
  if (UtilitiesManager* utilities = UtilitiesManager::instance)
    utilities->ShowName(*text, name, false);
  else
    text->text = name;
}

// The item types of "ShareCharacterInformation", in the order of its arguments.
constexpr std::string_view kLineupTypes[] = {words::kItemSkin,     words::kItemRacket,
                                             words::kItemTraining, words::kItemShoe,
                                             words::kItemMove,     words::kItemBall};

// "SharePlayerInformation" as it arrives, before the match: the sender's claimed account must be
// the one the room service authenticated for it.
void ReceivePlayerInformation(const RoomPlayer& sender, const NetArgs& args) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  // The types and their order mirror the argument list built in OnBothPlayersJoined. A change on
  // one side alone makes the unpacking fail or puts values in the wrong fields.
  auto a = UnpackArgs<int32_t, std::string, std::string, int32_t, int32_t, int32_t>(args);
  if (!a) return Refuse(kSharePlayerInformation, "arguments of the wrong types");
  const auto& [hallIndex, userId, nickname, trophy, trophyMax, avatarIndex] = *a;
  if (MatchUnderWay()) return Refuse(kSharePlayerInformation, kUnderWay);
  // A sender without a cloud service claims "None", which passes only if the room service knows it
  // by that same text.
  if (userId != sender.userId) {
    return Refuse(kSharePlayerInformation, "it claims the account \"" + userId +
                                               "\" but the room service knows it as \"" +
                                               sender.userId + "\"");
  }
  // The avatar index is not refused here: SharePlayerInformation replaces one outside the
  // catalogue with 0, so an unknown picture does not cost the whole profile.
  if (trophy < 0 || trophyMax < 0) return Refuse(kSharePlayerInformation, "negative trophies");
  game->SharePlayerInformation(hallIndex, userId, nickname, trophy, trophyMax, avatarIndex);
}

// "ShareCharacterInformation" as it arrives, before the match: every index must lie inside its
// catalogue.
void ReceiveCharacterInformation(const RoomPlayer& /*sender*/, const NetArgs& args) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  // Six item indices and then agility, in the order ShareLineUp sends them.
  auto a = UnpackArgs<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>(args);
  if (!a) return Refuse(kShareCharacterInformation, "arguments of the wrong types");
  const auto& [skin, racket, training, shoe, move, ball, agility] = *a;
  if (MatchUnderWay()) return Refuse(kShareCharacterInformation, kUnderWay);
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return Refuse(kShareCharacterInformation, "no item catalogue to check it");
  // Paired by position with kLineupTypes, so both lists must keep the same order; otherwise an
  // index would be checked against another item type's count.
  const int32_t indices[] = {skin, racket, training, shoe, move, ball};
  for (size_t i = 0; i < std::size(indices); ++i) {
    // With 10 rackets, 0 to 9 pass and 10 is refused. One bad index drops the whole line-up, so
    // the figure is not left half dressed.
    if (indices[i] < 0 || indices[i] >= collection->GetItemCountWithType(kLineupTypes[i])) {
      return Refuse(kShareCharacterInformation, std::string(kLineupTypes[i]) + " index " +
                                                    std::to_string(indices[i]) +
                                                    " outside the catalogue");
    }
  }
  // Agility is an amount and not a catalogue index, which is why it stays out of the loop above.
  if (agility < 0) return Refuse(kShareCharacterInformation, "negative agility");
  game->ShareCharacterInformation(skin, racket, training, shoe, move, ball, agility);
}

// "ShareTournamentHistory" as it arrives, before a tournament match: seven slots of the other
// side's bracket half, each one slot's text.
void ReceiveTournamentHistory(const RoomPlayer& /*sender*/, const NetArgs& args) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  auto a = UnpackArgs<std::string, std::string, std::string, std::string, std::string, std::string,
                      std::string>(args);
  if (!a) return Refuse(kShareTournamentHistory, "arguments of the wrong types");
  if (MatchUnderWay()) return Refuse(kShareTournamentHistory, kUnderWay);
  // Also guards the use of the tournaments port at the end, which is null when no tournament
  // service is connected.
  if (!game->setup().tournamentMode || !game->ports().tournaments)
    return Refuse(kShareTournamentHistory, "no tournament match is being played");
  // Turns the tuple of seven strings into an array, so that the slots can be walked by index.
  const std::array<std::string, kSharedBracketSlots> slots = std::apply(
      [](const auto&... s) { return std::array<std::string, kSharedBracketSlots>{s...}; }, *a);
  std::string text;
  for (size_t i = 0; i < slots.size(); ++i) {
    // The slots are joined into one text below. A separator inside a slot would add a part and
    // shift every slot after it when that text is split again.
    if (slots[i].find(TournamentBracket::kDivider) != std::string::npos)
      return Refuse(kShareTournamentHistory, "a slot holds the slots' separator");
    // The separator goes between slots and not after the last: seven slots give six separators.
    if (i > 0) text += TournamentBracket::kDivider;
    text += slots[i];
  }
  game->ports().tournaments->OnReceiveHistoryFromOpponent(text);
}

// The avatars a bot may show with its made-up statistics: avatar 0, then every avatar whose
// requirement the statistics reach; with more than two the first is dropped.
std::vector<int> BotAvatarCandidates(const DataValue& stats) {
  // Starting with avatar 0 keeps the list from being empty, which the random picks by index rely
  // on. If avatar 0 also meets its requirement it is listed twice: with 0, 3 and 5 reached the
  // list is 0, 0, 3, 5 and ends as 0, 3, 5. With only 2 and 4 reached, 0, 2, 4 ends as 2, 4.
  std::vector<int> candidates{0};
  CollectionManager* collection = CollectionManager::instance;
  DataManager* data = DataManager::instance;
  if (collection && data) {
    for (size_t i = 0; i < collection->avatars.size(); ++i) {
      const AvatarRecord& avatar = collection->avatars[i];
      if (data->GetStat(&stats, avatar.reqKey) >= avatar.reqAmount)
        candidates.push_back(static_cast<int>(i));
    }
  }
  if (candidates.size() > 2) candidates.erase(candidates.begin());
  return candidates;
}

std::string BotName() {
  UtilitiesManager* utilities = UtilitiesManager::instance;
  return utilities ? utilities->GenerateRandomName() : std::string(words::kBot);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The room link.

void GameManager::AttachMatchCalls(RoomClient* client) {
  // Must run while the member still holds the old client, since it is given both the old and the
  // new one.
  AttachLobbyCalls(handshake_.matchCallsClient, client);
  // Empty handlers take this object's calls off the old client, so a room that was left can no
  // longer change the handshake. Attaching the same client again just clears and sets them anew.
  if (handshake_.matchCallsClient) {
    handshake_.matchCallsClient->SetRemoteCallHandler(kSharePlayerInformation, {});
    handshake_.matchCallsClient->SetRemoteCallHandler(kShareCharacterInformation, {});
    handshake_.matchCallsClient->SetRemoteCallHandler(kShareTournamentHistory, {});
    handshake_.matchCallsClient->SetRemoteCallHandler(ingameMessageCall, {});
  }
  // The link was built on the old client, so this object drops its share of it before the client
  // is replaced.
  handshake_.rallyLink.reset();
  handshake_.matchCallsClient = client;
  // A null client only detaches: no handlers are set and the rally link stays empty.
  if (!client) return;
  client->SetRemoteCallHandler(kSharePlayerInformation, ReceivePlayerInformation);
  client->SetRemoteCallHandler(kShareCharacterInformation, ReceiveCharacterInformation);
  client->SetRemoteCallHandler(kShareTournamentHistory, ReceiveTournamentHistory);
  client->SetRemoteCallHandler(ingameMessageCall, ReceiveIngameMessageCall);
  handshake_.rallyLink = std::make_shared<RoomMatchNetwork>(*client);
}

// ---------------------------------------------------------------------------------------------
// Both players joined.

void GameManager::OnBothPlayersJoined(bool bot) {
  // 1.
  if (setup_.privateMode) {
    // Both are shown only while the players wait in a private lobby; HandleStartGame hides the
    // profile access again.
    results_.leaveButtonShown = true;
    results_.opponentProfileAccessShown = true;
  }
  handshake_.isFirstMatchInLobby = true;
  handshake_.bothPlayersJoined = true;
  // Clears what the last opponent left behind. It has to come before the bot's profile is applied
  // further down, or it would wipe that profile.
  ResetOpponentInformation();
  // HandleStartGame sets this again, but a private lobby does not start a match from here, and
  // PressPlayerSlotInLobby reads the flag while waiting.
  handshake_.opponentIsBot = bot;

  if (!bot) {
    // 2. Who this side is, to the other player.
    CloudManager* cloud = CloudManager::instance;
    // The explicit int32_t casts matter: the receiver unpacks by exact type and refuses the call
    // if one differs.
    NetArgs args{int32_t{setup_.currentHallIndex},
                 cloud ? cloud->GetUserId() : std::string("None"),
                 GetPlayerInfo(words::kYou, words::kInfoName).ToText(),
                 int32_t{Amount(words::kAmountTrophy)},
                 int32_t{Amount(words::kAmountTrophyMax)},
                 int32_t{SelectedItem(words::kItemAvatar)}};
    // A missing client and a failed send end in the same warning, and the start goes on either
    // way.
    if (!handshake_.matchCallsClient || !handshake_.matchCallsClient->SendRemoteCall(
                                            RpcTarget::Others, kSharePlayerInformation, args))
      Log::Warning("****** Could not send the player information");
  } else {
    // 3. A bot gets a profile of its own.
    // 3.1
    std::string name = BotName();
    CloudManager* cloud = CloudManager::instance;
    std::string id = cloud ? cloud->GetFakeUserId() : std::string("00000");
    // 3.2 Around the player's trophies, never below the rank floor, the hall's requirement or 2.
    int32_t trophies = Amount(words::kAmountTrophy);
    // The upper end of Range is exclusive, so a player with 100 trophies gives a start of 80 to
    // 119. Up to 3 trophies the player's own number is taken without a spread.
    int32_t start = trophies <= 3 ? trophies : trophies + random().Range(-20, 20);
    int32_t rankFloor = 0;
    // The floor comes from the rank of the player's highest trophy count, not the current one, so
    // a player who has dropped still meets a bot of the rank once reached.
    if (RankManager* ranks = RankManager::instance)
      rankFloor = ranks->GetRankFloor(ranks->GetRankWithTrophies(Amount(words::kAmountTrophyMax)));
    int32_t unlockReq = 0;
    HallManager* halls = HallManager::instance;
    // A hall index outside the list leaves the requirement at 0 instead of reading past the end.
    if (halls && setup_.currentHallIndex >= 0 &&
        setup_.currentHallIndex < static_cast<int>(halls->halls.size()))
      unlockReq = halls->halls[static_cast<size_t>(setup_.currentHallIndex)].unlockReq;
    // For example, a start of 84 with a rank floor of 90 and a hall requirement of 50 gives 90; a
    // player with 1 trophy and no other limits meets a bot with 2.
    int32_t botTrophies = std::max({start, rankFloor, unlockReq, int32_t{2}});
    // 3.3
    DataManager* data = DataManager::instance;
    // Must be filled before the avatar is picked and the history is made, as both read these
    // statistics. Without a DataManager they are empty.
    handshake_.botFakeStats = DataValue(data ? data->GetFakeStatsForBot(botTrophies) : DataMap{});
    // 3.4
    std::vector<int> avatars = BotAvatarCandidates(handshake_.botFakeStats);
    auto pickAvatar = [&] {
      return avatars[static_cast<size_t>(random().Range(0, static_cast<int>(avatars.size())))];
    };
    // Picked once and used for both the history and the profile, so the bot shows the same avatar
    // in its past matches as on the waiting screen.
    int botAvatar = pickAvatar();
    // 3.5
    int botMove = ItemForBot(words::kItemMove);
    // 3.6
    MakeBotMatchHistory(name, botAvatar, botMove);
    // 3.7 Applied as if it had arrived.
    SharePlayerInformation(setup_.currentHallIndex, id, name, botTrophies, botTrophies, botAvatar);
  }

  // 4.
  if (setup_.privateMode) {
    // The first match of a lobby starts once both are ready.
    results_.rematchButtonShown = true;
    // The button doubles as the ready button. Both request flags start cleared, so neither side
    // counts as ready from an earlier lobby.
    results_.rematchText = "Ready";
    results_.rematchButtonYourRequest = false;
    results_.rematchButtonOpponentRequest = false;
    if (AudioManager* audio = AudioManager::instance)
      audio->PlayRequestedClip(audio->messageSound, 0.5f);
  } else {
    UpdateStatusTexts("Starting soon..");
    // Without a tournaments port the match starts in normal mode, even if the tournament flag is
    // set.
    if (setup_.tournamentMode && ports_.tournaments) {
      // A tournament match: the stage begins, and a bot brings a bracket half of its own.
      ports_.tournaments->OnTournamentMatchStart();
      if (bot) {
        // The text "Fake" takes the place of a real bracket half, through the same entry point
        // that a remote player's slots reach.
        ports_.tournaments->OnReceiveHistoryFromOpponent("Fake");
      } else if (handshake_.matchCallsClient && handshake_.matchCallsClient->InRoom()) {
        // Read after OnTournamentMatchStart, so the other side gets the bracket as it stands once
        // the stage has begun.
        const std::string bracket = ports_.tournaments->GetTournamentData(words::kYou);
        NetArgs slots;
        for (int i = 0; i < kSharedBracketSlots; ++i)
          slots.emplace_back(TournamentBracket::GetDataSegmentFromData(i, bracket));
        if (!handshake_.matchCallsClient->SendRemoteCall(RpcTarget::Others, kShareTournamentHistory,
                                                         slots))
          Log::Warning("****** Could not send the tournament bracket");
      }
      // The start does not wait for a remote player's information. If it comes later,
      // SharePlayerInformation redraws the name and picture, and the avatar scroll reads the
      // avatar only when it stops.
      HandleStartGame(true, false, words::kModeTournament, bot);
    } else {
      HandleStartGame(true, false, words::kModeNormal, bot);
    }
  }
}

void GameManager::MakeBotMatchHistory(const std::string& botName, int botAvatar, int botMove) {
  // Invents past matches that fit the bot's made-up statistics, seen from the bot's side.
  // botFakeStats must be set before the call, since it decides the number of games, the wins and
  // the avatars.
  DataManager* data = DataManager::instance;
  std::vector<int> avatars = BotAvatarCandidates(handshake_.botFakeStats);
  auto pickAvatar = [&] {
    return avatars[static_cast<size_t>(random().Range(0, static_cast<int>(avatars.size())))];
  };
  handshake_.botFakeMatchHistory.clear();
  // Without a DataManager both counts are 0 and the history stays empty.
  int64_t played =
      data ? data->GetStat(&handshake_.botFakeStats, DataManager::statsTotalGamesKey) : 0;
  int64_t won = data ? data->GetStat(&handshake_.botFakeStats, DataManager::statsWinsKey) : 0;
  // At most the last-match limit of 20: statistics with 7 games give 7 records, those with 300
  // give 20.
  for (int64_t i = 0; i < std::min<int64_t>(played, kBotHistoryLength); ++i) {
    // An even coin toss, but only while wins remain. With 2 wins in the statistics, the history
    // holds at most 2 won matches, whatever the coin says.
    bool botWon = random().Range(0, 2) == 1 && won > 0;
    if (botWon) --won;
    int winnerScore = 5;
    int loserScore = 0;
    // Two times in three the winner has 5 and the loser 5 minus 2 to 5, so 0 to 3.
    if (random().Range(0, 3) < 2) {
      loserScore = 5 - random().Range(2, 6);
    } else {
      // Otherwise the winner has 5, 6 or 7. A 5 again leaves the loser 0 to 3, while 6 gives 6:4
      // and 7 gives 7:5, so the winner leads by at least two in every record.
      winnerScore = random().Range(5, 8);
      loserScore = winnerScore == 5 ? 5 - random().Range(2, 6) : winnerScore - 2;
    }
    // Two matches in three use the move passed in; the others draw a fresh one, which may turn out
    // to be the same.
    int move1 = random().Range(0, 3) < 2 ? botMove : ItemForBot(words::kItemMove);
    int move2 = ItemForBot(words::kItemMove);
    int hall = setup_.currentHallIndex;
    // The two draws are independent and can add up: from hall 2 the results are 2, 1, 0 or -1, and
    // the last is raised to 0 when stored.
    if (random().Range(0, 3) == 0) hall -= 1;
    if (random().Range(0, 5) == 0) hall -= 2;
    // The element is built from a DataMap, so AsMap has a map to return, and the record is filled
    // in place inside the list.
    DataMap& record = *handshake_.botFakeMatchHistory.emplace_back(DataMap{}).AsMap();
    record["Name1"] = botName;
    record["Name2"] = BotName();
    record["Avatar1"] = botAvatar;
    record["Avatar2"] = pickAvatar();
    // "You" here means the bot, as it is the owner of this history and stands as Name1; the scores
    // below follow the same view.
    record["Winner"] = botWon ? words::kYou : words::kOpponent;
    record["Score1"] = botWon ? winnerScore : loserScore;
    record["Score2"] = botWon ? loserScore : winnerScore;
    record["Move1"] = move1;
    record["Move2"] = move2;
    record["Hall"] = std::max(hall, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The opponent's information and equipment.

void GameManager::SharePlayerInformation(int hallIndex, const std::string& userId,
                                         const std::string& nickname, int trophy, int trophyMax,
                                         int avatarIndex) {
  // 1. The same account on both sides.
  CloudManager* cloud = CloudManager::instance;
  // Checked before anything is stored, so a match against oneself leaves no opponent data behind.
  // Without a cloud service the check is skipped.
  if (cloud && cloud->IsYourId(userId)) {
    Log::Warning("****** The opponent is this same account, leaving the game");
    LeaveGame();
    return;
  }
  // 2.
  handshake_.opponent.opponentName = nickname;
  // These fields must be set before UpdatePlayerInformation, which reads the opponent's trophies
  // and avatar from them.
  handshake_.opponent.opponentId = userId;
  handshake_.opponent.opponentTrophyAmount = trophy;
  handshake_.opponent.opponentTrophyMaxAmount = trophyMax;
  // With 12 avatars, 0 to 11 are kept, while -1 or 12 becomes 0.
  handshake_.opponent.opponentAvatarIndex =
      avatarIndex >= 0 && avatarIndex < AvatarCount() ? avatarIndex : 0;
  // 3.
  UpdatePlayerInformation(words::kOpponent);
  handshake_.gotInfoFromOpponent = true;
  // 4. In a private lobby both sides settle on a hall either may play.
  if (setup_.privateMode) {
    // Without a HallManager no hall counts as open, and the lobby falls back to hall 0.
    HallManager* halls = HallManager::instance;
    auto opens = [&](int hall, int32_t record) {
      return halls && halls->EntryTrophiesHasAccessToHall(hall, record);
    };
    // Both sides apply the same test, the master's hall against the other player's trophy record,
    // so they agree without another message. If the master is in hall 3 and the guest's record
    // does not open it, the master resets itself to 0 and the guest turns the received 3 into 0.
    if (IsMasterClient()) {
      if (!opens(setup_.currentHallIndex, handshake_.opponent.opponentTrophyMaxAmount))
        setup_.currentHallIndex = 0;
    } else {
      setup_.currentHallIndex = opens(hallIndex, Amount(words::kAmountTrophyMax)) ? hallIndex : 0;
    }
    SetCurrentLevel(setup_.currentHallIndex);
    UpdatePrivateMatchAvailableHalls();
  }
}

// Dresses this side's figure locally and then sees to the opponent: a remote player is sent the
// line-up, while a bot is dressed here because nobody else will do it. Relies on opponentIsBot
// being current, which HandleStartGame ensures by setting it first.
void GameManager::ShareLineUp() {
  int skin = SelectedItem(words::kItemSkin);
  int racket = SelectedItem(words::kItemRacket);
  int training = SelectedItem(words::kItemTraining);
  int shoe = SelectedItem(words::kItemShoe);
  int move = SelectedItem(words::kItemMove);
  int ball = SelectedItem(words::kItemBall);
  CollectionManager* collection = CollectionManager::instance;
  int agility = collection ? collection->GetTotalStats(stats::kAgility) : 0;
  if (Movement* you = ScoreHandler::YourMovementScript())
    you->UpdateCharacterSkinAndStats(skin, racket, training, shoe, move, ball, agility);
  if (handshake_.opponentIsBot) {
    DressBot(skin);
  } else if (handshake_.matchCallsClient && handshake_.matchCallsClient->InRoom()) {
    // The order must match kLineupTypes with agility last, because the receiver checks each index
    // by its position.
    handshake_.matchCallsClient->SendRemoteCall(
        RpcTarget::Others, kShareCharacterInformation,
        {int32_t{skin}, int32_t{racket}, int32_t{training}, int32_t{shoe}, int32_t{move},
         int32_t{ball}, int32_t{agility}});
  }
}

void GameManager::DressBot(int yourSkin) {
  const CourtCatalogue& court = CourtCatalogue::Shared();
  int skin = 0, racket = 0, training = 0, shoe = 0, move = 0, ball = 0;
  // The smaller of the court's and the collection's skin counts, so a skin moved off the player's
  // own exists in both. The move adds 1 to skins - 1 and wraps: with 5 skins and the player in 3,
  // adding 4 gives 7 % 5 = 2, and no step leads back to 3. With a single skin there is nothing to
  // switch to.
  int skins = static_cast<int>(court.skinNames.size());
  if (CollectionManager* collection = CollectionManager::instance) {
    // The bot takes its things from the collection, by the opponent's trophy record.
    skin = ItemForBot(words::kItemSkin);
    racket = ItemForBot(words::kItemRacket);
    training = ItemForBot(words::kItemTraining);
    shoe = ItemForBot(words::kItemShoe);
    move = ItemForBot(words::kItemMove);
    ball = ItemForBot(words::kItemBall);
    skins = std::min(skins, collection->GetItemCountWithType(words::kItemSkin));
  } else {
    // Without a collection (offline) it has a racket and a move of the court's own.
    racket = random().Range(0, std::max(1, static_cast<int>(court.racketIngameSprites.size())));
    // The lower limit of 1 keeps the range from being empty: with no moves in the catalogue the
    // result is 0.
    move = random().Range(0, std::max(1, static_cast<int>(court.moveHitReqs.size())));
    skin = skins > 0 ? random().Range(0, skins) : 0;
  }
  // Never in the player's own skin: the two figures must be told apart at a glance.
  if (skins > 1 && skin == yourSkin) skin = (yourSkin + random().Range(1, skins)) % skins;
  // Takes the same path as a remote player's line-up, with a fixed agility of 1.
  ShareCharacterInformation(skin, racket, training, shoe, move, ball, 1);
}

void GameManager::ShareCharacterInformation(int skinIndex, int racketIndex, int trainingIndex,
                                            int shoeIndex, int moveIndex, int ballIndex,
                                            int agility) {
  // The line-up goes straight to the figure and is not kept here, so without an opponent figure it
  // has no effect.
  if (Movement* opponent = ScoreHandler::OpponentMovementScript())
    opponent->UpdateCharacterSkinAndStats(skinIndex, racketIndex, trainingIndex, shoeIndex,
                                          moveIndex, ballIndex, agility);
}

// ---------------------------------------------------------------------------------------------
// Starting.

void GameManager::HandleStartGame(bool online, bool rematch, std::string_view gameMode, bool bot) {
  // Has to be set before ShareLineUp, which uses it to choose between dressing a bot and sending
  // the line-up.
  handshake_.opponentIsBot = bot;
  // 1.
  results_.hallChangeArrowsShown = false;
  results_.opponentProfileAccessShown = false;
  results_.lobbyItemChangingShown = false;
  // 2. The quick-message options follow the player's slots; their panel starts hidden.
  UpdateMessageOptions();
  HideShowMessageOptions(false);
  UpdatePlayerInformation(words::kYou);
  UpdatePlayerInformation(words::kOpponent);
  // 3.
  if (screens_.hallWorld) screens_.hallWorld->SetActive(true);
  // Hidden while the world is reset and the hall is set up, and shown again further down for
  // normal and tournament matches only.
  if (screens_.ingameUi) screens_.ingameUi->SetActive(false);
  HallManager* halls = HallManager::instance;
  if (halls) halls->ResetWorld();
  if (screens_.ballHolder) screens_.ballHolder->SetActive(false);
  HandleTopBar(0, 0, 0, 0);
  // 4.
  ShareLineUp();
  // 5. Minigames and the tutorial dress their own hall and go in behind the curtain.
  if (gameMode != words::kModeNormal && gameMode != words::kModeTournament) {
    if (halls) halls->ActivateHall(gameMode, 0);
    // These modes leave here, so they take no bets, count no challenge start and run no waiting
    // screen.
    EnterExitHallTransitions(true, "Play", gameMode);
    return;
  }
  // 6.
  for (Movement* figure :
       {ScoreHandler::YourMovementScript(), ScoreHandler::OpponentMovementScript()})
    if (figure) figure->node()->SetActive(true);
  if (screens_.menuUi) screens_.menuUi->SetActive(false);
  if (screens_.minigameUI) screens_.minigameUI->SetActive(false);
  if (halls) halls->ActivateHall(gameMode, setup_.currentHallIndex);
  if (ChallengeManager* challenges = ChallengeManager::instance)
    challenges->ChallengesOnGameStart();
  // Cleared before the waiting screen starts, because WaitingScreenPhasing reads this flag at its
  // end and would otherwise act on a departure from an earlier match.
  matchEnd_.opponentLeft = false;
  results_.opponentLeftShown = false;
  if (AudioManager* audio = AudioManager::instance) {
    audio->PlayRequestedClip("reelStop", 0.5f);
    audio->StartStopReelSpin(false);
  }
  if (waitingParts_.scrollingAvatarEffectAnim)
    waitingParts_.scrollingAvatarEffectAnim->SetInteger("State", 0);
  // 7.
  TakeBetsForMatch(gameMode);
  // 8.
  if (screens_.ingameUi) screens_.ingameUi->SetActive(true);
  // 9.
  if (online)
    StartSequence("WaitingScreenPhasing",
                  WaitingScreenPhasing(rematch, bot, std::string(gameMode)));
}

// Runs for about 4.4 s before a first match (0.5 + 1.25 + 0.15 + 1.5 + 1.0) and about 2.65 s
// before a rematch, which skips the avatar scroll. The mode is taken by value because the sequence
// lives on after HandleStartGame has returned, when a view of the caller's text might no longer be
// valid.
Sequence GameManager::WaitingScreenPhasing(bool rematch, bool bot, std::string gameMode) {
  // 1.
  handshake_.gameStartingPhase = true;
  // Hidden for the whole sequence and shown again at the end, so this player cannot use it halfway
  // through the start.
  results_.ingameLeaveButtonShown = false;
  if (ScoreHandler* score = ScoreHandler::instance) {
    score->OnEnterHall(gameMode, rematch, handshake_.isFirstMatchInLobby, true, bot);
  }
  if (!rematch) {
    // 2–3. The avatar scroll stops on the opponent.
    co_await Wait(0.5f);
    // Ends the loop in WaitingScreenAvatarScroll at its next check; the wait after it leaves time
    // for the opponent's avatar to be seen.
    handshake_.spawnRandom = false;
    co_await Wait(1.25f);
  }
  // 4.
  if (waitingParts_.waitingScreenWaitingAnimator)
    waitingParts_.waitingScreenWaitingAnimator->SetInteger("State", 1);
  if (waitingParts_.waitingScreenTopAnimator)
    waitingParts_.waitingScreenTopAnimator->SetInteger("State", 1);
  co_await Wait(0.15f);
  // 5. The pot: both stakes.
  if (!matchEnd_.betsGivenForMatch) {
    // The flag makes sure the pot is filled once for a match. A stake of 50 puts 100 in the prize:
    // this side's stake and the opponent's.
    matchEnd_.betsGivenForMatch = true;
    if (CollectionManager* collection = CollectionManager::instance)
      collection->ModifyAmount(words::kAmountPrize, 2 * matchEnd_.openBet,
                               collection->waitingScreenYourSource);
  }
  co_await Wait(1.5f);
  // 6.
  if (waitingParts_.waitingScreenWaitingAnimator)
    waitingParts_.waitingScreenWaitingAnimator->SetInteger("State", 2);
  // Either screen may be missing or have no animator. The 1 s wait below lets the closing
  // animations play before the nodes are switched off.
  for (Node* screen : {screens_.waitingScreen, screens_.tournamentScreen})
    if (Animator* animator = screen ? screen->GetComponent<Animator>() : nullptr)
      animator->SetInteger("State", 1);
  co_await Wait(1.0f);
  // 7.
  if (screens_.waitingScreen) screens_.waitingScreen->SetActive(false);
  if (screens_.tournamentScreen) screens_.tournamentScreen->SetActive(false);
  results_.ingameLeaveButtonShown = true;
  // Cleared before the check below, so a departure during the sequence is handled only once the
  // starting phase is over.
  handshake_.gameStartingPhase = false;
  if (matchEnd_.opponentLeft) HandleOpponentLeftMidGame();
}

// ---------------------------------------------------------------------------------------------
// The waiting screen's avatars.

Sequence GameManager::WaitingScreenAvatarScroll() {
  // Numbers the hide sequences, so that those running at the same time have different names:
  // DisableRandomScroll0, DisableRandomScroll1 and so on.
  int shown = 0;
  while (handshake_.spawnRandom) {
    Node* hidden = nullptr;
    if (waitingParts_.randomScrollingAvatars) {
      // Takes the first child that is switched off. Avatars are reused in this way, and if all of
      // them are still showing this step adds none.
      for (const auto& child : waitingParts_.randomScrollingAvatars->children()) {
        if (!child->activeSelf()) {
          hidden = child.get();
          break;
        }
      }
    }
    if (hidden) {
      if (Sprite* sprite = hidden->GetComponent<Sprite>();
          sprite && !waitingParts_.randomAvatars.empty())
        sprite->picture = waitingParts_.randomAvatars[static_cast<size_t>(
            random().Range(0, static_cast<int>(waitingParts_.randomAvatars.size())))];
      hidden->SetActive(true);
      StartSequence("DisableRandomScroll" + std::to_string(shown++), DisableRandomScroll(hidden));
    }
    // Waits on every pass, even when no avatar was free; without it the loop would not give
    // control back and spawnRandom could not change.
    co_await Wait(kAvatarScrollStep);
  }
  if (waitingParts_.finalScrollingAvatar) waitingParts_.finalScrollingAvatar->SetActive(true);
  // Read only after the loop, so information that arrived during the scroll decides the avatar it
  // stops on.
  std::string picture = AvatarPicture(handshake_.opponent.opponentAvatarIndex);
  SetPicture(waitingParts_.waitingScreenEnemyAvatar, picture);
  SetPicture(waitingParts_.waitingScreenOpponentConstantAvatar, picture);
}

// Holds a plain pointer across the wait, so the avatar node must still exist half a second later.
Sequence GameManager::DisableRandomScroll(Node* obj) {
  co_await Wait(0.5f);
  obj->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Names and pictures.

void GameManager::UpdatePlayerInformation(std::string_view player) {
  if (player == words::kYou) {
    std::string name = GetPlayerInfo(words::kYou, words::kInfoName).ToText();
    // The two in-game names are set off by the same distance in opposite directions, 80 here and
    // -80 for the opponent.
    if (waitingParts_.ingameYourName)
      waitingParts_.ingameYourName->node()->localPosition = {80.0f, 0.0f};
    SetName(waitingParts_.ingameYourName, name);
    SetName(waitingParts_.waitingScreenYourName, name);
    std::string picture = AvatarPicture(SelectedItem(words::kItemAvatar));
    SetPicture(waitingParts_.ingameYourAvatar, picture);
    SetPicture(waitingParts_.waitingScreenYourAvatar, picture);
  } else if (player == words::kOpponent) {
    std::string name = GetPlayerInfo(words::kOpponent, words::kInfoName).ToText();
    if (waitingParts_.ingameEnemyName)
      waitingParts_.ingameEnemyName->node()->localPosition = {-80.0f, 0.0f};
    SetName(waitingParts_.ingameEnemyName, name);
    SetName(waitingParts_.waitingScreenEnemyName, name);
    std::string picture = AvatarPicture(handshake_.opponent.opponentAvatarIndex);
    SetPicture(waitingParts_.ingameEnemyAvatar, picture);
    SetPicture(waitingParts_.waitingScreenEnemyAvatar, picture);
    // An opponent is known from here on, so the placeholder for an awaited friend goes away.
    if (waitingParts_.waitingScreenWaitingForFriendAvatar)
      waitingParts_.waitingScreenWaitingForFriendAvatar->SetActive(false);
    if (waitingParts_.waitingScreenOpponentTrophiesAmount)
      waitingParts_.waitingScreenOpponentTrophiesAmount->text =
          std::to_string(handshake_.opponent.opponentTrophyAmount);
    if (setup_.privateMode && waitingParts_.waitingScreenOpponentPrivateMatchAvatar) {
      waitingParts_.waitingScreenOpponentPrivateMatchAvatar->node()->SetActive(true);
      waitingParts_.waitingScreenOpponentPrivateMatchAvatar->picture = picture;
    }
  } else if (player == "Blank") {
    // "Blank" empties the four names and leaves the pictures as they are. Any other unknown word
    // changes nothing.
    for (Text* text : {waitingParts_.ingameYourName, waitingParts_.ingameEnemyName,
                       waitingParts_.waitingScreenYourName, waitingParts_.waitingScreenEnemyName})
      if (text) text->text.clear();
  }
}

// Clears only the stored data; names and pictures on screen stay until UpdatePlayerInformation
// runs again. The empty id also marks an opponent whose information has not arrived.
void GameManager::ResetOpponentInformation() {
  handshake_.opponent.opponentName.clear();
  handshake_.opponent.opponentId.clear();
  handshake_.opponent.opponentTrophyAmount = 0;
  handshake_.opponent.opponentTrophyMaxAmount = 0;
  handshake_.opponent.opponentAvatarIndex = 0;
}

void GameManager::PressPlayerSlotInLobby(std::string_view player) {
  // The access is opened by OnBothPlayersJoined in a private lobby and closed by HandleStartGame,
  // so presses during a match do nothing.
  if (!results_.opponentProfileAccessShown) return;
  // The profile screen is not part of the game yet: the press names whose profile it would open.
  if (player == words::kYou) {
    Log::Info("Profile of this player asked for");
  } else if (!handshake_.opponent.opponentId.empty()) {
    // Reached only once the opponent has an id, so a press before the information arrives is
    // ignored.
    Log::Info("Profile of the opponent " + handshake_.opponent.opponentId + " asked for" +
              (handshake_.opponentIsBot ? " (a bot)" : ""));
  }
}
