// The end of a match and its rewards: the stakes taken when a match starts, what the end of a
// match changes (result, statistics, win streak, history), the timed reward sequence on the
// waiting screen, the lobby that follows, the opponent leaving, leaving, and the fee refund when
// the connection drops.
#include <algorithm>
#include <cstdlib>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/BagsManager.h"
#include "economy/ChallengeManager.h"
#include "economy/CollectionManager.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "flow/MatchHistory.h"
#include "game/Leaderboards.h"
#include "game/Tournaments.h"
#include "game/UtilitiesManager.h"
#include "match/MatchSounds.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/net/RoomClient.h"
#include "platform/ports/Analytics.h"
#include "platform/ports/GameServices.h"
#include "protocol/RoomTypes.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
// Paid into the coins after the player's first private match, whether won or lost.
constexpr int kFirstPrivateMatchBonus = 500;
// Set as the custom disconnect cause before this code closes a connection on purpose.
// RefundBetOnDisconnect then pays nothing back.
constexpr std::string_view kGameEndCause = "GameEnd";
constexpr std::string_view kWipe = "Wipe";
constexpr std::string_view kRewardSequence = "OnGameEndOrder";
constexpr std::string_view kOpponentLeftLobbySequence = "OpponentLeftLobby";

int EntryFee(int hall) {
  DataManager* data = DataManager::instance;
  return data ? data->GetEntryFee(hall) : 0;
}

int SelectedMove(const Movement* figure) {
  return figure ? figure->Looks().selectedMove : 0;
}

void AddStat(std::string_view key, int amount) {
  if (DataManager* data = DataManager::instance) data->SetStats(key, amount, true);
}

int64_t Stat(std::string_view key) {
  DataManager* data = DataManager::instance;
  return data ? data->GetStat(nullptr, key) : 0;
}

}  // namespace

void GameManager::TakeBetsForMatch(std::string_view gameMode) {
  // The previous match's stake is cleared before the mode is looked at. A match in another mode
  // therefore has no stake, and Pot() gives 0 for it.
  matchEnd_.betsTakenForMatch = false;
  matchEnd_.betsGivenForMatch = false;
  matchEnd_.betsRewardedForMatch = false;
  matchEnd_.openBet = 0;
  matchEnd_.trophiesTakenPrematch = 0;
  if (gameMode != words::kModeNormal) return;
  CollectionManager* collection = CollectionManager::instance;
  matchEnd_.betsTakenForMatch = true;
  matchEnd_.openBet = EntryFee(setup_.currentHallIndex);
  // The deduction can fail, so its result decides whether there is a stake at all. A hall without
  // a fee skips the deduction; betsTakenForMatch stays true, but with openBet at 0 the pot is 0 as
  // well.
  if (matchEnd_.openBet > 0 && collection &&
      !collection->ModifyAmount(words::kAmountCurrency, -matchEnd_.openBet, nullptr)) {
    // A fee that could not be taken is no stake: nothing can be given back for it.
    Log::Warning("Entry fee " + std::to_string(matchEnd_.openBet) + " not taken: too few coins");
    matchEnd_.betsTakenForMatch = false;
    matchEnd_.openBet = 0;
  }
  AddStat(DataManager::statsTotalGamesKey, 1);
  // The streak must be read before the stored value is set to 0. With a streak of 4, memory keeps
  // 4 and storage gets 0; a win raises it to 5 and OnGameEnd writes that back, while an abandoned
  // match leaves the 0.
  matchEnd_.currentWinstreak = static_cast<int>(Stat(DataManager::statsCurrentWinStreakKey));
  // Stored as 0 until the match is decided, so an abandoned match ends the streak.
  if (DataManager* data = DataManager::instance)
    data->SetStats(DataManager::statsCurrentWinStreakKey, 0, false);
  // A private match costs coins but no trophies, so trophiesTakenPrematch stays 0 and the later
  // give-back changes nothing.
  if (setup_.privateMode) return;
  RankManager* ranks = RankManager::instance;
  // The loss is taken in advance, so a player who abandons the match has already paid it. The
  // absolute value makes the sign the rank manager uses irrelevant: a loss of 8 is stored as 8,
  // subtracted here and added back in OnGameEndOrder.
  matchEnd_.trophiesTakenPrematch =
      ranks ? std::abs(ranks->GetTrophyLossAmountForHall(setup_.currentHallIndex)) : 0;
  if (collection) {
    collection->trophy.permitted = false;
    collection->ModifyAmount(words::kAmountTrophy, -matchEnd_.trophiesTakenPrematch, nullptr);
  }
}

