// The hit operation every shot goes through, and the feedback of a hit.
#include <cmath>

#include "common/Words.h"
#include "game/GameVersion.h"
#include "match/BallScript.h"
#include "match/EffectFlash.h"
#include "match/Movement.h"
#include "match/RallySync.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

void ScoreHandler::HandleBallHit(Vec2 ballPosition, Vec2 mainContact, Vec2 curve, float speed,
                                 int specialMove, int powerLevel, std::string_view sender) {
  bool tutorial = setup_.currentGameMode == words::kModeTutorial;
  // 1. The tutorial follows the hits.
  if (tutorial) {
    if (sender == words::kYou) ports_.TutorialHit();
    if (sender == words::kRobot) ports_.TutorialBotHit();
  }
  // 2.
  flight_.shotAirTime = 0.0f;
  if (nodes_.outOfViewArrowAnimator) nodes_.outOfViewArrowAnimator->SetInteger("State", 0);
  if (nodes_.guideAnimator) nodes_.guideAnimator->SetInteger("State", 0);

  // 3. A hit from the other device arrives in its own coordinates: mirror it.
  bool fromOtherSide = !rally_.yourTurn;
  bool mirrored = fromOtherSide && setup_.playingOnline && sender != words::kBot;
  if (mirrored) ballPosition.y = -ballPosition.y;
  nodes_.ghostBallHolder->localPosition = ballPosition;
  if (nodes_.ballScript && nodes_.ballScript->ballAnimator)
    nodes_.ballScript->ballAnimator->Play("Squeeze");
  Vec2 p = CarrierPosition();
  Vec2 g = DrawnBallPosition();

  // 4. The opponent is there after all.
  if (fromOtherSide) {
    timers_.enemyForfeit = 0.0f;
    CancelBallResetAndForceToPlay();
    ShowForfeitPanel(false);
  }

  // 5. The bot's reaction allowance for this ball.
  if (nodes_.ballScript && nodes_.ballScript->ballRangeRing)
    nodes_.ballScript->ballRangeRing->SetActive(false);
  timers_.lagTimer = 0.0f;
  timers_.fakeLagTimer =
      random().Chance(0.1f) ? random().Range(0.3f, 0.7f) : random().Range(0.2f, 0.4f);
  if (nodes_.opponentMovementScript && nodes_.opponentMovementScript->Nodes().playerLaggingHolder)
    nodes_.opponentMovementScript->Nodes().playerLaggingHolder->SetActive(false);

  // 6. A serve.
  if (rally_.ballInHand) {
    if (nodes_.quickMessageSymbol) nodes_.quickMessageSymbol->SetActive(false);
    if (nodes_.servingIndicator) nodes_.servingIndicator->SetActive(false);
    rally_.serveBounced = false;
    rally_.ballIsServe = setup_.gameModeRules.allowServes;
    if (nodes_.hallLights) nodes_.hallLights->SetInteger("State", 0);
    rally_.onlineCurrentRoundHitCount = 0;
    if (nodes_.ballScript) {
      if (nodes_.ballScript->ballAnimator) nodes_.ballScript->ballAnimator->Play("Idle");
      if (nodes_.ballScript->effectsHolder) nodes_.ballScript->effectsHolder->localScale = {1, 1};
    }
  } else {
    rally_.ballIsServe = false;
  }

  // 7. Long rallies speed up.
  if (rally_.onlineCurrentRoundHitCount == 20 && !GameVersion::IsFilming()) {
    sounds.PlayRequestedClip("hurryUp", 0.5f);
    ShowAnnouncement("Hurry up!", Color::White());
  }
  if (setup_.playingOnline) ++rally_.onlineCurrentRoundHitCount;

  // 8.
  rally_.ballInHand = false;
  rally_.ballStruckThisMatch = true;
  rally_.hasHitMainContact = false;

  // 9. The hitter's side.
  if (fromOtherSide) {
    if (setup_.playingOnline && nodes_.opponentMovementScript)
      nodes_.opponentMovementScript->EnemyHitAnimations(p);
    ShowLagMarkers(0);
  } else {
    rally_.missesAmount = 0;
    if (speed > 0 && setup_.gameModeRules.allowSpecialShot) AddSpecialBar();
    if (setup_.currentGameMode == words::kModeRobots) ++rally_.robotsScore;
  }

  // 10.
  HandleHitFeedback(false, powerLevel, speed, speed < 0, sender);

  // 11. The hitter shakes off its states; what the last shot left on the ball strikes it now.
  Movement* hitter = rally_.yourTurn ? nodes_.yourMovementScript : nodes_.opponentMovementScript;
  StrikeHitterWithBallEffects(hitter, ballPosition);

  // 12.
  rally_.yourTurn = !rally_.yourTurn;

  // 13. The other device's landing and bend points, mirrored.
  if (mirrored) {
    mainContact.y = -mainContact.y;
    curve.y = -curve.y;
  }

  // 14. The flight.
  Launch(mainContact, curve, speed);

  // 15. Special or plain launch.
  if (speed < 0) {
    SpecialLaunch(specialMove, g, hitter);
  } else {
    ClearBallEffects();
    if (nodes_.ballScript) {
      if (nodes_.ballScript->launchFlash) nodes_.ballScript->launchFlash->localPosition = g;
      if (nodes_.ballScript->launchFlashSprite)
        nodes_.ballScript->launchFlashSprite->picture = "launchFlash";
      EffectFlash::Play(nodes_.ballScript->launchFlashAnimator, "Launch");
    }
    effects_.ballIsSpecial = false;
  }

  // 16. This device's hit goes to the other device, from the ball's drawn launch point.
  if (!rally_.yourTurn && setup_.playingOnline && !setup_.playingAgainstBot) {
    RallySync::ShareHits(path_.currentLaunchPoint, mainContact, curve, speed, specialMove,
                         powerLevel);
  }

  // 17. Where a bot or robot will meet the ball.
  if (!rally_.yourTurn) {
    int reach = tutorial ? 5 : random().Range(6, 8);
    path_.nextBotHitPosition =
        mainContact + path_.ballDirection.Normalized() * static_cast<float>(reach);
  }

  // 18. The ring's colour follows the turn; the figures hear of the hit.
  if (nodes_.yourMovementScript) nodes_.yourMovementScript->ChangeRangeRingColor();
  for (Movement* m : {nodes_.yourMovementScript, nodes_.opponentMovementScript})
    if (m) m->OnHit(speed < 0, specialMove, sender);
  // A titan spends one of its shots on every hit, the activating special included.
  if (hitter) hitter->TitanShotUsed();
}

