/*
 * Plays the tutorial as an ordered list of named phases. Each phase sets the robot's line and, as
 * a rule, the trigger that ends it: a timed tap, the player's hit, the robot's hit or the table.
 * The event methods and Update compare their own trigger with nextPhaseTriggeredBy and call
 * UpdateTutorialPhase with an empty text to move on. A failed shot passes its reason instead,
 * which keeps the phase and lays a correction over it.
 */
#include "flow/TutorialManager.h"

#include <algorithm>
#include <sstream>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "match/BallScript.h"
#include "match/Movement.h"
#include "match/RobotScript.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/settings/DeviceSettings.h"
#include "services/DataManager.h"

TutorialManager* TutorialManager::instance = nullptr;

namespace {
constexpr const char* kTimed = "TutorialTimedPhase";
constexpr const char* kGuide = "TutorialDelayedGuide";
constexpr std::string_view kComplete = "Complete";
constexpr Vec2 kRobotHome{0.0f, 8.0f};

// The order here is the order of play. Each name must appear once, as the next phase is looked up
// from the first match of the current name; a repeat would send the tutorial back.
const std::vector<std::string_view>& PhaseNames() {
  static const std::vector<std::string_view> names{
      "Start",    "Wait",     "Welcome0",    "Welcome1", "Welcome2", "Serve",         "Served",
      "GetReady", "HitBall",  "HitFeedback", "Curve0",   "Curve1",   "CurveFeedback", "Special0",
      "Special1", "Special2", "Special3",    "Special4", "Special5", "RobotLose0",    "RobotLose1",
      "WrapUp0",  "WrapUp1",  "WrapUp2",     "WrapUp3",  "WrapUp4",  "Complete"};
  return names;
}

// Words are split at white space, so "Good luck, Ann !" counts four, the lone mark included.
int WordCount(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  int n = 0;
  while (words >> word) ++n;
  return n;
}

void RobotTo(Vec2 pos) {
  if (RobotScript::instance) RobotScript::instance->ForceRobotPos(pos);
}

void BallRing(bool shown) {
  ScoreHandler* score = ScoreHandler::instance;
  if (score && score->Nodes().ballScript && score->Nodes().ballScript->ballRangeRing)
    score->Nodes().ballScript->ballRangeRing->SetActive(shown);
}
}  // namespace

void TutorialManager::Awake() {
  instance = this;
}

void TutorialManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

float TutorialManager::TimerFraction() const {
  // No timed phase has run yet, and dividing by zero is avoided. Otherwise the fraction rises as
  // the timer falls: 1 second left of 4 gives 0.75.
  if (originalPhaseTimer <= 0.0f) return 0.0f;
  return std::clamp(1.0f - phaseTimer / originalPhaseTimer, 0.0f, 1.0f);
}

std::string TutorialManager::PlayerName() const {
  if (!GameManager::instance) return "Player";
  return GameManager::instance->GetPlayerInfo(words::kYou, words::kInfoName).ToText();
}

void TutorialManager::StartTutorial() {
  Log::Info("Tutorial: start");
  if (CollectionManager::instance) CollectionManager::instance->SelectItem("Move", 0);
  // Shots stay blocked until "Serve" and specials until "Special4"; those phases clear the flags.
  tutorialOn = tutorialShotsBlocker = tutorialSpecBlocker = true;
  tutoBallResetDone = tutoRobotBroken = false;
  for (std::string_view name : PhaseNames()) tutorialPhases.emplace_back(name);
  // The first update below steps on from "Start", so the first phase applied is "Wait".
  currentTutorialPhase = tutorialPhases.front();
  nextPhaseTriggeredBy.clear();
  continousMistakes = 0.0f;
  if (GameManager* game = GameManager::instance) {
    game->HandleStartGame(false, false, words::kModeTutorial, false);
    if (Node* ui = game->screens().tutorialUI) ui->SetActive(true);
  }
  UpdateTutorialPhase("");
  if (ScoreHandler* score = ScoreHandler::instance)
    if (Movement* you = score->Nodes().yourMovementScript) you->ChangeRangeRingColor();
}

