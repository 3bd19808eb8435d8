#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Tutorial.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

class Node;

// The guided first match against the robot coach in the tutorial hall. It walks a fixed list of
// phases; each shows one line of the robot's speech with some words coloured, may show the
// swipe guide, move or break the robot, and names what moves it on: a tap or its timer, the
// player's hit, the robot's hit, or the ball on the table. A refused swipe shows a corrective
// line instead, larger with every repeat. At the end it marks itself completed on the device and
// goes back to the menu. It also gives the waiting screen its tips.
class TutorialManager : public Behaviour, public Tutorial {
 public:
  // The tutorial of the running game, or nullptr.
  static TutorialManager* instance;

  // The four things that move a phase on.
  static constexpr std::string_view phaseTriggerTypeTap = "Tap";
  static constexpr std::string_view phaseTriggerTypeYourHit = "YourHit";
  static constexpr std::string_view phaseTriggerTypeBotHit = "BotHit";
  static constexpr std::string_view phaseTriggerTypeTableHit = "TableHit";

  // What the overlay shows of the current phase.
  struct Message {
    std::string text;
    // Word number (0-based, as laid out) and its colour.
    std::vector<std::pair<int, Color>> highlights;
    float fontSize = 50.0f;
    // Counts every time the line is shown afresh (the overlay restarts its show animation).
    int shown = 0;
  };

  std::string currentTutorialPhase;
  std::string currentPhaseOverride;
  bool tutorialOn = false;
  bool tutorialShotsBlocker = true;
  bool tutorialSpecBlocker = true;
  bool tutoRobotBroken = false;
  std::vector<std::string> tutorialPhases;
  std::string nextPhaseTriggeredBy;
  float phaseTimer = 0.0f;
  float originalPhaseTimer = 0.0f;
  float continousMistakes = 0.0f;
  bool tutoBallResetDone = false;
  // The swipe guide's clip ("SwipeGuideSwipe2", "SwipeGuideCurve2", "SwipeGuideSwipeAndHold"),
  // empty while hidden; whether the tap timer bar shows.
  std::string handGuideClip;
  bool timerBarShown = false;

  Color tutorialTextNormalColor = Color::White();
  Color tutorialTextActionColor = Color::FromBytes(255, 214, 64);
  Color tutorialTextFriendlyColor = Color::FromBytes(120, 230, 120);
  Color tutorialTextSpecialColor = Color::FromBytes(110, 200, 255);
  Color tutorialTextHostileColor = Color::FromBytes(255, 96, 96);

  // The line on show.
  const Message& message() const { return message_; }
  // How far the tap timer has run (0 to 1).
  float TimerFraction() const;

  // Starts the tutorial match for a new player (or a replay from the settings).
  void StartTutorial() override;
  // Moves to the next phase (empty) or shows a corrective line of a kind ("OutOfRange", ...).
  void UpdateTutorialPhase(std::string_view overrideString);
  // A tap on the line: a tap phase ends on the next frame.
  void TutorialSkipText();
  // Moves on after a number of seconds.
  void TimedPhase(float time);
  // Shows the swipe guide after a pause.
  void DelayedSwipeGuide();
  // A tip for the waiting screen, by the player's trophies.
  std::string GetHintText();

  // The court's moments (TutorialHooks).
  void OnHit() override { TutorialOnHit(); }
  void OnBotHit() override { TutorialOnBotHit(); }
  void OnTableHit() override { TutorialOnTableHit(); }
  void OnShotFailed(std::string_view reason) override { TutorialOnShotFailed(reason); }
  void OnSpecialLoaded() override { TutorialOnSpecialLoaded(); }
  const std::string& Phase() const override { return currentTutorialPhase; }
  bool RobotBroken() const override { return tutoRobotBroken; }
  bool ShotBlocker() const override { return tutorialOn && tutorialShotsBlocker; }
  bool SpecialBlocker() const override { return tutorialOn && tutorialSpecBlocker; }

  void TutorialOnHit();
  void TutorialOnBotHit();
  void TutorialOnTableHit();
  void TutorialOnShotFailed(std::string_view reason);
  void TutorialOnSpecialLoaded();

  // The waiting-screen tips below and from 5 trophies.
  static const std::vector<std::string_view>& HintsForNewPlayers();
  static const std::vector<std::string_view>& HintsForPlayers();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Applies a phase's row; false when it handed on at once or completed the tutorial.
  bool ApplyPhase(std::string_view phase, float& fontBase);
  void ApplyOverride(std::string_view kind, float& fontBase);
  void Highlight(int first, int last, Color color);
  void ShowHandGuide(std::string_view clip);
  void Complete();
  std::string PlayerName() const;
  Sequence Delayed(float seconds, bool guide);

  Message message_;
};