void GameManager::OnGameEnd(std::string_view winner, int yourScore, int opponentScore,
                            int scoreLimit, bool playingAgainstBot) {
  // Kept beyond this call because ShowRematchAndLeave reads the winner after the reward sequence,
  // and gameEnded passes the same record on.
  matchEnd_.lastGameEnd = {std::string(winner), yourScore, opponentScore, scoreLimit,
                           playingAgainstBot};
  Log::Info("Game ended, winner: " + std::string(winner) + " " + std::to_string(yourScore) + "-" +
            std::to_string(opponentScore));
  // Any winner other than words::kYou takes the losing path below.
  const bool won = winner == words::kYou;
  ScoreHandler* score = ScoreHandler::instance;
  CollectionManager* collection = CollectionManager::instance;
  const std::string gameMode = CurrentGameMode();

  // The match overlay and the lobby's controls go; the ball leaves the court.
  results_.lobbyItemChangingShown = false;
  results_.opponentProfileAccessShown = false;
  UpdateStatusTexts("--");
  results_.ingameLeaveButtonShown = false;
  if (screens_.leaveGameScreen) screens_.leaveGameScreen->SetActive(false);
  results_.rematchButtonShown = false;
  // From now on the ready bubbles use the wording for a repeated match, "Again?" and "Sure!".
  handshake_.isFirstMatchInLobby = false;
  // The lobby waits for both to press rematch again.
  ResetLobbyRequests();
  if (collection) {
    collection->pauseAllTextUpdates = false;
    collection->lastMatchWon = won;
  }
  if (score) score->DisableBall();
  if (World* w = world()) {
    w->input().multiTouchEnabled = false;
    w->app().targetFrameRate = menuFrameRate;
  }
  if (screens_.ballHolder) screens_.ballHolder->SetActive(false);

  UpdateGameHistory(winner);

  if (waitingParts_.waitingScreenOpponentConstantAvatar)
    waitingParts_.waitingScreenOpponentConstantAvatar->node()->SetActive(true);
  results_.resultsShown = true;
  results_.globeShown = false;
  results_.resultText = std::to_string(yourScore) + "-" + std::to_string(opponentScore);
  if (score) score->sounds.EnterExitHall(false);

  // The screens' own camera animator is preferred, then the one among the score handler's nodes.
  // With neither, the zoom is skipped.
  Animator* camera = screens_.cameraAnimator ? screens_.cameraAnimator
                                             : (score ? score->Nodes().cameraAnimator : nullptr);
  if (won) {
    matchEnd_.askForRateWhenReturingToMenu = true;
    if (score) score->Rally().lastWinner = true;
    results_.resultDescText = "You won!";
    results_.resultDescColor = results_.waitingScreenResultGreen;
    results_.yourAvatarWinnerShown = true;
    results_.opponentAvatarWinnerShown = false;
    if (score) score->sounds.PlayRequestedClip("win", 1.0f);
    if (camera) camera->Play("CameraZoomToYou");
    if (Movement* you = ScoreHandler::YourMovementScript()) you->Victory();
    // Adds to the value TakeBetsForMatch read, since the stored streak has been 0 since the start
    // of a normal match. It is written back further down.
    ++matchEnd_.currentWinstreak;
    AddStat(DataManager::HallWinsKey(setup_.currentHallIndex), 1);
    CompleteAchievement(kAchievementMatchWon);
    if (ports_.leaderboards) ports_.leaderboards->ResetLeaderboardCooldown();
    // A flawless win needs the full score as well as a zero on the other side. With a limit of 5,
    // a 5-0 counts, but a 2-0 that ended because the opponent left does not.
    if (yourScore >= scoreLimit && opponentScore == 0) {
      AddStat(DataManager::statsFlawlessGamesKey, 1);
      CompleteAchievement(kAchievementFlawlessWin);
    }
  } else {
    if (collection) collection->ConsumeBall();
    if (score) score->Rally().lastWinner = false;
    results_.resultDescText = "You lost";
    results_.resultDescColor = results_.waitingScreenResultRed;
    results_.yourAvatarWinnerShown = false;
    results_.opponentAvatarWinnerShown = true;
    if (score) score->sounds.PlayRequestedClip("lose", 0.4f);
    if (score) score->sounds.PlayRequestedClip("win", 0.25f);
    if (camera) camera->Play("CameraZoomToOpponent");
    if (Movement* opponent = ScoreHandler::OpponentMovementScript()) opponent->Victory();
    matchEnd_.currentWinstreak = 0;
  }
  results_.avatarLevelHoldersShown = true;

  // Only a normal match runs the reward sequence. A tournament match hands its result to the
  // tournament code, and neither a pot nor a bag is given here.
  if (gameMode == words::kModeNormal) {
    StartSequence(std::string(kRewardSequence), OnGameEndOrder(won));
  } else if (gameMode == words::kModeTournament) {
    if (ports_.tournaments)
      ports_.tournaments->OnTournamentMatchEnd(winner, yourScore, opponentScore);
  }

  // Pot() still gives the full amount here: the reward sequence marks the stake as rewarded but
  // leaves both values Pot() reads as they are. The same figure is passed after a loss too, so the
  // receiver has to look at the winner.
  ReportProgressOnGameEnd(won, true, Pot(), gameMode);

  if (DataManager* data = DataManager::instance) {
    // Replaces the 0 stored at the start of the match. The best streak is touched only when it is
    // beaten, so equalling it writes nothing.
    data->SetStats(DataManager::statsCurrentWinStreakKey, matchEnd_.currentWinstreak, false);
    if (data->GetStat(nullptr, DataManager::statsBestWinStreakKey) < matchEnd_.currentWinstreak)
      data->SetStats(DataManager::statsBestWinStreakKey, matchEnd_.currentWinstreak, false);
  }

  const int yourMove = SelectedMove(ScoreHandler::YourMovementScript());
  const int opponentMove = SelectedMove(ScoreHandler::OpponentMovementScript());
  AnalyticsEvent("SpecialMovesTracking", winner, yourMove);
  AnalyticsEvent("TotalGames", gameMode, 0);
  AnalyticsEvent("HallGames", "", setup_.currentHallIndex);
  if (playingAgainstBot) {
    // The wins are read after ReportProgressOnGameEnd, whose fallback has already counted this
    // match if it was won. There a sixth win reads as 6 and sends no low event.
    if (Stat(DataManager::statsWinsKey) <= 5) {
      AnalyticsEvent("BotGamesLow", "", 0);
      if (won) AnalyticsEvent("BotWinsLow", "", 0);
    }
    AnalyticsEvent("BotGames", "", 0);
    if (won) AnalyticsEvent("BotWins", "", 0);
  } else {
    AnalyticsEvent("PublicMatch", "", 0);
  }
  if (setup_.privateMode) {
    AnalyticsEvent("PrivateMatch", "", 0);
    AddStat(DataManager::statsTotalPrivateMatches, 1);
    // The count is raised before it is read, so the first private match sees 1 and gets the bonus.
    // Reading first would pay it one match late. Without the data manager the count reads 0 and no
    // bonus is paid.
    if (Stat(DataManager::statsTotalPrivateMatches) == 1 && collection)
      collection->ModifyAmount(words::kAmountCurrency, kFirstPrivateMatchBonus, nullptr);
  }

  // This match in the player's history, and mirrored in the opponent's (the lobby's profile).
  const std::string yourName = GetPlayerInfo(words::kYou, words::kInfoName).ToText();
  const std::string opponentName = GetPlayerInfo(words::kOpponent, words::kInfoName).ToText();
  const int yourAvatar = GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32();
  const int opponentAvatar = GetPlayerInfo(words::kOpponent, words::kInfoAvatarIndex).ReadInt32();
  AddMatchToMatchHistory(false, yourName, opponentName, yourAvatar, opponentAvatar, winner,
                         yourScore, opponentScore, yourMove, opponentMove, setup_.currentHallIndex);
  // The mirrored record swaps names, avatars, scores and moves, and turns the winner round,
  // because "you" now means the opponent. A 5-3 win for this player is stored there as a 3-5 loss.
  AddMatchToMatchHistory(true, opponentName, yourName, opponentAvatar, yourAvatar,
                         won ? words::kOpponent : words::kYou, opponentScore, yourScore,
                         opponentMove, yourMove, setup_.currentHallIndex);
  // Emitted last, so that listeners find the statistics and the match history already updated.
  gameEnded.Emit(matchEnd_.lastGameEnd);
}

