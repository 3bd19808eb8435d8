// The ball's flight between two hits: launch, the per-frame advance, bounces, the drawn height
// and shadows, spin and effect orientation, the out-of-view arrow, the table's jolt and the
// camera.
#include <cmath>

#include "common/Court.h"
#include "common/Mathf.h"
#include "common/Words.h"
#include "game/AnimationCurve.h"
#include "match/BallScript.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace {
// Distances at or below this count as zero, so the ratios in Launch, AdvanceBall and
// UpdateDrawnHeight never divide by a vanishing length.
constexpr float kTiny = 0.00001f;
const Color kSpinColor = Color::FromBytes(33, 41, 70);

// The bend is tested on the marker's x, which survives the mirror between devices.
bool HasNoCurve(Vec2 curvePoint) {
  // The exact comparison works because the marker is passed on unchanged, not computed. A real
  // bend point with exactly this x would be flown as a straight shot.
  return curvePoint.x == court::kNoCurve.x;
}

// Counter-clockwise from +x, between -180 and 180; callers add the offset their sprite needs.
float AngleDegrees(Vec2 v) {
  return std::atan2(v.y, v.x) * mathf::kRad2Deg;
}
}  // namespace

Vec2 ScoreHandler::RotateEntry(Vec2 v, float degrees) {
  float r = degrees * mathf::kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// Goes by position alone and doesn't know whether the hall has a table, so ReachContact tests
// hasTable as well.
std::string_view ScoreHandler::GetSurfaceWithPos(Vec2 pos) {
  return court::IsOverTable(pos) ? std::string_view("Table") : std::string_view("Ground");
}

bool ScoreHandler::IsBallInPlayingBounds() const {
  Vec2 c = CarrierPosition();
  return std::fabs(c.x) < 7.5f && std::fabs(c.y) < 13.0f;
}

// ---------------------------------------------------------------------------------------------
// Launch.

void ScoreHandler::Launch(Vec2 mainContact, Vec2 curve, float speed) {
  // 1. The flight starts where the ball is drawn.
  if (nodes_.ballScript && nodes_.ballScript->trail) nodes_.ballScript->trail->Clear();
  // Read before the offsets below are zeroed. The carrier takes over the drawn position and the
  // bend restarts from nothing, so the ball doesn't jump when it is hit in mid-curve.
  Vec2 launch = DrawnBallPosition();
  nodes_.ballHolder->localPosition = launch;
  nodes_.curveSimulatedTransform->localPosition = {};
  nodes_.graphicsSimulatedTransform->localPosition = {};
  path_.currentLaunchPoint = launch;
  // The ghost isn't moved to the launch point: its distance from the drawn ball is the gap the
  // catch-up has to close.
  Vec2 ghost = nodes_.ghostBallHolder->localPosition;

  // 2. Directions to the main contact.
  path_.mainContacti = mainContact;
  path_.ballDirection = mainContact - launch;
  flight_.ballGhostDirection = mainContact - ghost;

  // 3. Contacts: a serve bounces on its own half first, then the main contact and the bounces
  // beyond it, ending with a far point the ball never reaches.
  path_.contactPoints.clear();
  // On a serve the curve argument doubles as the bounce point on the server's half, so the main
  // contact becomes the second entry instead of the first.
  if (rally_.ballIsServe) path_.contactPoints.push_back(curve);
  // A quadratic curve arrives along the line from its bend point to its end, so the bounces beyond
  // the landing carry on in the direction the ball was seen to come in.
  Vec2 u =
      HasNoCurve(curve) ? (mainContact - launch).Normalized() : (mainContact - curve).Normalized();
  if (u.SqrMagnitude() == 0.0f) {
    // A shot that starts on its own landing point has no direction of its own: it carries on
    // toward the receiver's back line, so the point can still be decided.
    u = {0.0f, BallTravelsAway() ? 1.0f : -1.0f};
  }
  // Entry 0 is the main contact itself. The next ones lie 8.075, 13.3, 15.675 and 19 units beyond
  // it, and the factor 30 puts the last at 712.5.
  for (int i = 0; i <= 5; ++i) {
    float f = i < 5 ? 1.0f : 30.0f;
    float fi = static_cast<float>(i);
    path_.contactPoints.push_back(mainContact +
                                  u * (f * 9.5f * fi * std::max(1.0f - 0.15f * fi, 0.5f)));
  }

  // 4. The first leg.
  path_.currentCurvePoint = curve;
  flight_.ballSpeedDecreaser = 1.0f;
  path_.currentCurve = curves_.hitCurve;
  path_.contactPointIndex = 0;
  path_.currentContactPoint = path_.contactPoints.front();
  // Length of the current leg, which on a serve ends at the first bounce. UpdateDrawnHeight
  // measures its progress against it, and ReachContact renews it at each bounce.
  flight_.originalDistanceToContact = Vec2::Distance(launch, path_.currentContactPoint);
  flight_.ghostOriginalDistanceToContact = Vec2::Distance(ghost, path_.currentContactPoint);
  // A ghost already at its contact gives no pace to match: no catch-up.
  flight_.ballLagFixerSpeed =
      flight_.ghostOriginalDistanceToContact > kTiny
          ? (flight_.originalDistanceToContact / flight_.ghostOriginalDistanceToContact - 1.0f) *
                2.0f
          : 0.0f;

  // 5. Speed and the racket sound.
  path_.ballSpeed = 10.0f * std::fabs(speed);
  sounds.PlayRequestedClip("racket1", 0.8f);

  // 6. Distances to the main contact.
  flight_.originalDistanceToMainContact = Vec2::Distance(launch, mainContact);
  // The two distances to the main contact keep their launch values through the bounces, unlike the
  // leg length above. The bend's progress and the fading of the catch-up are measured against
  // them.
  flight_.ghostOriginalDistanceToMainContact = Vec2::Distance(ghost, mainContact);

  // 7. A ball struck far behind the table bounces higher; one struck near it flies lower.
  flight_.additionalBounceIntensitivity =
      std::min(0.03f * std::max(std::fabs(launch.y) - 7.5f, 0.0f), 0.2f);
  // A launch 2 units from the court's centre gives 0.4, raised to 0.5; 4 units give 0.8; from 5 on
  // the height is unchanged. The extra bounce above starts past |y| 7.5: at 10 it is 0.075, and it
  // reaches its cap of 0.2 a little beyond 14.
  flight_.hitCurveYmodifier = mathf::Clamp(launch.Magnitude() / 5.0f, 0.5f, 1.0f);

  // 8.
  flight_.shotAirTime = 0.0f;
  flight_.carrierPace = 0.0f;
  // Clearing this turns the catch-up back on and keeps the far-side hold in AdvanceBall from
  // stopping the new shot before it lands.
  rally_.hasHitMainContact = false;
  flight_.outOfViewArrowPlaced = false;
}

// ---------------------------------------------------------------------------------------------
// The per-frame advance.

void ScoreHandler::AdvanceBall(float dt) {
  // Drag: the factor falls from 1 to its floor of 0.7 in about 5.5 seconds of flight.
  flight_.ballSpeedDecreaser = std::max(flight_.ballSpeedDecreaser - 0.055f * dt, 0.7f);
  Vec2 carrier = CarrierPosition();
  Vec2 ghost = nodes_.ghostBallHolder->localPosition;
  float r = Vec2::Distance(path_.mainContacti, carrier);
  // Straight-line progress to the landing point: 3 units left of 12 gives 0.75. It is taken before
  // this frame's move and drives both the bend and the decoys.
  flight_.progressToContactGlobal = flight_.originalDistanceToMainContact > kTiny
                                        ? 1.0f - r / flight_.originalDistanceToMainContact
                                        : 1.0f;
  flight_.shotAirTime += dt;
  // Kept for the whole frame. ReachContact sets the no-curve marker further down, so the offset of
  // a bent shot is dropped in the frame after its landing.
  bool bends = !HasNoCurve(path_.currentCurvePoint);

  // Speed factors: the special's profile, the rally, the tutorial.
  float e = 1.0f;
  // The speed profiles run on air time and apply while the shot bends. After the main contact, or
  // on a straight shot, the factor stays 1.
  if (bends) {
    if (effects_.currentSpeedEffect == "Laser")
      e = curves_.laserCurve->Evaluate(std::min(flight_.shotAirTime / 0.45f, 1.0f));
    else if (effects_.currentSpeedEffect == "Eagle")
      e = curves_.eagleCurve->Evaluate(std::min(flight_.shotAirTime / 0.4f, 1.0f));
    else if (effects_.currentSpeedEffect == "Rocket")
      e = curves_.rocketCurve->Evaluate(std::min(flight_.shotAirTime / 0.4f, 1.0f));
  }
  int n = rally_.onlineCurrentRoundHitCount;
  // Long rallies speed up: 10 hits give 1.05, 20 give 1.1. From there each hit adds 0.01 with no
  // upper limit, so 30 hits give 1.2.
  float rally = std::min(1.0f + 0.005f * static_cast<float>(n), 1.1f);
  if (n >= 20) rally += 0.01f * static_cast<float>(n - 20);
  float tutorial = 1.0f;
  // Until the robot is broken, the ball slows on the learner's half: at y -3 it flies at 0.6 of
  // its pace, and the pace falls toward 0 as y nears -7.5.
  if (setup_.currentGameMode == words::kModeTutorial && rally_.yourTurn &&
      !ports_.Tutorial().RobotBroken() && carrier.y < 0)
    tutorial = 1.0f + carrier.y / 7.5f;
  // Court units covered this frame, before the catch-up. The ghost moves by exactly this much, and
  // ReachContact takes it as the strength of the bounce.
  float step = dt * tutorial * rally * path_.ballSpeed * flight_.ballSpeedDecreaser *
               setup_.hallSpeedDecreaser * 0.65f * e;

  // Catch-up against the ghost until the main contact.
  float catchUp = 1.0f;
  if (!rally_.hasHitMainContact) {
    float g =
        flight_.ghostOriginalDistanceToMainContact > kTiny
            ? Vec2::Distance(path_.mainContacti, ghost) / flight_.ghostOriginalDistanceToMainContact
            : 0.0f;
    // With the carrier 12 units from the landing and the ghost 10, the fixer is (1.2 - 1) * 2 =
    // 0.4. As g falls from 1 to 0 the boost averages 0.2, so the carrier covers its 12 units while
    // the ghost covers 10 and both land together. A carrier that is nearer than the ghost gets a
    // negative fixer and is slowed instead.
    catchUp = 1.0f + flight_.ballLagFixerSpeed * g;
  }

  // Against a person, a ball that has left the view on the far side waits for the other
  // device's return.
  float hw = view_.playingoundXbasedOnScreenWidth;
  bool held = setup_.playingOnline && !setup_.playingAgainstBot && BallTravelsAway() &&
              rally_.hasHitMainContact && (std::fabs(carrier.x) > hw + 0.5f || carrier.y > 14.0f);
  // A held ball keeps carrier and ghost where they are, but the rest of the frame still runs, so
  // height, arrow and trail stay up to date.
  if (!held) {
    // A frame of zero length would divide by zero, so the last pace is kept.
    if (dt > 0.0f) flight_.carrierPace = step * catchUp / dt;
    carrier += path_.ballDirection.Normalized() * (step * catchUp);
    // The ghost moves without the catch-up and keeps its launch heading: ReachContact turns the
    // carrier but not the ghost.
    ghost += flight_.ballGhostDirection.Normalized() * step;
    nodes_.ballHolder->localPosition = carrier;
    nodes_.ghostBallHolder->localPosition = ghost;
  }

  // The bend.
  if (!bends) {
    nodes_.curveSimulatedTransform->localPosition = {};
  } else {
    // The carrier flies straight to the landing point; the bend is an offset on top of it.
    // Contacts are therefore tested on the straight path, not on the drawn one.
    Vec2 l = path_.currentLaunchPoint, k = path_.currentCurvePoint, m = path_.mainContacti;
    float t = flight_.progressToContactGlobal;
    Vec2 drawn;
    if (effects_.currentCurveEffect == "Snake") {
      Vec2 lm = m - l;
      Vec2 unitLm = lm.Magnitude() > kTiny ? lm.Normalized() : Vec2{};
      Vec2 normal{unitLm.y, -unitLm.x};
      // The swings narrow as the ball closes in: from 6.5 units out they have full size (8 and
      // 17), at 4 units the factor is 0.75 (6 and 12.75), and at the landing 0.35.
      float kk = std::min(r / 10.0f + 0.35f, 1.0f);
      float bt = 8.0f * kk, bs = 17.0f * kk;
      // A bend point to the left of the launch swaps the sides of the two swings.
      if ((k - l).Normalized().x < 0) {
        bt = -bt;
        bs = -bs;
      }
      // The swings are inner control points, so the path still starts at the launch and ends
      // exactly on the main contact, however wide it weaves.
      drawn = PentaCurve(l, k + normal * bt, k - normal * bs, k, m, t);
    } else {
      drawn = QuadraticCurve(l, k, m, t);
    }
    // Subtracts the carrier after its move, so carrier plus offset gives exactly the point on the
    // curve.
    nodes_.curveSimulatedTransform->localPosition = drawn - carrier;
  }

  // Contact.
  bool reached = BallTravelsAway() ? carrier.y > path_.currentContactPoint.y
                                   : carrier.y < path_.currentContactPoint.y;
  // Reaching is judged on y, in the direction of travel. The distance test catches a ball lying
  // exactly on its contact, such as a shot launched from its own landing point. One contact is
  // handled per frame.
  if (reached || (carrier - path_.currentContactPoint).SqrMagnitude() < 1e-10f) ReachContact(step);

  // Runs after the contact, so on a bounce the height is already read from the new leg.
  UpdateDrawnHeight(dt);
  UpdateOutOfView();
  if (nodes_.ballScript && nodes_.ballScript->trail)
    nodes_.ballScript->trail->Record(DrawnBallPosition(), time());
}

// Handles one bounce: closes the bend if this is the landing, shows the mark and the table's
// reaction, then picks the height curve and target of the next leg. The step serves as the force
// of the impact.
void ScoreHandler::ReachContact(float step) {
  Vec2 contact = path_.currentContactPoint;
  // False for a serve's bounce on its own half and for the bounces after the landing.
  bool isMain = (contact - path_.mainContacti).SqrMagnitude() < 1e-10f;
  Node* mark = nodes_.ballScript ? nodes_.ballScript->bounceMark : nullptr;
  Vec2 markPos;
  // 1. The main contact ends the bend and the catch-up.
  if (isMain) {
    // From the next frame this also ends the special's speed profile, which applies to bending
    // shots.
    path_.currentCurvePoint = court::kNoCurve;
    if (nodes_.ballScript) {
      if (nodes_.ballScript->decoy1) nodes_.ballScript->decoy1->SetActive(false);
      if (nodes_.ballScript->decoy2) nodes_.ballScript->decoy2->SetActive(false);
      nodes_.ballScript->OnTableHit();
    }
    rally_.hasHitMainContact = true;
    flight_.ballLagFixerSpeed = 1.0f;
    if (setup_.currentGameMode == words::kModeTutorial && BallTravelsAway() && contact.y > 0)
      ports_.Tutorial().OnTableHit();
    markPos = contact;
  } else {
    // Other bounces are marked under the ball as it is drawn, including the bend offset, because a
    // serve is still on its curve at its first bounce.
    markPos = nodes_.ballHolder->localPosition + nodes_.curveSimulatedTransform->localPosition;
  }
  // 2. Only the first leg is raised or lowered.
  flight_.additionalBounceIntensitivity = 0.0f;
  flight_.hitCurveYmodifier = 1.0f;
  // 3–4. The mark, the table's answer.
  Vec2 graphics = DrawnBallPosition();
  if (mark) {
    mark->localPosition = markPos;
    mark->localRotation = AngleDegrees(graphics - markPos) + 45.0f;
  }
  std::string_view surface = GetSurfaceWithPos(contact);
  if (surface == "Table" && setup_.gameModeRules.hasTable) {
    if (nodes_.ballScript && nodes_.ballScript->bounceMarkAnimator)
      nodes_.ballScript->bounceMarkAnimator->Play("HitAnim");
    if (nodes_.tableAnimator)
      nodes_.tableAnimator->Play(step > 0.5f   ? "TableShake3"
                                 : step > 0.3f ? "TableShake02"
                                               : "TableShake01");
    // The centre line itself, y 0, counts as the opponent's half.
    if (Animator* flash = contact.y >= 0 ? nodes_.tableFlashOpponent : nodes_.tableFlashYou)
      flash->SetTrigger("Flash");
    TableShake(graphics - markPos, step);
    // The tutorial moves on when the ball touches the table.
    if (setup_.currentGameMode == words::kModeTutorial) ports_.Tutorial().OnTableHit();
  } else if (setup_.currentGameMode == words::kModeTargets && surface == "Ground") {
    if (nodes_.ballScript && nodes_.ballScript->bounceMarkAnimator)
      nodes_.ballScript->bounceMarkAnimator->Play("HitGroundAnim");
  }
  // 5. The bounce's sound.
  sounds.BallSurfaceSounds(GetSurfaceWithPos(markPos), setup_.playingOnline, markPos);
  // 6. The next leg's height curve.
  bool serveOwnBounce = rally_.ballIsServe && !rally_.serveBounced;
  // Setting serveBounced here and clearing ballIsServe below makes this branch run once per serve;
  // the main contact then takes the ordinary bounce curve.
  if (serveOwnBounce) {
    path_.currentCurve = curves_.serveBounceCurve;
    rally_.serveBounced = true;
  } else {
    path_.currentCurve = curves_.bounceCurve;
  }
  // 7. The next contact.
  path_.contactPointIndex =
      std::min(path_.contactPointIndex + 1, static_cast<int>(path_.contactPoints.size()) - 1);
  // The index stops at the last entry, so the far point is reused instead of reading past the
  // list.
  path_.currentContactPoint = path_.contactPoints[static_cast<size_t>(path_.contactPointIndex)];
  Vec2 carrier = CarrierPosition();
  // Measured from the carrier, which may have run slightly past the contact, so the new leg starts
  // at progress 0.
  flight_.originalDistanceToContact = Vec2::Distance(carrier, path_.currentContactPoint);
  if (serveOwnBounce) {
    rally_.ballIsServe = false;  // the carrier keeps heading for the main contact
  } else {
    // Aiming from the carrier's real position keeps that overshoot from adding up over the
    // bounces.
    path_.ballDirection = path_.currentContactPoint - carrier;
  }
}

void ScoreHandler::UpdateDrawnHeight(float dt) {
  Vec2 carrier = CarrierPosition();
  float p = flight_.originalDistanceToContact > kTiny
                ? 1.0f - Vec2::Distance(carrier, path_.currentContactPoint) /
                             flight_.originalDistanceToContact
                : 1.0f;
  float h = path_.currentCurve->Evaluate(p);
  // Height is shown as size: h 0 gives 0.5 and h 1 gives 0.95. After a hit close to the centre,
  // 0.95 * 0.5 = 0.475 is lifted back to the floor of 0.5.
  flight_.ballWantedScale =
      h * 0.45f + curves_.bounceCurve->Evaluate(p) * flight_.additionalBounceIntensitivity + 0.5f;
  if (setup_.gameModeRules.hasTable) flight_.ballWantedScale *= flight_.hitCurveYmodifier;
  if (!(flight_.ballWantedScale >= 0.5f))
    flight_.ballWantedScale = 0.5f;  // also catches a non-number
  // Eases toward the wanted size instead of jumping. A non-number let in here would stay in the
  // running value for good, hence the check just above.
  flight_.ballCurrentScale += (flight_.ballWantedScale - flight_.ballCurrentScale) * dt * 10.0f;
  nodes_.ballGraphicsHolder->localScale = {flight_.ballCurrentScale, flight_.ballCurrentScale};
  if (!nodes_.ballScript) return;
  if (nodes_.ballScript->trail) {
    nodes_.ballScript->trail->startWidth = nodes_.ballScript->trailWidth * flight_.ballCurrentScale;
  }
  // The check above repaired the scale but not h, which places the shadows below.
  if (std::isnan(h)) h = 0.5f;
  // The higher the ball, the smaller its shadow: size 0.5 gives 0.9, size 0.95 gives 0.45.
  float shadowScale = 1.4f - flight_.ballCurrentScale;
  if (Node* ground = nodes_.ballScript->groundShadow) {
    ground->localPosition = {1.5f * h, -1.5f * h};
    ground->localScale = {shadowScale, shadowScale};
  }
  if (Node* tableShadow = nodes_.ballScript->tableShadow) {
    tableShadow->localPosition = {0.75f * h, -0.75f * h};
    // More than 3 units from the centre line the table shadow is hidden by scaling it to nothing.
    float s = std::fabs(DrawnBallPosition().y) > 3.0f ? 0.0f : shadowScale;
    tableShadow->localScale = {s, s};
  }
}

void ScoreHandler::UpdateOutOfView() {
  if (!nodes_.outOfViewArrow || !BallTravelsAway() || !rally_.hasHitMainContact) return;
  Vec2 drawn = DrawnBallPosition();
  Vec2 carrier = CarrierPosition();
  float hw = view_.playingoundXbasedOnScreenWidth;
  // Triggers 0.25 inside the side edge, so the arrow is already up when AdvanceBall holds the ball
  // 0.5 beyond it.
  if (std::fabs(drawn.x) > hw - 0.25f || drawn.y > 14.0f) {
    // The arrow is placed once per shot, since Launch clears the flag; after that it just turns to
    // follow the carrier.
    if (!flight_.outOfViewArrowPlaced) {
      flight_.outOfViewArrowPlaced = true;
      nodes_.outOfViewArrow->localPosition = {carrier.x >= 0 ? hw : -hw, drawn.y};
    }
    nodes_.outOfViewArrow->localRotation =
        AngleDegrees(carrier - nodes_.outOfViewArrow->localPosition) + 90.0f;
    nodes_.outOfViewArrow->SetActive(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Every frame, also between rallies.

void ScoreHandler::UpdateSpinAndEffects(float dt) {
  Vec2 drawn = DrawnBallPosition();
  // The sideways bend offset stands for spin. At 0.5 the tint has half its strength and the ball
  // turns 360 degrees a second; past 1 the tint and sound are capped, but the turning keeps
  // growing.
  float dx = drawn.x - CarrierPosition().x;
  float spin = std::min(std::fabs(dx), 1.0f);
  sounds.Spin(spin);
  if (!nodes_.ballScript) return;
  Color spinColor = kSpinColor.WithAlpha(0.35f * spin);
  float turn = dt * dx * 720.0f;
  if (nodes_.ballScript->spinSprite) nodes_.ballScript->spinSprite->color = spinColor;
  if (nodes_.ballScript->spinHolder) nodes_.ballScript->spinHolder->localRotation += turn;

  if (effects_.currentSpecialMove == "TriShot") {
    flight_.decoyProgress = flight_.progressToContactGlobal;
    // The decoys fade over the last part of the flight: opaque up to 0.6, half gone at 0.8,
    // invisible at the landing.
    float alpha = flight_.decoyProgress > 0.6f ? (1.0f - flight_.decoyProgress) / 0.4f : 1.0f;
    if (nodes_.ballScript->decoy1SpinSprite) nodes_.ballScript->decoy1SpinSprite->color = spinColor;
    if (nodes_.ballScript->decoy2SpinSprite) nodes_.ballScript->decoy2SpinSprite->color = spinColor;
    if (nodes_.ballScript->decoy1Spin) nodes_.ballScript->decoy1Spin->localRotation += turn;
    if (nodes_.ballScript->decoy2Spin) nodes_.ballScript->decoy2Spin->localRotation += turn;
    if (nodes_.ballScript->decoy1)
      nodes_.ballScript->decoy1->localPosition.x = flight_.decoyBall1x * flight_.decoyProgress;
    // Each decoy drifts sideways in step with the progress and has its full offset at the landing.
    if (nodes_.ballScript->decoy2)
      nodes_.ballScript->decoy2->localPosition.x = flight_.decoyBall2x * flight_.decoyProgress;
    if (nodes_.ballScript->decoy1Sprite) nodes_.ballScript->decoy1Sprite->color.a = alpha;
    if (nodes_.ballScript->decoy2Sprite) nodes_.ballScript->decoy2Sprite->color.a = alpha;
  }

  Vec2 travel = drawn - flight_.lastDrawnPosition;
  // A ball that hasn't moved has no heading, so the effects keep their last angle instead of
  // snapping to a default.
  if (travel.SqrMagnitude() > 0.0f) {
    float angle = AngleDegrees(travel) + 90.0f;
    if (nodes_.ballScript->effectsHolder) nodes_.ballScript->effectsHolder->localRotation = angle;
    if (nodes_.ballScript->decoysHolder) nodes_.ballScript->decoysHolder->localRotation = angle;
    // The sprite is mirrored according to whether the heading has grown since the last movement,
    // so this must run before lastEffectsAngle is updated.
    if (effects_.currentSpecialMove == "Shuriken" && nodes_.ballScript->shurikenSprite)
      nodes_.ballScript->shurikenSprite->flipX = angle > flight_.lastEffectsAngle;
    flight_.lastEffectsAngle = angle;
  }
  flight_.lastDrawnPosition = drawn;
}

void ScoreHandler::TableShake(Vec2 direction, float speed) {
  // A new hit may interrupt a table still on its way back.
  jolt_.tableReturning = false;
  // The speed is the ball's step in one frame. A step of 0.12 gives s 2: the table moves 0.1 units
  // at speed 11. From 0.18 on, s stays at 3: 0.15 units at speed 13.
  float s = std::min(speed / 0.06f, 3.0f);
  jolt_.tableMoveSpeed = 2.0f * s + 7.0f;
  jolt_.tableWantedPosition = -direction.Normalized() * (0.05f * s);
}

void ScoreHandler::MoveCameraAndTable(float dt) {
  if (nodes_.table) {
    Vec2 p = nodes_.table->localPosition;
    // The clamp stops a long frame from carrying the table past its target.
    p += (jolt_.tableWantedPosition - p) * mathf::Clamp(jolt_.tableMoveSpeed * dt, 0.0f, 1.0f);
    nodes_.table->localPosition = p;
    // Once within 0.05 of the jolt's target, the table heads home at 0.7 of the speed. The flag
    // makes this happen once per jolt; without it, a resting table would cut its speed again each
    // frame.
    if (!jolt_.tableReturning && Vec2::Distance(p, jolt_.tableWantedPosition) <= 0.05f) {
      jolt_.tableWantedPosition = {};
      jolt_.tableMoveSpeed *= 0.7f;
      jolt_.tableReturning = true;
    }
  }
  if (nodes_.cameraFollower) {
    Vec2 c = nodes_.cameraFollower->localPosition;
    // Covers 1.5 of the remaining distance per second, about 2.5% in a frame at 60 a second, so
    // the camera slows as it arrives; the cap prevents overshoot.
    c += (view_.cameraWantedPos - c) * std::min(1.5f * dt, 1.0f);
    nodes_.cameraFollower->localPosition = c;
    world()->camera().position = c;
  }
}
