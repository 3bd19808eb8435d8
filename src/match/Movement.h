#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/Vec2.h"
#include "game/GameModeRules.h"
#include "match/BotPlayer.h"
#include "match/FigureLooks.h"
#include "match/FigureMotion.h"
#include "match/FigureNodes.h"
#include "match/FigureShot.h"
#include "match/FigureStates.h"
#include "match/FigureStats.h"
#include "match/MatchPorts.h"
#include "match/MatchSounds.h"
#include "match/SwipeGesture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

class Node;
class ScoreHandler;

// The character controller of one figure on the court. For the local figure it reads the touch:
// touching the own half sends the figure running there, and the drag that follows is the shot
// gesture, handed to the shot when the finger lifts. For every figure it moves the figure toward
// its target, keeps its reach and shows it as a ring, and offers the court's area clamps.
class Movement : public Behaviour {
 public:
  // ---- Area clamps (court points of the calling device) ----
  static Vec2 FixEntryToPlayingBounds(Vec2 entry);
  static Vec2 FixEntryToPlayerArea(Vec2 entry, std::string_view side);
  static bool IsEntryInPlayerArea(Vec2 entry, std::string_view side);
  Vec2 FixEntryToTable(Vec2 entry, std::string_view side, bool ray = false) const;

  // ---- Lifecycle ----
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // ---- Reach ----
  // The figure's reach this frame.
  float CalculateRange() const;
  // The drawn ball is within reach.
  bool IsBallInRange() const;
  // The drawn ball is within 1.5 times the reach.
  bool IsBallInTooEarlyRange() const;
  // How far the drawn ball is beyond the table's end.
  float GetYbonus() const;
  // Ring alpha by whose turn it is, in the hall's colour.
  void ChangeRangeRingColor();
  void HideShowRangeRing(bool show);

  // ---- Other device and animation ----
  // The other device's figure runs to a point (mode 0: pace 3.45, mode 1: pace 6).
  void ReceiveMovementPositionFromEnemy(Vec2 pos, int mode);
  // The other figure swings toward the ball.
  void EnemyHitAnimations(Vec2 ballPos);
  // Back to the figure's state at hall entry (a bot when bot is set).
  void ResetCharacter(bool bot);
  // The figure cheers after a won match.
  void Victory();

  // ---- Shots ----
  // The bend point of a shot from a gesture (start, end, bend), in court points.
  Vec2 CalculateCurvePoint(bool super, Vec2 entryStart, Vec2 entryEnd, Vec2 entryExtreme);
  // The signed speed of the shot now being struck; sets the power level.
  float CalculateHitSpeed();

  // ---- Touch (local figure) ----
  void OnTouchStart(Vec2 screenPos);
  void OnTouchHeld(Vec2 screenPos);
  void OnTouchReleased(Vec2 screenPos);
  // The gesture being drawn (or the last one).
  const SwipeGesture& Swipe() const { return swipe_; }

  // ---- Special-move states ----
  void Freeze();
  void ClearFreeze(bool force);
  void Stun();
  void ClearStun(bool force);
  void Shrink();
  void ClearShrink(bool force);
  void Titan();
  void ClearTitan(bool force);
  void HandleHandParticles(std::string_view particles, bool activate);

  // ---- Special shots (MovementSpecial.cpp) ----
  // Arms the special shot ("Super"); byHolding puts the bar in its armed state.
  void ArmSpecial(bool byHolding);
  // The held frame's charge: the charge sound, the swipe source's volume, the gesture line's
  // scroll and colours, and arming by holding.
  void ChargeSpecial(bool ready);
  // After every hit by this figure: a titan spends one of its two shots.
  void TitanShotUsed();
  // The pace factor of glue under the figure (0.28 within reach of a shown splat, else 1), with
  // the glue step sounds.
  float GlueFactor(float dt);

