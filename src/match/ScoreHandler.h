#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "game/CourtDressing.h"
#include "game/MatchProgress.h"
#include "match/BallEffects.h"
#include "match/BallFlight.h"
#include "match/CourtCurves.h"
#include "match/CourtNodes.h"
#include "match/CourtView.h"
#include "match/FlightPath.h"
#include "match/ForfeitTimers.h"
#include "match/MatchPorts.h"
#include "match/MatchSetup.h"
#include "match/MatchSounds.h"
#include "match/PeerWatch.h"
#include "match/RallyState.h"
#include "match/SpecialBar.h"
#include "match/TableJolt.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

class AnimationCurve;
class Movement;

// The match controller: runs one match or minigame attempt in a hall. It places and serves the
// ball, flies it along its curves between hits, bounces it, decides misses, counts points,
// alternates serves and ends the match. Every hit, from any sender, goes through HandleBallHit.
// It asks the rest of the game only through the ports it is built with, and is the court's
// dressing the economy changes.
class ScoreHandler : public Behaviour, public CourtDressing, public MatchProgress {
 public:
  // The controller of the running game, or nullptr: set by the court's builder, cleared when the
  // court goes with its world.
  static ScoreHandler* instance;
  // The figures of the running game's court, or nullptr.
  static Movement* YourMovementScript() {
    return instance ? instance->nodes_.yourMovementScript : nullptr;
  }
  static Movement* OpponentMovementScript() {
    return instance ? instance->nodes_.opponentMovementScript : nullptr;
  }
  // The colour of the second level of hit feedback ("too early", "saved").
  static constexpr Color kHitFeedbackLevel2Color = Color::FromBytes(255, 214, 64);
  // The colours of the point's text: the opponent missed, the local player missed.
  static constexpr Color kFailReasonYourColor = Color::FromBytes(120, 230, 120);
  static constexpr Color kFailReasonOpponentColor = Color::FromBytes(255, 110, 110);

  // A court that asks the rest of the game through these ports (none: a bare court).
  explicit ScoreHandler(const CourtPorts& ports = {}) : ports_(ports) {}

  // The court's sounds.
  MatchSounds sounds;
  // The court's scene parts, bound by the scene builder.
  CourtNodes& Nodes() { return nodes_; }
  const CourtNodes& Nodes() const { return nodes_; }
  // Where the match stands and where the ball is in its rally (tests set a court up through
  // it).
  RallyState& Rally() { return rally_; }
  const RallyState& Rally() const { return rally_; }
  // What hall entry decided: the mode and its rules, online, the bot, this device's role.
  MatchSetup& Setup() { return setup_; }
  const MatchSetup& Setup() const { return setup_; }
  // What the court asks of the rest of the game.
  const MatchPorts& ports() const { return ports_; }
  // Hands the court the ports again once the parts built after it are there.
  void SetPorts(const CourtPorts& ports) { ports_.SetPorts(ports); }

  // ---- Pure curve helpers (court points) ----
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 QuadraticCurve(Vec2 a, Vec2 b, Vec2 c, float t) {
    Vec2 p = a + (b - a) * t;
    Vec2 q = b + (c - b) * t;
    return p + (q - p) * t;
  }
  static Vec2 CubicCurve(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
    return Lerp(QuadraticCurve(a, b, c, t), QuadraticCurve(b, c, d, t), t);
  }
  static Vec2 PentaCurve(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2 e, float t) {
    return QuadraticCurve(QuadraticCurve(a, b, c, t), QuadraticCurve(b, c, d, t),
                          QuadraticCurve(c, d, e, t), t);
  }
  // A vector turned counter-clockwise by degrees.
  static Vec2 RotateEntry(Vec2 v, float degrees);
  // "Table" over the table, "Ground" everywhere else.
  static std::string_view GetSurfaceWithPos(Vec2 pos);