// An empty text moves to the next phase and resets the mistakes; any other text repeats the
// current phase with a correction. Each mistake in a row adds 5 to the font size, up to five of
// them: a phase of size 50 shows its third correction at 65 and never goes past 75 unless the
// phase or the correction sets a larger base.
void TutorialManager::UpdateTutorialPhase(std::string_view overrideString) {
  if (!tutorialOn) return;
  // 1.
  StopSequence(kGuide);
  // Together with stopping the delayed guide, this keeps a hand meant for the last phase from
  // showing in the next.
  handGuideClip.clear();
  currentPhaseOverride = std::string(overrideString);
  // 2.
  continousMistakes = overrideString.empty() ? 0.0f : std::min(continousMistakes + 1.0f, 5.0f);
  // 3. The entry after the first occurrence of the current name.
  if (overrideString.empty()) {
    auto at = std::find(tutorialPhases.begin(), tutorialPhases.end(), currentTutorialPhase);
    if (at != tutorialPhases.end() && std::next(at) != tutorialPhases.end())
      currentTutorialPhase = *std::next(at);
  }
  // 4.–6.
  message_.highlights.clear();
  float fontBase = 50.0f;
  // A phase that hands on at once (or completes the tutorial) has shown what it shows.
  if (!ApplyPhase(currentTutorialPhase, fontBase)) return;
  // The phase has just been applied again, so its trigger stands and only the line, its highlights
  // and the guide are replaced. Steps in a phase that must not happen twice need their own guard,
  // as the ball reset in "Serve" has.
  if (!overrideString.empty()) {
    message_.highlights.clear();
    ApplyOverride(overrideString, fontBase);
  }
  // 7.
  message_.fontSize = fontBase + 5.0f * continousMistakes;
  const int words = WordCount(message_.text);
  // 8.
  timerBarShown = nextPhaseTriggeredBy == phaseTriggerTypeTap;
  // Reading time grows with the text: six words give 1 + 2.7 = 3.7 seconds. Both values are set
  // together so that TimerFraction starts at 0.
  if (timerBarShown) phaseTimer = originalPhaseTimer = 1.0f + 0.45f * static_cast<float>(words);
  // 10.
  if (!message_.text.empty()) {
    // Picks the length of the robot's speech: "Nice!" gives 0, "Swipe to serve" 1, a line of six
    // to ten words 2 and a longer one 3.
    const int length = words <= 2 ? 0 : (words <= 5 ? 1 : (words <= 10 ? 2 : 3));
    if (ScoreHandler* score = ScoreHandler::instance) score->sounds.RobotSpeak(length, 0.4f);
    ++message_.shown;
  }
}

// Positions count words from 0 and include the last: 0 to 3 in "Swipe near the ball to hit it
// back" colours "Swipe near the ball". A changed line needs its positions checked again.
void TutorialManager::Highlight(int first, int last, Color color) {
  for (int i = first; i <= last; ++i) message_.highlights.emplace_back(i, color);
}

void TutorialManager::ShowHandGuide(std::string_view clip) {
  handGuideClip = std::string(clip);
}