// The coins, bag and trophies are all settled before the first wait, and what follows mainly shows
// them. A sequence stopped halfway has therefore already paid. The managers are fetched again
// after a wait because they may have gone in the meantime.
Sequence GameManager::OnGameEndOrder(bool won) {
  CollectionManager* collection = CollectionManager::instance;
  BagsManager* bags = BagsManager::instance;
  Node* topAnimation = waitingParts_.waitingScreenTopAnimator
                           ? waitingParts_.waitingScreenTopAnimator->node()
                           : nullptr;
  if (topAnimation) topAnimation->SetActive(false);
  if (collection) {
    // Both are switched off before the amounts change and come back on in step with the display:
    // the coins after 1.5 + 1.0 = 2.5 seconds, the trophies after another 1.66 + 0.34, at 4.5
    // seconds.
    collection->currency.permitted = false;
    collection->trophy.permitted = false;
  }
  const int tier = bags ? bags->GetBagTierForHall(setup_.currentHallIndex) : 0;
  matchEnd_.bagSlotsFull = false;
  // betsRewardedForMatch keeps a second run for the same match from paying the pot or handing out
  // a bag again.
  if (won && !matchEnd_.betsRewardedForMatch) {
    // Only a match that took the stake pays the pot (both stakes).
    const int pot = Pot();
    // The pot includes the player's own stake: with a fee of 100 the winner receives 200 and is
    // 100 ahead. A match without a stake has a pot of 0 and adds no coins, though the bag is still
    // given.
    if (collection && pot > 0) collection->ModifyAmount(words::kAmountCurrency, pot, nullptr);
    // The weekly winnings count each opponent once a week.
    if (!handshake_.opponent.opponentId.empty()) {
      if (Leaderboards* boards = ports_.leaderboards) {
        // The question must come before the opponent is added to the history below. The other way
        // round, this very match would count as an earlier meeting and its winnings would be lost.
        if (!boards->HasPlayedAgainstUserThisWeek(handshake_.opponent.opponentId))
          boards->AddWinnings(pot);
        boards->AddUserToWinningsHistory(handshake_.opponent.opponentId);
      }
    }
    // A bag that finds no free slot is remembered, and the offer for full slots appears at the end
    // of the sequence.
    if (bags && !bags->ObtainBag(tier)) matchEnd_.bagSlotsFull = true;
  }
  if (collection) {
    // The trophies taken in advance go back first, so the rank manager works from the amount
    // before the match. With 300 trophies and 8 taken, the balance goes from 292 to 300 before the
    // real change is worked out.
    collection->ModifyAmount(words::kAmountTrophy, matchEnd_.trophiesTakenPrematch, nullptr);
    collection->ForceUpdateAmount(words::kAmountTrophy);
  }
  RankManager* ranks = RankManager::instance;
  matchEnd_.trophyChange =
      ranks ? ranks->HandleRankAfterGame(setup_.currentHallIndex, won, setup_.privateMode) : 0;
  // Set after a loss as well: from here on the stake is settled, and a dropped connection can no
  // longer refund it.
  matchEnd_.betsRewardedForMatch = true;
  co_await Wait(1.5f);

  // A public match needs no connection once it is over. The cause is set before Disconnect, so it
  // is already in place when the disconnect is handled. A private room stays open for the rematch.
  if (!setup_.privateMode && matchmaking_.roomClient && matchmaking_.roomClient->IsConnected()) {
    matchEnd_.customDisconnectCause = std::string(kGameEndCause);
    matchmaking_.roomClient->Disconnect();
  }
  if (screens_.waitingScreen) screens_.waitingScreen->SetActive(true);
  if (waitingParts_.waitingScreenWaitingAnimator)
    waitingParts_.waitingScreenWaitingAnimator->SetInteger("State", won ? 3 : 4);
  HandleTopBar(0, 0, 1, 0);
  co_await Wait(1.0f);

  // The pot flows into the coins.
  if ((collection = CollectionManager::instance)) {
    collection->currency.permitted = true;
    // The amount is 0 because the pot was already paid before the first wait; this call adds no
    // coins.
    collection->ModifyAmount(words::kAmountPrize, 0, nullptr);
  }
  co_await Wait(1.66f);

  if (topAnimation) topAnimation->SetActive(true);
  co_await Wait(0.34f);

  if ((collection = CollectionManager::instance)) collection->trophy.permitted = true;
  // Without a trophy change the sequence skips this step and its 1.75 seconds. A gain needs its
  // plus sign added, as in "+12", while a loss such as "-8" already brings its minus.
  if (!setup_.privateMode && matchEnd_.trophyChange != 0) {
    results_.addTrophyShown = true;
    results_.addTrophyAmount = (matchEnd_.trophyChange > 0 ? "+" : "") +
                               std::to_string(matchEnd_.trophyChange) +
                               UtilitiesManager::GetSymbolToText(words::kAmountTrophy);
    results_.addTrophyColor =
        matchEnd_.trophyChange >= 0 ? results_.addTrophyColorGreen : results_.addTrophyColorRed;
    co_await Wait(0.2f);
    if (matchEnd_.trophyChange > 0) {
      if (ScoreHandler* court = ScoreHandler::instance)
        court->sounds.PlayRequestedClip("trophyWin", 0.5f);
    } else {
      if (ScoreHandler* court = ScoreHandler::instance)
        court->sounds.PlayRequestedClip("trophyLoss", 0.25f);
    }
    co_await Wait(1.55f);
  }

  results_.addTrophyShown = false;
  bags = BagsManager::instance;
  // This can be set only after a win, so it is tested first: the offer then replaces the display
  // of a bag that was not obtained.
  if (matchEnd_.bagSlotsFull) {
    if (bags) bags->BagSlotsFullOffer(tier);
  } else if (won) {
    if (bags) bags->EndGameAddBagVisuals(tier);
    co_await Wait(1.5f);
    if ((bags = BagsManager::instance)) bags->HideEndGameBagVisuals();
    ShowRematchAndLeave();
  } else {
    ShowRematchAndLeave();
  }
}

