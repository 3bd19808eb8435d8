// The match controller's flow: hall entry, the frame loop, serve placement, idle and silence
// timers, points, the end of the match and app focus.
#include "match/ScoreHandler.h"

#include <cmath>
#include <cstdio>

#include "common/Log.h"
#include "common/Mathf.h"
#include "common/Words.h"
#include "game/AnimationCurve.h"
#include "game/CurveLibrary.h"
#include "game/GameVersion.h"
#include "game/PlayerRecord.h"
#include "game/TimeText.h"
#include "match/BallScript.h"
#include "match/MinigameCourt.h"
#include "match/Movement.h"
#include "match/RallySync.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/settings/DeviceSettings.h"

ScoreHandler* ScoreHandler::instance = nullptr;

namespace {
constexpr float kIdleServeLimit = 5.0f;
constexpr float kForfeitPanelAfter = 10.0f;
constexpr float kForfeitCountdown = 90.0f;
constexpr float kServingArrowY = 504.83f;

const char* BoolText(bool v) {
  return v ? "True" : "False";
}
}  // namespace

void ScoreHandler::Awake() {
  view_.playingoundXbasedOnScreenWidth = world()->camera().HalfWidth(world()->screen());
  path_.contactPoints.reserve(8);
  CurveLibrary& curves = CurveLibrary::Shared();
  curves_.hitCurve = &curves.Get("hitCurve", 0.0f);
  curves_.bounceCurve = &curves.Get("bounceCurve", 0.0f);
  curves_.serveBounceCurve = &curves.Get("serveBounceCurve", 0.0f);
  curves_.laserCurve = &curves.Get("laserCurve", 1.0f);
  curves_.eagleCurve = &curves.Get("eagleCurve", 1.0f);
  curves_.rocketCurve = &curves.Get("rocketCurve", 1.0f);
  curves_.noobBotCurve = &curves.Get("noobBotCurve", 0.5f);
  curves_.botMissCurve = &curves.Get("botMissCurve", 0.5f);
  path_.currentCurve = curves_.hitCurve;
}

void ScoreHandler::OnEnable() {
  view_.cameraWantedPos = {};
}

void ScoreHandler::Start() {
  if (nodes_.ballHolder) flight_.lastDrawnPosition = DrawnBallPosition();
}

void ScoreHandler::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::string_view ScoreHandler::LocalRole() const {
  return setup_.master ? words::kMaster : words::kGuest;
}

std::string_view ScoreHandler::OpponentRole() const {
  return setup_.master ? words::kGuest : words::kMaster;
}

Vec2 ScoreHandler::CarrierPosition() const {
  return nodes_.ballHolder->localPosition;
}

Vec2 ScoreHandler::DrawnBallPosition() const {
  // The carrier sits at the court's root and the bend node right under it, neither turned nor
  // scaled, so the drawn point is the sum of the two offsets.
  return nodes_.ballHolder->localPosition + nodes_.curveSimulatedTransform->localPosition +
         nodes_.graphicsSimulatedTransform->localPosition;
}

bool ScoreHandler::IsBallShown() const {
  return nodes_.ballHolder->activeSelf();
}

// ---------------------------------------------------------------------------------------------
// The frame.

void ScoreHandler::Update() {
  float dt = deltaTime();
  MoveCameraAndTable(dt);
  if (rally_.gameOn && setup_.playingOnline) RunMatchTimers(dt);
  EaseSpecialBar(dt);
  if (rally_.gameOn && !rally_.ballInHand) {
    CheckMisses(dt);
    if (rally_.gameOn && !rally_.ballInHand) AdvanceBall(dt);
  }
  UpdateSpinAndEffects(dt);
}

void ScoreHandler::RunMatchTimers(float dt) {
  bool shown = IsBallShown();
  if (rally_.ballInHand && shown) {
    if (rally_.yourTurn)
      timers_.yourAfk += dt;
    else
      timers_.enemyAfk += dt;
  }
  if (timers_.yourAfk >= kIdleServeLimit) {
    // The local player held the serve too long: the point goes to the opponent.
    timers_.yourAfk = 0;
    DisableBall();
    ScoreForRole(OpponentRole());
  }
  if (timers_.enemyAfk >= kIdleServeLimit) {
    timers_.enemyAfk = 0;
    // A person's device judges its own idle serve; only the bot's is judged here.
    if (setup_.playingAgainstBot) Score(LocalRole());
  }
  if (!rally_.yourTurn) {
    timers_.enemyForfeit += dt;
    if (timers_.enemyForfeit >= kForfeitPanelAfter) {
      ShowForfeitPanel(true);
      int seconds = static_cast<int>(kForfeitCountdown - timers_.enemyForfeit);
      if (seconds != timers_.shownForfeitSeconds && nodes_.forfeitTimerText) {
        timers_.shownForfeitSeconds = seconds;
        nodes_.forfeitTimerText->text =
            timetext::FloatIntoTime(kForfeitCountdown - timers_.enemyForfeit, true);
      }
    }
  }
}