// Sets the line, trigger and court for one phase. False tells the caller to stop, because the
// phase has already handed on or ended the tutorial; fontBase is changed only by phases that want
// larger text.
bool TutorialManager::ApplyPhase(std::string_view phase, float& fontBase) {
  ScoreHandler* score = ScoreHandler::instance;
  const Color action = tutorialTextActionColor;
  const Color friendly = tutorialTextFriendlyColor;
  const Color special = tutorialTextSpecialColor;
  auto say = [&](std::string text, std::string_view trigger) {
    message_.text = std::move(text);
    if (!trigger.empty()) nextPhaseTriggeredBy = std::string(trigger);
  };
  const std::string_view tap = phaseTriggerTypeTap;
  const std::string_view yourHit = phaseTriggerTypeYourHit;
  const std::string_view botHit = phaseTriggerTypeBotHit;
  const std::string_view tableHit = phaseTriggerTypeTableHit;
  if (phase == "Start") {
    message_.text.clear();
  } else if (phase == "Wait") {
    message_.text.clear();
    RobotTo(kRobotHome);
    // Sets no trigger, and StartTutorial has cleared the old one, so hits do nothing here and this
    // wait alone moves on.
    TimedPhase(2.0f);
  } else if (phase == "Welcome0") {
    // The space before the mark keeps the name a word of its own, so the highlight does not colour
    // the mark.
    say("Welcome to Tabletide Zeder, " + PlayerName() + " !", tap);
    Highlight(4, 4, friendly);
    if (score) score->SetCameraWantedPos({0.0f, -0.5f});
  } else if (phase == "Welcome1") {
    say("Before you get to play against other players..", tap);
  } else if (phase == "Welcome2") {
    say("Let's quickly go over the controls!", tap);
    Highlight(5, 5, action);
  } else if (phase == "Serve") {
    say("Swipe to serve", yourHit);
    Highlight(0, 0, action);
    // A failed serve applies this phase again, and the flag keeps the ball from being reset a
    // second time.
    if (!tutoBallResetDone) {
      tutoBallResetDone = true;
      if (score) score->ResetBall(-1.0f);
      BallRing(true);
    }
    tutorialShotsBlocker = false;
    ShowHandGuide("SwipeGuideSwipe2");
  } else if (phase == "Served") {
    say("Nice!", botHit);
    Highlight(0, 0, friendly);
    BallRing(false);
    fontBase = 55.0f;
  } else if (phase == "GetReady") {
    say("Get ready..", tableHit);
  } else if (phase == "HitBall") {
    say("Swipe near the ball to hit it back", yourHit);
    Highlight(0, 3, action);
    ShowHandGuide("SwipeGuideSwipe2");
  } else if (phase == "HitFeedback") {
    say("Great shot!", botHit);
    Highlight(0, 1, friendly);
    fontBase = 55.0f;
  } else if (phase == "Curve0") {
    say("Let's spice things up..", tableHit);
  } else if (phase == "Curve1") {
    say("Add spin by swiping in a curve", yourHit);
    Highlight(3, 6, action);
    ShowHandGuide("SwipeGuideCurve2");
  } else if (phase == "CurveFeedback") {
    say("Woah! Almost got me!", botHit);
    Highlight(0, 0, friendly);
  } else if (phase == "Special0") {
    say("Lastly..", tableHit);
  } else if (phase == "Special1") {
    say("Each shot charges up your special bar", yourHit);
    Highlight(5, 6, special);
    if (score && score->Nodes().specialBarUI) score->Nodes().specialBarUI->SetActive(true);
    // The gesture is known by now, so the hand appears only when the player has not moved on
    // within four seconds.
    DelayedSwipeGuide();
  } else if (phase == "Special2") {
    say("Make one more shot to fill the special bar", yourHit);
    Highlight(7, 8, special);
    DelayedSwipeGuide();
  } else if (phase == "Special3") {
    say("Your special is ready!", tableHit);
    Highlight(1, 1, special);
  } else if (phase == "Special4") {
    say("Swipe and hold to activate your special", yourHit);
    Highlight(0, 2, action);
    Highlight(6, 6, special);
    tutorialSpecBlocker = false;
    ShowHandGuide("SwipeGuideSwipeAndHold");
  } else if (phase == "Special5") {
    say("Wo-wow-wow!", botHit);
    fontBase = 55.0f;
  } else if (phase == "RobotLose0") {
    say("%@#$\u20ac&!", tap);
    Highlight(0, 0, tutorialTextHostileColor);  // the whole line
    if (RobotScript::instance) RobotScript::instance->BreakRobot();
    if (score) score->sounds.PlayRequestedClip("robotFail", 0.45f);
    fontBase = 70.0f;
  } else if (phase == "RobotLose1") {
    say("Ehm.. I missed that on purpose, of course!", tap);
    if (score) score->ForceEndGame();
    // Clears what TutorialOnBotHit set in "Special5", before the robot is reset and sent home.
    tutoRobotBroken = false;
    if (RobotScript::instance) RobotScript::instance->ResetRobot(false);
    RobotTo(kRobotHome);
  } else if (phase == "WrapUp0") {
    say("Well done! You're clearly ready!", tap);
    Highlight(0, 1, friendly);
    RobotTo({0.0f, 7.0f});
  } else if (phase == "WrapUp1") {
    // Has no line of its own. The nested call applies "WrapUp2" in full, and returning false keeps
    // the outer call from restarting the timer and speaking the line twice.
    UpdateTutorialPhase("");
    return false;
  } else if (phase == "WrapUp2") {
    say("You can always come back to train with me..", tap);
    Highlight(0, 0, friendly);
  } else if (phase == "WrapUp3") {
    say("I just need to get the latest chip to counter that special!", tap);
    Highlight(11, 11, special);
  } else if (phase == "WrapUp4") {
    say("Good luck, " + PlayerName() + " !", tap);
    Highlight(2, 2, friendly);
  } else if (phase == kComplete) {
    Complete();
    return false;
  }
  return true;
}