void GameManager::ShowRematchAndLeave() {
  results_.opponentProfileAccessShown = true;
  const RoomState* room = matchmaking_.roomClient ? matchmaking_.roomClient->room() : nullptr;
  // A rematch needs the friend still in the private room, so the room must be full. A room that is
  // gone or half empty hides the button.
  results_.rematchButtonShown =
      room && setup_.privateMode && room->playerCount() == maxPlayerPerRoom;
  if (!setup_.privateMode) {
    // After a win the store may show an interstitial between matches.
    if (matchEnd_.lastGameEnd.winner == words::kYou && StoreManager::instance)
      StoreManager::instance->ShowMidroll();
  } else if (IsMasterClient()) {
    results_.hallChangeArrowsShown = true;
  }
  results_.continueButtonShown = !setup_.privateMode;
  results_.lobbyItemChangingShown = setup_.privateMode;
  results_.rematchText = "Rematch";
  // A friend who pressed rematch before this side's results ended stays marked.
  results_.rematchButtonYourRequest = lobby_.youRequestedRematch;
  results_.rematchButtonOpponentRequest = lobby_.opponentRequestedRematch;
  results_.leaveButtonShown = true;
}

void GameManager::UpdateGameHistory(std::string_view action) {
  // A wipe empties the list and both counts, a winner adds one match, and any other action merely
  // redraws. The list has the newest match first, and the counts cover all of it, not just the
  // part the dots show.
  if (action == kWipe) {
    matchEnd_.gameHistory.clear();
    matchEnd_.gameHistoryYourWinCount = 0;
    matchEnd_.gameHistoryOpponentWintCount = 0;
  } else if (action == words::kYou || action == words::kOpponent) {
    matchEnd_.gameHistory.insert(matchEnd_.gameHistory.begin(), std::string(action));
    ++(action == words::kYou ? matchEnd_.gameHistoryYourWinCount
                             : matchEnd_.gameHistoryOpponentWintCount);
  }
  results_.gameHistoryYourScores.clear();
  results_.gameHistoryOpponentScores.clear();
  for (MatchResultsView::Dot& dot : results_.gameHistoryDots) dot.shown = false;
  // The list can grow longer than the row of dots, so only its newest part is drawn.
  const int shown =
      std::min(static_cast<int>(matchEnd_.gameHistory.size()), MatchResultsView::kDots);
  for (int i = 0; i < shown; ++i) {
    // The row fills from its end: entry 0, the newest match, takes the last dot, and older ones
    // lie before it. With two matches only the last two dots are shown, the final one in the
    // larger size.
    MatchResultsView::Dot& dot = results_.gameHistoryDots[MatchResultsView::kDots - 1 - i];
    dot.shown = true;
    dot.size = i == 0 ? MatchResultsView::kNewestDotSize : MatchResultsView::kDotSize;
    dot.color = matchEnd_.gameHistory[static_cast<size_t>(i)] == words::kYou
                    ? results_.gameHistoryBlueColor
                    : results_.gameHistoryRedColor;
  }
  results_.gameHistoryShown = matchEnd_.gameHistory.size() >= 2;
  // Once there are enough matches to fill the row, the totals appear as numbers as well, because
  // later matches push the oldest ones out of the dots.
  if (matchEnd_.gameHistory.size() >= static_cast<size_t>(MatchResultsView::kDots)) {
    results_.gameHistoryYourScores = std::to_string(matchEnd_.gameHistoryYourWinCount);
    results_.gameHistoryOpponentScores = std::to_string(matchEnd_.gameHistoryOpponentWintCount);
  }
}