void ScoreHandler::ShowLagMarkers(int which) {
  Movement* opponent = nodes_.opponentMovementScript;
  if (!opponent) return;
  if (opponent->Nodes().playerLaggingHolder)
    opponent->Nodes().playerLaggingHolder->SetActive(which == 1);
  if (opponent->Nodes().playerLaggingHolder2)
    opponent->Nodes().playerLaggingHolder2->SetActive(which == 2);
}

void ScoreHandler::CheckMisses(float dt) {
  Vec2 c = CarrierPosition();
  if (BallTravelsAway()) {
    if (c.y > 13.5f || (c.y > 0 && std::fabs(c.x) >= 6.95f)) {
      timers_.lagTimer += dt;
      if (timers_.lagTimer > 0.53f)
        ShowLagMarkers(2);
      else if (timers_.lagTimer > 0.23f)
        ShowLagMarkers(1);
      // The bot has missed once its reaction allowance has run out.
      if (setup_.playingAgainstBot && timers_.lagTimer >= timers_.fakeLagTimer &&
          !rally_.botHitDelayed)
        Score(LocalRole());
    }
    return;
  }
  if (c.y < -13.5f || (c.y < 0 && std::fabs(c.x) > 8.0f)) {
    if (setup_.currentGameMode == words::kModeNormal) {
      ScoreForRole(OpponentRole());
    } else if (setup_.currentGameMode == words::kModeRobots) {
      ports_.EndMinigame("Lost", rally_.robotsScore);
    }
  }
}

void ScoreHandler::ScoreForRole(std::string_view role) {
  if (setup_.playingAgainstBot) {
    Score(role);
    return;
  }
  // The remote call "Score" goes to all devices, this one included, which runs it at once; with
  // no room to send it through the point is scored here alone.
  if (!RallySync::Score(role)) Score(role);
}

// ---------------------------------------------------------------------------------------------
// Hall entry.