  // ---- Looks and stats from the equipped items (MovementLooks.cpp) ----
  // Dresses and tunes the figure from its lineup (the training, shoe and ball indices are
  // already part of the stat totals and are not used here).
  void UpdateCharacterSkinAndStats(int skinIndexi, int racketIndex, int trainingIndex,
                                   int shoesIndex, int moveIndex, int ballIndex, int agility);
  // Dresses the figure in a skin and a racket: handedness, gender, colour, sprites, extras.
  void ApplySkinLooks(int skin, int racketIndex);
  // Every skin sprite of the figure takes the skin's own colour.
  void UpdateSkinColorToNormal();
  // Every skin sprite of the figure takes a colour (the frozen colour, for one).
  void SetSkinSpritesColor(Color color);
  // A sprite slot of the figure (its sprite, default picture and outline layer).
  using SpriteSlot = FigureLooks::SpriteSlot;
  // Takes the figure's sprite slots from the nodes below a root by their names ("Head",
  // "Shirt0R", "Shirt0L", "Shirt1R", "Shirt1L", "GloveR", "GloveL", "Pants0", "Pants1", "ShoeR",
  // "ShoeL", "Hair", "Hat", "Back", "Beard", "Racket", "RacketStroke") and the skin extras from
  // the children of a node named "SkinExtras".
  void BindSpriteSlots(Node* root);
  // How the figure is dressed: the move, the skin, the hands, the tints, the sprite slots.
  FigureLooks& Looks() { return looks_; }
  const FigureLooks& Looks() const { return looks_; }
  // How the figure plays from its items: the stat multipliers, its pace and its reach.
  FigureStats& Stats() { return stats_; }
  const FigureStats& Stats() const { return stats_; }
  // What special moves and the match's end have done to the figure (frozen, titan, ...).
  FigureStates& States() { return states_; }
  const FigureStates& States() const { return states_; }
  // The shot about to be struck: normal or special, its power level, its bend's strength.
  FigureShot& Shot() { return shot_; }
  const FigureShot& Shot() const { return shot_; }
  // Where the figure runs to, and where a shot's points snap onto the table.
  FigureMotion& Motion() { return motion_; }
  const FigureMotion& Motion() const { return motion_; }

  // ---- Hooks the match calls ----
  void OnHit(bool special, int specialIndex, std::string_view sender);
  void OnScored(std::string_view player, bool special);
  void OnServingStarts();

  // ---- The bot (BotPlayer) ----
  // Draws the bot's difficulty from the player's record and the opponent's trophies, and its
  // personality for this match.
  void UpdateBotBehaviour() { bot_.UpdateBotBehaviour(); }
  // Plans the bot's next moves for a kind of moment ("Random", "Serving", "Counter", ...).
  void BotMovement(std::string_view move, bool playersSpecial = false, int specialMoveIndex = 0) {
    bot_.BotMovement(move, playersSpecial, specialMoveIndex);
  }
  // Runs the planned moves one after another, each after the planned delay.
  Sequence BotMoveOrder() { return bot_.BotMoveOrder(); }
  // Whether the drawn ball is close enough to where the bot meant to meet it.
  bool IsBallInBotRange() const { return bot_.IsBallInBotRange(); }
  // A point moved by independent random offsets in [-amount, amount] on x and y.
  Vec2 RandomizeEntry(Vec2 entry, float amount) { return bot_.RandomizeEntry(entry, amount); }
  // The bot's hit, struck after a short human-like delay.
  Sequence DelayedBotHit(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                         int powerLevel, std::string sender) {
    return bot_.DelayedBotHit(ballPos, mainContact, curve, speed, specialMove, powerLevel,
                              std::move(sender));
  }
  // The bot at this figure's controls: its strength, personality and plans (used while isBot).
  BotPlayer& Bot() { return bot_; }
  const BotPlayer& Bot() const { return bot_; }

  // The figure's court position.
  Vec2 Position() const;
  // The figure's scene parts, bound by the scene builder.
  FigureNodes& Nodes() { return nodes_; }
  const FigureNodes& Nodes() const { return nodes_; }

  // ---- The court ----
  // The match controller of the court this figure plays on (set by the scene builder); nullptr
  // for a figure without a court, which plays by the defaults of a bare court.
  ScoreHandler* scoreHandler = nullptr;
  // What the figure asks of the rest of the game: its court's ports.
  const MatchPorts& Ports() const;
  // The rules of the game mode being played.
  GameModeRules Rules() const;
  // Where the figure's sounds go: its court's.
  MatchSounds& Sounds();

  // ---- Who plays the figure ----
  // The local player's figure: it reads the touch.
  bool myCharacter = false;
  // The bot plays the figure.
  bool isBot = false;

 private:
  // The points of the drawn gesture line.
  static constexpr int kLrPoints = 20;

  Sequence HandsBackToRest(float after);
  void SetHands(int state);
  void SetLegsAndTorso(int state);
  void ShotAttempt(Vec2 rawRelease);
  void ReadTouches();
  Vec2 TouchToCourt(Vec2 screenPos) const;
  FigureMotion motion_;
  FigureNodes nodes_;
  FigureLooks looks_;
  FigureStats stats_;
  FigureStates states_;
  FigureShot shot_;
  BotPlayer bot_{*this};
  // The ports and sounds of a figure without a court.
  MatchPorts noCourtPorts_;
  MatchSounds noCourtSounds_;
  int legsState_ = -1;
  int handsState_ = 0;
  SwipeGesture swipe_;
  bool leftHandEffectsCopied_ = false;
};