void GameManager::OnPlayerLeftRoom(const RoomPlayer& /*other*/) {
  // Set before anything else, since from now on LobbyFor refuses further lobby calls. What follows
  // depends on the moment: a running match is decided, and a private lobby closes.
  matchEnd_.opponentLeft = true;
  ScoreHandler* score = ScoreHandler::instance;
  if (score && score->IsGameOn()) {
    results_.opponentLeftShown = true;
    // The pre-match sequence decides the match itself when it ends.
    if (handshake_.gameStartingPhase) return;
    HandleOpponentLeftMidGame();
    return;
  }
  results_.rematchButtonShown = false;
  // The friend's departure answers a rematch this player was waiting for, so it appears as a
  // refusal in the friend's bubble.
  if (results_.rematchButtonYourRequest) {
    results_.messageFromOpponentShown = true;
    results_.messageFromOpponentText = "No thanks!";
  }
  if (setup_.privateMode)
    StartSequence(std::string(kOpponentLeftLobbySequence), CloseLobbyAfterFriendLeft());
}

Sequence GameManager::CloseLobbyAfterFriendLeft() {
  // The notice stays for two seconds, the bubbles for one, and then the lobby closes. LeaveGame
  // stops this sequence by its name, so a player who leaves by hand during that time is not sent
  // to the menu a second time.
  results_.opponentLeftShown = true;
  co_await Wait(1.0f);
  results_.messageFromYouShown = false;
  results_.messageFromOpponentShown = false;
  co_await Wait(1.0f);
  LeaveGame();
}