void ScoreHandler::OnEnterHall(std::string_view gameMode, bool rematch, bool firstMatch,
                               bool online, bool bot) {
  // 1. Who plays, the view and the pots.
  setup_.playingAgainstBot = bot;
  view_.playingoundXbasedOnScreenWidth = world()->camera().HalfWidth(world()->screen());
  setup_.opponentHasEnteredHall = false;
  if (nodes_.winnersPot) nodes_.winnersPot->SetActive(gameMode == words::kModeNormal);
  if (nodes_.tournamentPot) nodes_.tournamentPot->SetActive(gameMode == words::kModeTournament);
  StopSequence("PrizesFlashingLoop");
  int hall = ports_.CurrentHall();
  if (nodes_.yourMovementScript)
    nodes_.yourMovementScript->Looks().currentRangeRingColor = ports_.HallRangeRingColor(hall);

  // 2. The hall's frame rate, sound, camera and rules.
  world()->input().multiTouchEnabled = true;
  world()->app().targetFrameRate = 60;
  sounds.EnterExitHall(true);
  if (nodes_.cameraAnimator) nodes_.cameraAnimator->Play("CameraEnterHall");
  setup_.gameModeRules = GameModeRules::ForMode(gameMode);
  setup_.currentGameMode = std::string(gameMode);
  setup_.playingOnline = online;

  // 3. A fresh match.
  rally_.gameOn = true;
  rally_.ballStruckThisMatch = false;
  timers_.yourAfk = timers_.enemyAfk = timers_.enemyForfeit = 0;
  ShowForfeitPanel(false);
  rally_.yourScore = rally_.opponentScore = 0;
  rally_.scoreLimit = 5;
  setup_.hallSpeedDecreaser = 0.9f;
  rally_.robotsScore = 0;
  if (gameMode == words::kModeTournament) rally_.scoreLimit = ports_.TournamentScoreLimit();
  path_.ballSpeed = 0;
  rally_.ballInHand = true;
  bar_.specialBars = 0;
  bar_.specialBarsVisual = 0;
  UpdateSpecial();
  peer_ = {};  // the other device's bar empties at its own hall entry
  ClearBallEffects();
  SetScoreTexts();
  if (nodes_.yourMovementScript) nodes_.yourMovementScript->node()->SetActive(true);
  view_.cameraWantedPos = {};

  // 4–5. Who serves first and how long until the first serve.
  bool youServe = true;
  float wait = 0.0f;
  if (gameMode == words::kModeNormal || gameMode == words::kModeTournament) {
    if (gameMode == words::kModeNormal) {
      setup_.hallSpeedDecreaser =
          0.9f + 0.05f * static_cast<float>(ports_.HallBallSpeedClass(hall));
      char line[48];
      std::snprintf(line, sizeof line, "HSD: %g", static_cast<double>(setup_.hallSpeedDecreaser));
      Log::Info(line);
    }
    setup_.master = ports_.IsMasterClient();
    if (firstMatch || !rematch)
      youServe = setup_.master;
    else
      youServe = !rally_.lastWinner;  // the loser of the previous match serves
    Log::Info(std::string("Enter hall, online: ") + BoolText(online) + " and b: " + BoolText(bot));
    wait = rematch ? 2.5f : 3.5f;
    if (!online || bot) {
      // A player who has never won anything always serves first.
      bool winner = ports_.PlayerStat(PlayerRecord::kWinnings) != 0;
      youServe = !winner ? true : random().Range(0, 2) == 0;
    }
  } else {
    setup_.master = true;
    youServe = true;
    bool hideOpponent = true;
    if (gameMode == words::kModeTargets) {
      // The targets are laid out by the minigame's own set-up.
      wait = 1.0f;
    } else if (gameMode == words::kModeBagHunt || gameMode == words::kModeRobots) {
      wait = 1.0f;
    }
    if (hideOpponent && nodes_.opponentMovementScript)
      nodes_.opponentMovementScript->node()->SetActive(false);
  }
  rally_.servingTurn = std::string(youServe ? words::kYou : words::kOpponent);
  rally_.yourTurn = youServe;

  // The minigames' worlds for the mode (the targets laid out, the robot at home).
  if (nodes_.minigames) nodes_.minigames->EnterHall(gameMode);

  // 6. The ball on the serve spot, the special bar.
  PutBallOnServeSpot();
  if (gameMode != words::kModeTutorial && nodes_.specialBarUI)
    nodes_.specialBarUI->SetActive(setup_.gameModeRules.allowSpecialShot);

  // 7. Presence of the other device.
  if (gameMode != words::kModeNormal || bot) {
    setup_.opponentHasEnteredHall = true;
  } else {
    // The other device learns that this one is here ("EnteredHall", while in a room).
    RallySync::EnteredHall();
  }
  if (!youServe) setup_.opponentHasEnteredHall = true;  // only the server waits

  // 8. The first serve, once the other device is there (the tutorial serves on its own).
  if (gameMode != words::kModeTutorial) StartSequence("EnterHall", EnterHallSequence(wait, true));

  // 9. Both figures back to their hall-entry state.
  if (nodes_.yourMovementScript) nodes_.yourMovementScript->ResetCharacter(false);
  if (nodes_.opponentMovementScript) nodes_.opponentMovementScript->ResetCharacter(bot);
}

Sequence ScoreHandler::EnterHallSequence(float wait, bool /*waitForOpponent*/) {
  co_await Until([this] { return setup_.opponentHasEnteredHall; });
  ResetBall(wait);
}

void ScoreHandler::EnteredHall() {
  StartSequence("OpponentEntered", OpponentEnteredSequence());
}

Sequence ScoreHandler::OpponentEnteredSequence() {
  co_await EndOfFrame();
  co_await EndOfFrame();
  setup_.opponentHasEnteredHall = true;
}

void ScoreHandler::PutBallOnServeSpot() {
  nodes_.ballHolder->localPosition = rally_.servingTurn == words::kYou ? Vec2{0, -7} : Vec2{0, 7};
}

void ScoreHandler::ResetCurveAndGraphicsNodes() {
  nodes_.curveSimulatedTransform->localPosition = {};
  nodes_.graphicsSimulatedTransform->localPosition = {};
}

// ---------------------------------------------------------------------------------------------
// Serve placement.