// Replaces the line but leaves the trigger alone, so the player still has to do what the phase
// asks. An unknown kind keeps the phase's own line, though its highlights are already cleared.
void TutorialManager::ApplyOverride(std::string_view kind, float& fontBase) {
  if (kind == "SpecRelease") {
    message_.text = "Release!";
    Highlight(0, 0, tutorialTextSpecialColor);
    handGuideClip.clear();
    // UpdateTutorialPhase has counted this prompt as a mistake too, so the first one in a phase
    // shows at 85.
    fontBase = 80.0f;
  } else if (kind == "NotEnoughCurve") {
    message_.text = "Swipe in a curve";
    Highlight(0, 3, tutorialTextActionColor);
    ShowHandGuide("SwipeGuideCurve2");
  } else if (kind == "OutOfRange") {
    message_.text = "Swipe near the ball";
    Highlight(0, 3, tutorialTextActionColor);
    // The hand repeats the gesture the current phase teaches, as a plain swipe would not pass a
    // phase that asks for a curve or a hold.
    ShowHandGuide(currentTutorialPhase == "Curve1"     ? "SwipeGuideCurve2"
                  : currentTutorialPhase == "Special4" ? "SwipeGuideSwipeAndHold"
                                                       : "SwipeGuideSwipe2");
  } else if (kind == "NotSpecial") {
    message_.text = "Swipe and hold";
    Highlight(0, 2, tutorialTextActionColor);
  }
}

void TutorialManager::Complete() {
  if (!tutorialOn) return;
  // Cleared first, so that later hits and timers find UpdateTutorialPhase doing nothing.
  tutorialOn = false;
  nextPhaseTriggeredBy = std::string(kComplete);
  message_.text.clear();
  handGuideClip.clear();
  timerBarShown = false;
  DeviceSettings* settings = world()->settings();
  // Read before the 1 is written, or a first completion would look like a repeat and name the
  // wrong transition.
  const int before = settings ? settings->GetInt(DataManager::completedTutorialPref, 0) : 0;
  if (settings) settings->SetInt(DataManager::completedTutorialPref, 1);
  Log::Info("Tutorial: complete");
  if (GameManager* game = GameManager::instance)
    game->EnterExitHallTransitions(false, before == 1 ? "Tutorial" : "TutorialFirst", "Menu");
  if (ScoreHandler* score = ScoreHandler::instance) score->SetCameraWantedPos({});
}