void GameManager::HandleOpponentLeftMidGame() {
  // The side that stays wins whatever the score, even if it was behind.
  if (ScoreHandler* score = ScoreHandler::instance) score->Win(words::kYou);
}

void GameManager::LeaveGame() {
  StopSequence(kOpponentLeftLobbySequence);
  // Leaving a match against the bot without a connection ends it here, so it cannot go on
  // unseen and pay out.
  if (ScoreHandler* score = ScoreHandler::instance; score && score->IsGameOn())
    score->ForceEndGame();
  if (matchmaking_.roomClient && matchmaking_.roomClient->IsConnected())
    matchmaking_.roomClient->Disconnect();
  if (screens_.waitingScreen) screens_.waitingScreen->SetActive(false);
  ReturnToMenu(false);
  if (screens_.leaveGameScreen) screens_.leaveGameScreen->SetActive(false);
  // The list of results belongs to one opponent, so the next one starts with an empty row and
  // counts at 0.
  UpdateGameHistory(kWipe);
}

void GameManager::ContinueFromLobby() {
  // No disconnect is needed here: the continue button belongs to public matches, whose connection
  // OnGameEndOrder has already closed if it was still up.
  if (screens_.waitingScreen) screens_.waitingScreen->SetActive(false);
  ReturnToMenu(false);
  UpdateGameHistory(kWipe);
}

void GameManager::LeaveTournamentRoom() {
  handshake_.bothPlayersJoined = false;
  if (matchmaking_.roomClient && matchmaking_.roomClient->IsConnected()) {
    // The tournament screen goes on from here: the closed connection is no disconnect.
    matchEnd_.customDisconnectCause = std::string(kGameEndCause);
    matchmaking_.roomClient->Disconnect();
  }
}