void ScoreHandler::ResetBall(float wait) {
  rally_.forcingBallReset = false;
  // The placement shows the ball after its waits (wait + 0.33 s + 1 s), or at once.
  peer_.serveShownAt = time() + (wait < 0 ? 0.0 : static_cast<double>(wait) + 1.33);
  StartSequence("ResetBall", ResetBallSequence(wait));
}

void ScoreHandler::CancelBallResetAndForceToPlay() {
  if (rally_.ballResetDone) return;
  StopSequence("ResetBall");
  rally_.forcingBallReset = true;
  StartSequence("ResetBall", ResetBallSequence(0.0f));  // runs to its end at once
  rally_.forcingBallReset = false;
}

Sequence ScoreHandler::ResetBallSequence(float wait) {
  bool instant = wait < 0;
  bool forced = rally_.forcingBallReset;
  bool localServe = rally_.servingTurn == words::kYou;
  // 1. Clear the court for the serve.
  if (localServe) ShowIngameGuide();
  if (nodes_.yourMovementScript) nodes_.yourMovementScript->ChangeRangeRingColor();
  flight_.ballCurrentScale = flight_.ballWantedScale = 1.0f;
  ShowForfeitPanel(false);
  timers_.enemyForfeit = timers_.enemyAfk = timers_.yourAfk = 0;
  rally_.ballResetDone = false;
  float damping = rally_.firstReset ? 0.0f : 0.3f;
  if (nodes_.quickMessageSymbol) nodes_.quickMessageSymbol->SetActive(true);
  if (nodes_.servingIndicator) nodes_.servingIndicator->SetActive(false);
  if (nodes_.outOfViewArrow) nodes_.outOfViewArrow->SetActive(false);
  nodes_.ballHolder->SetActive(false);
  ResetCurveAndGraphicsNodes();
  path_.ballDirection = {};
  nodes_.ballGraphicsHolder->localScale = {1, 1};

  if (!forced) {
    // 2–4. The pause, the ready sound and the match-point call.
    if (!instant) {
      co_await Wait(wait);
      co_await Wait(0.33f);
    }
    if (setup_.currentGameMode != words::kModeTutorial)
      sounds.PlayRequestedClip("serveReady", 0.5f - damping);
    bool nearLimit =
        rally_.yourScore >= rally_.scoreLimit - 1 || rally_.opponentScore >= rally_.scoreLimit - 1;
    if (nearLimit && rally_.yourScore != rally_.opponentScore) {
      ShowAnnouncement("Match point", Color::White());
      sounds.PlayRequestedClip("matchPoint", 0.4f);
    }
    if (!instant) co_await Wait(1.0f);
  }

  // 5. The ball appears in the server's hand.
  effects_.ballIsSpecial = effects_.ballIsCursed = effects_.ballIsFrozen = effects_.ballIsGlue =
      effects_.ballIsShrinking = effects_.ballIsStunning = false;
  nodes_.ballHolder->SetActive(true);
  if (nodes_.ballScript) {
    if (nodes_.ballScript->ballRangeRing)
      nodes_.ballScript->ballRangeRing->SetActive(!setup_.playingOnline);
    if (nodes_.ballScript->ballAnimator) nodes_.ballScript->ballAnimator->Play("Idle");
    if (nodes_.ballScript->effectsHolder) nodes_.ballScript->effectsHolder->localScale = {1, 1};
    if (nodes_.ballScript->eagleEffect) nodes_.ballScript->eagleEffect->SetActive(false);
  }
  if (!forced) {
    if (nodes_.servingIndicator) nodes_.servingIndicator->SetActive(true);
    if (nodes_.ballScript && nodes_.ballScript->ballAnimator)
      nodes_.ballScript->ballAnimator->Play(setup_.currentGameMode == words::kModeTutorial
                                                ? "BallServeBounceTutorial"
                                                : "BallServeBounce");
  }
  // 6. Lights, indicator, the spawn sound; the figures learn that a serve is placed.
  if (nodes_.hallLights) nodes_.hallLights->SetInteger("State", localServe ? 1 : 2);
  if (nodes_.servingIndicatorArrow)
    nodes_.servingIndicatorArrow->localPosition.y = localServe ? -kServingArrowY : kServingArrowY;
  for (Node* hint : nodes_.servingIndicatorHints) hint->SetActive(localServe);
  sounds.PlayRequestedClip("serveSpawn", 0.5f - damping);
  rally_.ballResetDone = true;
  if (nodes_.yourMovementScript) nodes_.yourMovementScript->OnServingStarts();
  if (nodes_.opponentMovementScript) nodes_.opponentMovementScript->OnServingStarts();
}

