#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

class AudioSource;
class Node;

// The one sound player of the game. Every part of the game asks it for a clip by name and a
// volume; it owns the music and hall ambience (with their low-pass filters), the two on/off
// settings, and the sounds whose volume, pitch or timing is computed. It drives the engine's
// sound sources only; the audio backend makes them heard.
class AudioManager : public Behaviour {
 public:
  // The running sound player, or nullptr.
  static AudioManager* instance;

  static constexpr int kCardSlots = 6;  // bag reward cards that can sound at once

  // Sources, made when the player is created.
  AudioSource* musicSource = nullptr;
  AudioSource* ambienceSource = nullptr;
  AudioSource* mainSource = nullptr;
  AudioSource* reelSource = nullptr;
  AudioSource* targetHitsSource = nullptr;
  AudioSource* drumRollSource = nullptr;
  AudioSource* spinningSource = nullptr;
  AudioSource* swipingSuperSource = nullptr;
  Node* cardRewardSourcesHolder = nullptr;
  std::vector<AudioSource*> cardRewardSources;

  // Clips (sound assets; each names a clip rendered from assets/sounds).
  std::string waitingMusic = "waitingMusic";
  std::string hallMusic = "hallMusic";
  std::vector<std::string> hallAmbients{"hallAmbience0", "hallAmbience1", "hallAmbience2",
                                        "hallAmbience3", "hallAmbience4"};
  std::vector<std::string> hitSwooshes{"swoosh1", "swoosh2", "swoosh3"};
  std::vector<std::string> coinSounds{"coin1", "coin2", "coin3"};
  std::vector<std::string> cashSounds{"cash1", "cash2"};
  std::vector<std::string> glueSplats{"glueSplat1", "glueSplat2"};
  std::vector<std::string> glueSteps{"glueStep1", "glueStep2"};
  std::vector<std::string> titanGruntsMale{"titanGruntMale1"};
  std::vector<std::string> titanGruntsFemale{"titanGruntFemale1"};
  std::vector<std::string> maleGrunts{"maleGrunt1", "maleGrunt2", "maleGrunt3"};
  std::vector<std::string> femaleGrunts{"femaleGrunt1", "femaleGrunt2", "femaleGrunt3"};
  std::vector<std::string> talentSounds{"talent1", "talent2"};
  std::vector<std::string> robotSpeaks{"robotSpeak1", "robotSpeak2"};
  std::string tableSound1 = "table1";
  std::string tableSound2 = "table2";
  std::string spinClip = "ballSpin";
  std::string shurikenSpinClip = "shurikenSpin";
  std::string swipingSuperClip = "swipingSuper";
  std::string barFullSound = "specialBarFull";
  std::string targetHitSound = "targetHit";
  std::string targetHitsClip = "targetHitsChime";
  std::string jackpotSound = "jackpot";
  std::string drumRollClip = "drumRoll";
  std::string drumRollEndSound = "drumRollEnd";
  std::string nextRaritySound = "cardNextRarity";
  std::string revealSound = "cardReveal";
  std::string reelClip = "reelSpin";
  std::string clickSound = "click";
  std::string messageSound = "message";
  std::string trophySound = "trophy";
  std::string equipSound = "equip";
  std::string purchaseSound = "purchase";
  std::string upgradeSound = "upgrade";
  std::string bagDropSwoosh = "bagDrop";
  std::string electricBolt = "electricBolt";
  std::string snakeSound = "snake";
  std::string iceShotSound = "iceShot";
  std::string triShotSound = "triShot";
  std::string fireballSound = "fireball";
  std::string laserSound = "laser";
  std::string glueLaunch1 = "glueLaunch1";
  std::string glueLaunch2 = "glueLaunch2";
  std::string eagleCry = "eagleCry";
  std::string eagleWings = "eagleWings";
  std::string eagleFly = "eagleFly";
  std::string meteoriteLaunch = "meteoriteLaunch";
  std::string shockwaveSound = "shockwave";
  std::string aimedShotSound = "aimedShot";
  std::string smashSound = "smash";
  std::string shrinkShotSound = "shrinkShot";
  std::string shurikenLaunch = "shurikenLaunch";
  std::string cannonballSound = "cannonball";
  std::string rocketSound = "rocket";
  std::string rocketFly = "rocketFly";
  std::string curseLaunch1 = "curseLaunch1";
  std::string curseLaunch2 = "curseLaunch2";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Plays a named clip once on the main source; how every part of the game plays a sound.
  void PlayRequestedClip(std::string_view clip, float volume);
  // Selects the music: "Menu" and "Waiting" the waiting music, "Hall" the hall music; the music
  // restarts only when the clip changes.
  void ChangeMusic(std::string_view type);
  // Muffles the music and brings up the ambience on entering a hall, and the reverse on leaving.
  void EnterExitHall(bool enter);
  // Starts the ambience of a hall.
  void HandleHallAmbience(int hallIndex);
  // Applies the music setting ("faac"): the music source is on only when it is 1.
  void HandleMusicOnOff();
  // Applies the sound setting ("faab"): the listener's volume is 1 when it is 1, else 0.
  void HandleAudioOnOff();
  // The ball's spin sound at an intensity; 0 or less stops it.
  void Spin(float intensity);
  // Switches the spin sound between the normal clip and the shuriken's.
  void SetShurikenSpin(bool on);
  // The bounce sound for a surface ("Table" or "Ground") at a court point.
  void BallSurfaceSounds(std::string_view surface, bool online, Vec2 pos);
  // A random racket swoosh, louder for a miss.
  void HitSwoosh(bool miss);
  // A random grunt of the gender ("Male" or "Female").
  void HitGrunt(std::string_view gender, float volume);
  // The launch sound of a special move.
  void SuperShot(int index);
  // The bar-full sound when the special bar is full.
  void GainSpecialBars(float progress);
  // A minigame target hit: the target-hits chime at a pitch that rises with the target.
  void HitMinigameTarget(int target);
  // The jackpot of a minigame; the drum roll stops.
  void MinigameJackpotAudio();
  // The drum roll's volume, clamped to [0, 1].
  void MinigameDrumRoll(float volume);
  // A bag reward card's sound ("Next", "Claim", "ClaimMax") on its slot's source.
  void RewardCardSounds(int rewardSlot, int rarity, std::string_view soundType);
  // Plays or stops the reel spin.
  void StartStopReelSpin(bool on);
  // A button click.
  void ClickSound();
  // A quick message sent or received.
  void MessageSound(bool sending);
  // A coin sound half a second from now.
  void CoinSound();
  // A cash sound half a second from now.
  void CashSound();
  // The trophy sound half a second from now.
  void TrophySound();
  // The bag screen's drop swoosh.
  void OpenBagScreenSounds();
  // The eagle special's bolt, cry, wings and flight, in their timing.
  void EagleSoundOrder();

  // The music clip selected last.
  const std::string& currentMusic() const { return currentMusic_; }

 private:
  AudioSource* MakeSource(const char* name, Node* parent, bool loop);
  const std::string& Pick(const std::vector<std::string>& clips);
  Sequence Delayed(std::string clip, float volume, float delay);
  Sequence EagleSequence();
  bool Setting(std::string_view key) const;

  std::string currentMusic_;
  int delayedCount_ = 0;
};