void GameManager::RefundBetOnDisconnect(DisconnectCause cause) {
  // A connection closed on purpose after a match is no failure, so nothing is refunded. This
  // return and the next one leave openBet untouched.
  if (matchEnd_.customDisconnectCause == kGameEndCause) return;
  if (cause == DisconnectCause::ServerTimeout || cause == DisconnectCause::ClientDisconnect) return;
  if (matchEnd_.openBet <= 0) return;
  ScoreHandler* score = ScoreHandler::instance;
  const int you = score ? score->Rally().yourScore : 0;
  const int opponent = score ? score->Rally().opponentScore : 0;
  // The stake comes back at 0-0 or with a lead, so 2-1 qualifies, while 1-2 and an even 2-2 do
  // not. Without a score handler both scores read 0, which counts as a match that has not begun.
  const bool notBehind = (you == 0 && opponent == 0) || you > opponent;
  CollectionManager* collection = CollectionManager::instance;
  // Only this player's own stake returns, not the pot, and only if it was really taken and has not
  // been settled yet.
  if (notBehind && matchEnd_.betsTakenForMatch && !matchEnd_.betsRewardedForMatch && collection)
    collection->ModifyAmount(words::kAmountCurrency, matchEnd_.openBet, nullptr);
  // Cleared even when no refund was due, so a second disconnect cannot pay again. Pot() becomes 0
  // too, which keeps a refunded stake from also being won.
  matchEnd_.openBet = 0;
}

void GameManager::CompleteAchievement(std::string_view id) {
  // Reported only while the platform's player is signed in; the answer is not awaited.
  if (ports_.gameServices && ports_.gameServices->signedIn())
    ports_.gameServices->ReportAchievement(std::string(id), 100.0);
}

void GameManager::AnalyticsEvent(std::string_view eventType, std::string_view additionalInfo,
                                 int additionalNum) {
  if (ports_.analytics) ports_.analytics->AnalyticsEvent(eventType, additionalInfo, additionalNum);
}

void GameManager::ReportProgressOnGameEnd(bool won, bool gameCompleted, int coinsWon,
                                          std::string_view gameMode) {
  // With the challenge manager present, the whole report is left to it. The return keeps the
  // fallback below from writing the win statistics on top.
  if (ChallengeManager* challenges = ChallengeManager::instance) {
    challenges->ReportProgressOnGameEnd(won ? words::kYou : words::kOpponent, gameCompleted,
                                        coinsWon, gameMode);
    return;
  }
  // Without the challenges the won-match statistics are still written.
  DataManager* data = DataManager::instance;
  // The fallback counts only won normal matches; losses and other modes add nothing to the wins or
  // the winnings.
  if (!data || !won || gameMode != words::kModeNormal) return;
  data->SetStats(DataManager::statsWinsKey, 1, true);
  data->SetStats(DataManager::statsTotalWinningsKey, coinsWon, true);
}

void GameManager::AddMatchToMatchHistory(bool bot, std::string_view yourName,
                                         std::string_view opponentName, int yourAvatar,
                                         int opponentAvatar, std::string_view winner, int yourScore,
                                         int opponentScore, int yourMove, int opponentMove,
                                         int hall) {
  DataMap record =
      MatchHistory::MakeMatchRecord(yourName, opponentName, yourAvatar, opponentAvatar, winner,
                                    yourScore, opponentScore, yourMove, opponentMove, hall);
  // The flag chooses where the record goes: the opponent's mirrored history lives in the handshake
  // data on this device, the player's own in the cloud.
  if (bot) {
    MatchHistory::AppendMatchRecord(handshake_.botFakeMatchHistory, std::move(record));
    return;
  }
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  DataValue stored = cloud->Read(DataManager::matchHistoryKey);
  // A value that is missing or is not a list becomes an empty history, so the first match starts a
  // new one. The whole list is then written back with the new record in it.
  DataList history = stored.AsList() ? *stored.AsList() : DataList{};
  MatchHistory::AppendMatchRecord(history, std::move(record));
  cloud->Write(DataManager::matchHistoryKey, DataValue(std::move(history)));
}

int GameManager::Pot() const {
  // Both players pay the same fee, so the pot is twice the stake: a fee of 250 makes 500. It is 0
  // when no stake was taken or after RefundBetOnDisconnect has cleared it.
  return matchEnd_.betsTakenForMatch ? 2 * matchEnd_.openBet : 0;
}