void TutorialManager::TutorialSkipText() {
  // Update sees the spent timer on its next run and moves on. In a phase that does not wait for a
  // tap this has no effect, since the next tap phase sets a new timer.
  phaseTimer = 0.0f;
}

void TutorialManager::TimedPhase(float time) {
  StartSequence(kTimed, Delayed(time, false));
}

void TutorialManager::DelayedSwipeGuide() {
  // Uses another name than the timed phase, because UpdateTutorialPhase stops this sequence on
  // every change, and the timed one calls that method itself.
  StartSequence(kGuide, Delayed(4.0f, true));
}

Sequence TutorialManager::Delayed(float seconds, bool guide) {
  co_await Wait(seconds);
  if (guide)
    ShowHandGuide("SwipeGuideSwipe2");
  else
    UpdateTutorialPhase("");
}

void TutorialManager::Update() {
  // Only tap phases run on the timer; the others wait for their hit however long it takes.
  if (!tutorialOn || nextPhaseTriggeredBy != phaseTriggerTypeTap) return;
  phaseTimer -= deltaTime();
  if (phaseTimer <= 0.0f) UpdateTutorialPhase("");
}

void TutorialManager::TutorialOnHit() {
  // A hit that the phase does not wait for is ignored, so extra rallies cannot skip a line.
  if (nextPhaseTriggeredBy == phaseTriggerTypeYourHit) UpdateTutorialPhase("");
}

void TutorialManager::TutorialOnBotHit() {
  // The special beats the robot: its return goes wide and it counts as broken from here on.
  if (tutorialOn && currentTutorialPhase == "Special5") tutoRobotBroken = true;
  // Comes after the check for "Special5", since moving on changes the current phase to
  // "RobotLose0".
  if (nextPhaseTriggeredBy == phaseTriggerTypeBotHit) UpdateTutorialPhase("");
}

void TutorialManager::TutorialOnTableHit() {
  if (nextPhaseTriggeredBy == phaseTriggerTypeTableHit) UpdateTutorialPhase("");
}

void TutorialManager::TutorialOnShotFailed(std::string_view reason) {
  // The reason must not be empty, as an empty text would advance the tutorial instead of
  // correcting the player.
  UpdateTutorialPhase(reason);
}

void TutorialManager::TutorialOnSpecialLoaded() {
  if (tutorialOn) UpdateTutorialPhase("SpecRelease");
}

const std::vector<std::string_view>& TutorialManager::HintsForNewPlayers() {
  static const std::vector<std::string_view> hints{
      "You have less reach near the table, watch out!",
      "Swipe in a curve to add spin to the ball",
      "Swipe and hold to activate your special",
      "Each shot charges up your special",
      "Win games to find new items and upgrades",
      "The ring around your player represents your reach",
      "The ball needs to be within your reach to hit it"};
  return hints;
}

const std::vector<std::string_view>& TutorialManager::HintsForPlayers() {
  static const std::vector<std::string_view> hints{
      "You have less reach near the table, watch out!", "Swipe in a curve to add spin to the ball",
      "You can hold up to 4 bags", "You have more reach when using a special",
      "Top players are rewarded weekly"};
  return hints;
}

std::string TutorialManager::GetHintText() {
  int64_t trophies = 0;
  if (GameManager* game = GameManager::instance)
    trophies = game->GetPlayerInfo(words::kYou, words::kInfoTrophy).ReadInt64();
  // Players with 0 to 4 trophies get the beginners' hints, and from 5 on the others. Without a
  // game manager the count stays 0.
  const auto& hints = trophies < 5 ? HintsForNewPlayers() : HintsForPlayers();
  // The upper bound is left out, so the list's size can be passed as it is and the index stays
  // inside the list.
  return std::string(hints[static_cast<size_t>(random().Range(0, static_cast<int>(hints.size())))]);
}