void ScoreHandler::ShowIngameGuide() {
  std::string guide;
  DeviceSettings* settings = world()->settings();
  if (IsSpecialReady() && settings && settings->GetInt("guide1") != 1) {
    guide = "Swipe and hold to activate special";
    settings->SetInt("guide1", 1);
  }
  if (rally_.missesAmount > 2) {
    guide = "Get closer to the ball to reach it";
    rally_.missesAmount = 0;
  }
  if (!guide.empty() && nodes_.guideText) {
    nodes_.guideText->text = guide;
    if (nodes_.guideAnimator) nodes_.guideAnimator->SetInteger("State", 1);
  }
}

void ScoreHandler::ShowForfeitPanel(bool show) {
  if (!show) timers_.shownForfeitSeconds = -1;
  if (!nodes_.forfeitPanel || nodes_.forfeitPanel->activeSelf() == show) return;
  nodes_.forfeitPanel->SetActive(show);
  if (show && nodes_.forfeitTitleText)
    nodes_.forfeitTitleText->text = "Trying to reach the opponent..";
}

void ScoreHandler::ShowAnnouncement(const std::string& text, Color color) {
  if (!nodes_.announcementText) return;
  nodes_.announcementText->text = text;
  nodes_.announcementText->color = color;
  if (nodes_.announcementAnimator) nodes_.announcementAnimator->SetTrigger("Show");
}

// ---------------------------------------------------------------------------------------------
// Points and the end.

void ScoreHandler::Score(std::string_view player) {
  // 1. Who scored.
  ClearBallEffects();
  bool localScored =
      (player == words::kMaster && setup_.master) || (player != words::kMaster && !setup_.master);
  if (localScored)
    ++rally_.yourScore;
  else
    ++rally_.opponentScore;

  // 2. The point's text and sound.
  if (!GameVersion::IsFilming()) {
    const char* how = rally_.ballInHand ? " missed the serve" : " missed the ball";
    if (localScored) {
      sounds.PlayRequestedClip("scored", 0.5f);
      std::string name = ports_.OpponentName();
      if (nodes_.pointText) {
        nodes_.pointText->text = name + how;
        nodes_.pointText->color = kFailReasonYourColor;
      }
    } else {
      sounds.PlayRequestedClip("conceded", 0.5f);
      if (nodes_.pointText) {
        nodes_.pointText->text = std::string("You") + how;
        nodes_.pointText->color = kFailReasonOpponentColor;
      }
    }
    if (nodes_.pointTextAnimator) nodes_.pointTextAnimator->SetTrigger("Show");
  }

  // 3. The opponent's figure hears of it.
  if (nodes_.opponentMovementScript)
    nodes_.opponentMovementScript->OnScored(localScored ? words::kYou : words::kOpponent,
                                            effects_.ballIsSpecial);

  // 4. The serve alternates; the ball goes back into the server's hand.
  rally_.servingTurn =
      std::string(rally_.servingTurn == words::kYou ? words::kOpponent : words::kYou);
  rally_.yourTurn = rally_.servingTurn == words::kYou;
  PutBallOnServeSpot();
  ResetCurveAndGraphicsNodes();
  if (nodes_.ballScript && nodes_.ballScript->trail) nodes_.ballScript->trail->Clear();
  path_.ballSpeed = 0;
  rally_.ballInHand = true;
  SetScoreTexts();
  if (Animator* a = localScored ? nodes_.yourScoreAnimator : nodes_.opponentScoreAnimator)
    a->SetTrigger("Score");

  // 5. Next serve, or the end: five points with a lead of two.
  bool bothBelow = rally_.yourScore < rally_.scoreLimit && rally_.opponentScore < rally_.scoreLimit;
  if (bothBelow || std::abs(rally_.yourScore - rally_.opponentScore) < 2)
    ResetBall(1.0f);
  else
    Win(rally_.yourScore > rally_.opponentScore ? words::kYou : words::kOpponent);

  // 6. Special-move states end with the point.
  for (Movement* m : {nodes_.yourMovementScript, nodes_.opponentMovementScript}) {
    if (!m) continue;
    m->ClearFreeze(false);
    m->ClearShrink(false);
    m->ClearStun(false);
    m->ClearTitan(true);  // a point ends the titan silently
  }
  ShowLagMarkers(0);
  DespawnGlueSplats();
}