  // ---- Lifecycle ----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Match flow ----
  // Starts a match or attempt in the hall ("Normal", "Tournament", "Targets", "BagHunt",
  // "Robots", "Tutorial").
  void OnEnterHall(std::string_view gameMode, bool rematch, bool firstMatch, bool online, bool bot);
  // The other device has entered the hall (remote call).
  void EnteredHall();
  // Starts the serve placement after a wait (negative: at once, without its pauses).
  void ResetBall(float wait);
  // Completes an unfinished serve placement at once (the opponent's serve has arrived).
  void CancelBallResetAndForceToPlay();
  // A point for the side whose role is "Master" or "Guest" (also the remote call "Score").
  void Score(std::string_view player);
  // Ends the match with "You" or "Opponent" as the winner; a second call does nothing.
  void Win(std::string_view winner);
  // The local player concedes.
  void LeaveGame();
  // Stops the match at once (disconnection, tutorial).
  void ForceEndGame();
  // Stops the serve placement and takes the ball off the court.
  void DisableBall();
  // "You" → own points, "Opponent" → the opponent's, else 0.
  int RequestScore(std::string_view player) const;
  // App focus during a match.
  void HandleLeaveApp();
  void HandleReturnApp();
  // Shows a line across the court ("Try again", "Hurry up!").
  void ShowAnnouncement(const std::string& text, Color color);
  // Feedback on the local player's swing: "TooEarly" or "Miss".
  void HandleMissFeedback(std::string_view type);
  // A minigame attempt has ended (minigame flow).
  void OnMinigameEnd();

  // ---- Hits ----
  // Every hit goes through here: the local player's, the bot's, the other device's and the
  // minigame returns. Positions are in the sender's court coordinates.
  void HandleBallHit(Vec2 ballPosition, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                     int powerLevel, std::string_view sender);
  // The texts, sounds and animations of a hit.
  void HandleHitFeedback(bool specialReady, int powerLevel, float speed, bool special,
                         std::string_view sender);

  // ---- Special bar ----
  // The special is ready: the mode allows it and the bar is full.
  bool IsSpecialReady() const;
  // The local player fired the special: the bar empties.
  void UsedSpecial();
  // Rebuilds the bar for the equipped move.
  void UpdateSpecial();

  // ---- Special shots (ScoreHandlerSpecial.cpp) ----
  // The launch of a special shot of move 0..16, struck by the shooter (the figure that hit):
  // the ball's effect flags, its visuals at the drawn ball (flash position) and the launch
  // sound. HandleBallHit calls it for every hit with a negative speed, whoever the sender is, so
  // a bot fires its special by calling HandleBallHit with a negative speed and its move index.
  void SpecialLaunch(int specialMove, Vec2 flashPosition, Movement* shooter);
  // The figure that hits shakes off its states, then what the last shot left on the ball strikes
  // it (shrink, glue at the hit position, freeze, curse, stun); the ball's flags are cleared.
  void StrikeHitterWithBallEffects(Movement* hitter, Vec2 hitPosition);
  // Shows a glue splat at a court point.
  void SpawnGlueSplat(Vec2 position);
  // The shown glue splats dissolve and vanish half a second later (a point was scored).
  void DespawnGlueSplats();
  // True when a court point is within 1.5 units of a shown glue splat.
  bool IsInGlue(Vec2 position) const;
  // The move colour of the special bar.
  Color SpecialBarColor() const { return bar_.specialBarColor; }
  // The special bar: its segments, their number for the equipped move, its colour (tests fill
  // it through here).
  SpecialBar& Bar() { return bar_; }
  const SpecialBar& Bar() const { return bar_; }
  // What this device keeps of the other device's play to judge its calls (match against a
  // person; emptied on hall entry).
  PeerWatch& Peer() { return peer_; }
  const PeerWatch& Peer() const { return peer_; }
  // What the last shot left on the ball (the ball's look writes its effect names here).
  BallEffects& Effects() { return effects_; }
  const BallEffects& Effects() const { return effects_; }

  // ---- The court's dressing (CourtDressing) ----
  void SetYourSelectedMove(int moveIndex) override;
  void SetYourRangeRingColor(Color color) override;
  void ClearGlue() override;