void ScoreHandler::HandleHitFeedback(bool /*specialReady*/, int powerLevel, float /*speed*/,
                                     bool special, std::string_view sender) {
  static constexpr const char* kPowerWords[] = {"weak", "good", "great", "super", "insane"};
  std::string text;
  Color color = Color::White();
  float size = 7.0f;
  float power = static_cast<float>(powerLevel);
  bool you = sender == words::kYou;
  // 1. A special by the local player names its power.
  if (special && you) {
    if (rally_.ballIsServe)
      text = "serve";
    else if (powerLevel >= 0 && powerLevel <= 4)
      text = kPowerWords[powerLevel];
    if (nodes_.specialBarFill)
      if (Sprite* fill = nodes_.specialBarFill->GetComponent<Sprite>()) color = fill->color;
    sounds.PlayRequestedClip("saved", 0.15f * power);
    size = power + 7.0f;
  }
  // 2. The racket and the hitter's grunt.
  if (you || sender == words::kOpponent) {
    float v = you ? 1.0f : 0.5f;
    sounds.PlayRequestedClip("racket2", 0.7f * v);
    sounds.PlayRequestedClip("racket3", 0.1f * power * v);
    Movement* hitter = you ? nodes_.yourMovementScript : nodes_.opponentMovementScript;
    sounds.HitGrunt(
        hitter ? std::string_view(hitter->Looks().skinGender) : std::string_view("Male"),
        (0.03f * power + 0.1f) * v);
  }
  // 3. A ball dug out from far outside.
  if (you) {
    Vec2 c = CarrierPosition();
    if (c.y < -12.0f || (c.y < 0 && std::fabs(c.x) > 7.0f)) {
      text = "saved";
      color = kHitFeedbackLevel2Color;
      sounds.PlayRequestedClip("saved", 0.35f);
      size = 9.0f;
    }
  }
  // 4.
  if (!text.empty()) {
    std::string_view anim = powerLevel >= 5  ? "HitFeedbackWorld03"
                            : powerLevel < 3 ? "HitFeedbackWorld1"
                                             : "HitFeedbackWorld02";
    ShowHitText(text, color, size, anim);
  }
}