void ScoreHandler::SetScoreTexts() {
  if (nodes_.yourScoreText) nodes_.yourScoreText->text = std::to_string(rally_.yourScore);
  if (nodes_.opponentScoreText)
    nodes_.opponentScoreText->text = std::to_string(rally_.opponentScore);
}

int ScoreHandler::RequestScore(std::string_view player) const {
  if (player == words::kYou) return rally_.yourScore;
  if (player == words::kOpponent) return rally_.opponentScore;
  return 0;
}

void ScoreHandler::Win(std::string_view winner) {
  if (!rally_.gameOn) return;
  rally_.gameOn = false;
  rally_.lastWinner = winner == words::kYou;
  ports_.OnGameEnd(winner, rally_.yourScore, rally_.opponentScore, rally_.scoreLimit,
                   setup_.playingAgainstBot);
  DisableBall();
}

void ScoreHandler::LeaveGame() {
  Win(words::kOpponent);
}

void ScoreHandler::ForceEndGame() {
  rally_.gameOn = false;
  DisableBall();
}

void ScoreHandler::DisableBall() {
  // The wait for the first serve is part of the placement: it stops too, so no ball comes back
  // onto a court whose match has ended.
  StopSequence("EnterHall");
  StopSequence("ResetBall");
  nodes_.ballHolder->localPosition = {};
  nodes_.ballHolder->SetActive(false);
  if (nodes_.servingIndicator) nodes_.servingIndicator->SetActive(false);
  ClearBallEffects();
}

void ScoreHandler::ClearBallEffects() {
  if (nodes_.ballScript) nodes_.ballScript->HandleEffects(-1);
}

void ScoreHandler::OnMinigameEnd() {
  if (nodes_.minigames) nodes_.minigames->OnMinigameEnd();
  rally_.gameOn = false;
  nodes_.ballHolder->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Feedback, app focus, the special bar.

void ScoreHandler::HandleMissFeedback(std::string_view type) {
  if (type == "TooEarly") {
    Vec2 c = CarrierPosition();
    if (c.y < 0 && !rally_.hasHitMainContact && rally_.yourTurn && !rally_.ballIsServe) {
      sounds.PlayRequestedClip("tooEarly", 0.5f);
      ShowHitText("too early", kHitFeedbackLevel2Color, 7.0f, "HitFeedbackWorld1");
    }
  } else if (type == "Miss") {
    ++rally_.missesAmount;
  }
}

void ScoreHandler::ShowHitText(const std::string& text, Color color, float size,
                               std::string_view anim) {
  if (!nodes_.hitFeedback || !nodes_.hitFeedbackText) return;
  nodes_.hitFeedback->localPosition = CarrierPosition() + Vec2{0, 1.5f};
  nodes_.hitFeedbackText->text = text;
  nodes_.hitFeedbackText->color = color;
  nodes_.hitFeedbackText->size = size;
  if (nodes_.hitFeedbackAnimator) nodes_.hitFeedbackAnimator->Play(anim);
}

void ScoreHandler::HandleLeaveApp() {
  if (!rally_.gameOn || !setup_.playingOnline || !nodes_.resumeScreen) return;
  StopSequence("ResumeScreen");
  nodes_.resumeScreen->SetActive(true);
}

void ScoreHandler::HandleReturnApp() {
  if (!nodes_.resumeScreen) return;
  if (nodes_.resumeScreen->activeSelf() && setup_.playingOnline) {
    StartSequence("ResumeScreen", ResumeScreenSequence());
  } else {
    nodes_.resumeScreen->SetActive(false);
  }
}

Sequence ScoreHandler::ResumeScreenSequence() {
  co_await Wait(2.0f);
  nodes_.resumeScreen->SetActive(false);
}

// The special bar's operations are in ScoreHandlerSpecial.cpp.

// ---------------------------------------------------------------------------------------------
// The court's dressing.

void ScoreHandler::SetYourSelectedMove(int moveIndex) {
  if (nodes_.yourMovementScript) nodes_.yourMovementScript->Looks().selectedMove = moveIndex;
  UpdateSpecial();
}

void ScoreHandler::SetYourRangeRingColor(Color color) {
  if (nodes_.yourMovementScript) nodes_.yourMovementScript->Looks().currentRangeRingColor = color;
}

void ScoreHandler::ClearGlue() {
  if (!nodes_.glueHolder) return;
  for (const auto& glue : nodes_.glueHolder->children()) glue->SetActive(false);
}