  // ---- Flight ----
  // Jolts the table away from a direction.
  void TableShake(Vec2 direction, float speed);
  // True while the carrier is within the ball's playing bounds.
  bool IsBallInPlayingBounds() const;
  // Where the shot in flight lands, and its bend point (the no-curve marker once it landed).
  Vec2 GetMainContactPoint() const { return path_.mainContacti; }
  Vec2 GetCurrentCurvePoint() const { return path_.currentCurvePoint; }
  // The shot in flight has bounced on its landing point.
  bool HasHitMainContact() const { return rally_.hasHitMainContact; }
  // The flight's own numbers, and the table's jolt.
  const BallFlight& Flight() const { return flight_; }
  const TableJolt& Jolt() const { return jolt_; }
  // The shot being flown: launch, landing, bend, contacts, heading, speed (tests set a flight
  // up through it).
  FlightPath& Path() { return path_; }
  const FlightPath& Path() const { return path_; }
  // The design-time curves the flight and the bot read.
  const CourtCurves& Curves() const { return curves_; }
  // Where the camera eases toward from now on.
  void SetCameraWantedPos(Vec2 position) { view_.cameraWantedPos = position; }

  // ---- Queries ----
  // The ball is the local player's to play (or to serve).
  bool IsItMyTurn() const { return rally_.yourTurn; }
  // A match or minigame attempt is being played.
  bool IsGameOn() const { return rally_.gameOn; }
  // A match is on and its first ball has been struck: the handshake with the other device is
  // over until the match ends.
  bool IsMatchUnderWay() const { return rally_.gameOn && rally_.ballStruckThisMatch; }
  // Whether a match is being played (MatchProgress).
  bool GameOn() const override { return rally_.gameOn; }
  // The ball waits in the server's hand.
  bool IsBallInHand() const { return rally_.ballInHand; }
  // How long the opponent has been silent, in seconds.
  float EnemyForfeit() const { return timers_.enemyForfeit; }
  // The hits of this rally (online matches).
  int GetHitCount() const { return rally_.onlineCurrentRoundHitCount; }
  // The carrier's court position.
  Vec2 CarrierPosition() const;
  // The drawn ball's court position.
  Vec2 DrawnBallPosition() const;
  // True while the ball is shown on the court.
  bool IsBallShown() const;
  // This device's role on the wire and the opponent's.
  std::string_view LocalRole() const;
  std::string_view OpponentRole() const;

 private:
  Sequence ResetBallSequence(float wait);
  Sequence EnterHallSequence(float wait, bool waitForOpponent);
  Sequence OpponentEnteredSequence();
  Sequence ResumeScreenSequence();

  // Flight pieces, in the order the frame runs them.
  void MoveCameraAndTable(float dt);
  void RunMatchTimers(float dt);
  void CheckMisses(float dt);
  void AdvanceBall(float dt);
  void ReachContact(float step);
  void UpdateDrawnHeight(float dt);
  void UpdateOutOfView();
  void UpdateSpinAndEffects(float dt);
  void EaseSpecialBar(float dt);
  void UpdateSpecialVisuals(float dt);
  Sequence GlueDespawnSequence();

  void Launch(Vec2 mainContact, Vec2 curve, float speed);
  void AddSpecialBar();
  void ShowLagMarkers(int which);
  void ClearBallEffects();
  void PutBallOnServeSpot();
  void ResetCurveAndGraphicsNodes();
  void ShowIngameGuide();
  void ShowHitText(const std::string& text, Color color, float size, std::string_view anim);
  void ScoreForRole(std::string_view role);
  void ShowForfeitPanel(bool show);
  void SetScoreTexts();
  bool BallTravelsAway() const { return !rally_.yourTurn; }

  MatchPorts ports_;
  CourtNodes nodes_;
  CourtCurves curves_;
  CourtView view_;
  RallyState rally_;
  MatchSetup setup_;
  SpecialBar bar_;
  BallEffects effects_;
  FlightPath path_;
  BallFlight flight_;
  TableJolt jolt_;
  ForfeitTimers timers_;
  PeerWatch peer_;
};
