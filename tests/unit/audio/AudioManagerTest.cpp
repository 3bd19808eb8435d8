// The sound player's rules, heard through the silent backend, which writes down every sound it
// was asked to start with its effective volume and pitch.
#include <gtest/gtest.h>

#include <optional>

#include "game/AudioManager.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

namespace {
using Played = SilentAudioBackend::Played;

class AudioManagerTest : public ::testing::Test {
 protected:
  // The silent backend is attached before the manager is created, and the frame afterwards lets
  // the opening music reach it. Every test therefore begins with a waitingMusic entry already
  // written down, which is why those that count sounds clear the log first.
  void SetUp() override {
    world.SetAudio(&silent);
    audio = world.CreateBehaviour<AudioManager>("AudioManager", nullptr);
    Frame();
  }
  void Frame(int n = 1) { headless.RunFrames(n); }
  // What started on a source since the last clear.
  std::vector<Played> On(const std::string& source) const {
    // Copies the matching entries in the order they started, so a result kept by a test survives a
    // later Clear and can be checked by index.
    std::vector<Played> out;
    for (const Played& p : silent.played())
      if (p.source == source) out.push_back(p);
    return out;
  }
  // Gives the earliest play of the clip on whichever source it was, or nothing if it never
  // started. A second play of the same clip goes unnoticed here, so tests that count go through On
  // or walk the log themselves.
  std::optional<Played> Find(const std::string& clip) const {
    for (const Played& p : silent.played())
      if (p.clip == clip) return p;
    return std::nullopt;
  }

  World world{3};
  HeadlessBackend headless{world};
  SilentAudioBackend silent;
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, RegistersItselfAndStartsWithTheWaitingMusic) {
  EXPECT_EQ(AudioManager::instance, audio);
  ASSERT_EQ(On("musicSource").size(), 1u);
  EXPECT_EQ(On("musicSource")[0].clip, "waitingMusic");
  EXPECT_NEAR(On("musicSource")[0].volume, 0.54f, 1e-6);
  EXPECT_TRUE(audio->musicSource->isPlaying());
}

TEST_F(AudioManagerTest, MusicRestartsOnlyWhenTheClipChanges) {
  silent.Clear();
  // Both words stand for waitingMusic, which has been playing since SetUp, so neither may write a
  // new entry.
  audio->ChangeMusic("Menu");
  audio->ChangeMusic("Waiting");
  Frame();
  EXPECT_TRUE(On("musicSource").empty()) << "the waiting music must not restart";
  audio->ChangeMusic("Hall");
  Frame();
  ASSERT_EQ(On("musicSource").size(), 1u);
  EXPECT_EQ(On("musicSource")[0].clip, "hallMusic");
  audio->ChangeMusic("Hall");
  audio->ChangeMusic("Shop");  // not a music word: nothing changes
  Frame();
  EXPECT_EQ(On("musicSource").size(), 1u);
  EXPECT_EQ(audio->currentMusic(), "hallMusic");
  // The log was not cleared after the hall music, so this change back must be the second entry.
  audio->ChangeMusic("Menu");
  Frame();
  ASSERT_EQ(On("musicSource").size(), 2u);
  EXPECT_EQ(On("musicSource")[1].clip, "waitingMusic");
}

TEST_F(AudioManagerTest, SoundSettingSilencesEverythingMusicSettingOnlyTheMusic) {
  // Sound off: the listener is silent, so the music is too, though it keeps its place.
  headless.settings().SetInt("faab", 0);
  // Writing the setting is only half of the switch: the handler called after it carries the value
  // over to the world's volume, and the next frame shows it at the listener.
  audio->HandleAudioOnOff();
  Frame();
  EXPECT_EQ(world.audioVolume, 0.0f);
  EXPECT_EQ(silent.listenerVolume(), 0.0f);
  headless.settings().SetInt("faab", 1);
  audio->HandleAudioOnOff();
  Frame();
  EXPECT_EQ(silent.listenerVolume(), 1.0f);

  // Music off: only the music source goes quiet; effects still play.
  headless.settings().SetInt("faac", 0);
  audio->HandleMusicOnOff();
  // Cleared before the music is changed, so a hallMusic entry could only come from a source that
  // ignored the switch. The log then stays uncleared to the end of the test, and the single entry
  // found there proves that the clip started once, after the music was switched back on.
  silent.Clear();
  audio->ChangeMusic("Hall");
  audio->ClickSound();
  Frame();
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_TRUE(On("musicSource").empty());
  EXPECT_TRUE(Find("click").has_value());
  EXPECT_EQ(silent.listenerVolume(), 1.0f);

  // Music back on: the music chosen meanwhile plays.
  headless.settings().SetInt("faac", 1);
  audio->HandleMusicOnOff();
  Frame();
  ASSERT_EQ(On("musicSource").size(), 1u);
  EXPECT_EQ(On("musicSource")[0].clip, "hallMusic");
  EXPECT_TRUE(audio->musicSource->isPlaying());
}

// A missing key acts like 1. The values 2 for the sound and -1 for the music both switch off, so a
// handler that merely tested for nonzero would fail here.
TEST_F(AudioManagerTest, UnsetSettingsCountAsOnAndOddValuesAsOff) {
  audio->HandleAudioOnOff();
  audio->HandleMusicOnOff();
  EXPECT_EQ(world.audioVolume, 1.0f);
  EXPECT_TRUE(audio->musicSource->enabled());
  headless.settings().SetInt("faab", 2);
  headless.settings().SetInt("faac", -1);
  audio->HandleAudioOnOff();
  audio->HandleMusicOnOff();
  EXPECT_EQ(world.audioVolume, 0.0f);
  EXPECT_FALSE(audio->musicSource->enabled());
}

TEST_F(AudioManagerTest, SpinFollowsIntensityAndStopsAtZero) {
  silent.Clear();
  audio->Spin(0.5f);
  Frame();
  ASSERT_EQ(On("spinningSource").size(), 1u);
  EXPECT_NEAR(audio->spinningSource->volume, 0.2f, 1e-6);
  EXPECT_NEAR(audio->spinningSource->pitch, 0.9f, 1e-6);
  audio->Spin(1.0f);  // already sounding: only volume and pitch follow
  Frame();
  // Still one entry in an uncleared log, so the louder spin adjusted the running sound and did not
  // start it again.
  EXPECT_EQ(On("spinningSource").size(), 1u);
  EXPECT_NEAR(audio->spinningSource->volume, 0.4f, 1e-6);
  EXPECT_NEAR(audio->spinningSource->pitch, 1.4f, 1e-6);
  audio->Spin(0.0f);
  Frame();
  EXPECT_FALSE(audio->spinningSource->isPlaying());
  audio->Spin(0.01f);
  Frame();
  EXPECT_EQ(On("spinningSource").size(), 2u) << "a positive spin restarts the sound";
  EXPECT_TRUE(audio->spinningSource->isPlaying());
  // Changing the clip while the spin sounds must start the new one on the same source, so the
  // newest entry is the one to look at.
  audio->SetShurikenSpin(true);
  Frame();
  EXPECT_EQ(On("spinningSource").back().clip, "shurikenSpin");
}

// Only a positive y counts as the far half: y = 2 plays table2, while -2 and the net line at 0
// play table1. The ground keeps table1 even at y = 6, only quieter, at 0.15 against 0.5.
TEST_F(AudioManagerTest, BouncesSoundByHalfAndSurface) {
  struct Case {
    const char* surface;
    Vec2 pos;
    // Null marks a surface that must start nothing on mainSource.
    const char* clip;
    float volume;
  } cases[] = {{"Table", {0.0f, 2.0f}, "table2", 0.5f},
               {"Table", {0.0f, -2.0f}, "table1", 0.5f},
               {"Table", {0.0f, 0.0f}, "table1", 0.5f},
               {"Ground", {4.0f, 6.0f}, "table1", 0.15f},
               {"Water", {0.0f, 0.0f}, nullptr, 0.0f}};
  for (const Case& c : cases) {
    silent.Clear();
    audio->BallSurfaceSounds(c.surface, false, c.pos);
    Frame();
    if (!c.clip) {
      EXPECT_TRUE(On("mainSource").empty()) << c.surface;
      continue;
    }
    ASSERT_EQ(On("mainSource").size(), 1u) << c.surface;
    EXPECT_EQ(On("mainSource")[0].clip, c.clip) << c.surface << " " << c.pos.y;
    EXPECT_NEAR(On("mainSource")[0].volume, c.volume, 1e-6);
  }
}

// Move 7 is left out because part of its sounds come later than the single frame run here; the
// eagle test below covers it. Moves 16, -1 and 99 must start nothing.
TEST_F(AudioManagerTest, SpecialLaunchSoundsFollowTheMoveTable) {
  struct Case {
    int move;
    // Clip and volume pairs in the order they must start, since the log is compared index by
    // index.
    std::vector<std::pair<std::string, float>> sounds;
  };
  std::vector<Case> cases = {
      {0, {{"electricBolt", 0.5f}}},
      {1, {{"snake", 0.4f}}},
      {2, {{"iceShot", 0.6f}}},
      {3, {{"triShot", 0.7f}, {"electricBolt", 0.2f}}},
      {4, {{"fireball", 0.7f}, {"electricBolt", 0.3f}}},
      {5, {{"laser", 0.6f}}},
      {6, {{"glueLaunch1", 0.5f}, {"glueLaunch2", 0.5f}}},
      {8, {{"electricBolt", 0.1f}, {"meteoriteLaunch", 0.8f}}},
      {9, {{"shockwave", 0.6f}}},
      {10, {{"aimedShot", 0.5f}, {"smash", 0.3f}}},
      {11, {{"shrinkShot", 0.5f}, {"electricBolt", 0.3f}}},
      {12, {{"shurikenLaunch", 0.8f}}},
      {13, {{"cannonball", 0.8f}, {"electricBolt", 0.1f}}},
      {14, {{"rocket", 0.8f}, {"rocketFly", 0.8f}}},
      {15, {{"electricBolt", 0.1f}, {"curseLaunch1", 0.7f}, {"curseLaunch2", 0.7f}}},
      {16, {}},
      {-1, {}},
      {99, {}},
  };
  for (const Case& c : cases) {
    silent.Clear();
    audio->SuperShot(c.move);
    Frame();
    auto played = On("mainSource");
    ASSERT_EQ(played.size(), c.sounds.size()) << "move " << c.move;
    for (size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(played[i].clip, c.sounds[i].first) << "move " << c.move;
      EXPECT_NEAR(played[i].volume, c.sounds[i].second, 1e-6) << "move " << c.move;
    }
  }
}

// Each delayed sound is caught between two checks, counted from the first frame: the wings are
// absent at 0.3 s and there by 0.4 s, the flight is absent at 0.4 s and there by 0.52 s. A change
// to the delays has to stay inside these gaps.
TEST_F(AudioManagerTest, EagleSoundsKeepTheirTimingAndRestart) {
  silent.Clear();
  audio->SuperShot(7);
  Frame();
  EXPECT_NEAR(Find("electricBolt")->volume, 0.05f, 1e-6);
  EXPECT_NEAR(Find("eagleCry")->volume, 0.7f, 1e-6);
  EXPECT_FALSE(Find("eagleWings"));
  headless.RunFor(0.3);
  EXPECT_FALSE(Find("eagleWings"));
  headless.RunFor(0.1);
  ASSERT_TRUE(Find("eagleWings"));
  EXPECT_NEAR(Find("eagleWings")->volume, 0.6f, 1e-6);
  EXPECT_FALSE(Find("eagleFly"));
  headless.RunFor(0.12);
  ASSERT_TRUE(Find("eagleFly"));
  EXPECT_NEAR(Find("eagleFly")->volume, 0.4f, 1e-6);

  // Fired again before the wings, the sequence starts over: one wing sound, not two.
  silent.Clear();
  audio->EagleSoundOrder();
  // The second call comes at 0.2 s, before the first one's wings are due. The full second that
  // follows is long enough for both sequences, so one that was not cancelled would show up as a
  // second wing sound.
  headless.RunFor(0.2);
  audio->EagleSoundOrder();
  headless.RunFor(1.0);
  int wings = 0;
  for (const Played& p : silent.played()) wings += p.clip == "eagleWings";
  EXPECT_EQ(wings, 1);
}

// The three waits run side by side and not one after another: nothing has sounded at 0.45 s, and
// all three have by 0.55 s. Sounds due together keep the order of the calls, which puts the trophy
// last.
TEST_F(AudioManagerTest, DelayedRewardSoundsWaitHalfASecondEach) {
  silent.Clear();
  audio->CoinSound();
  audio->CoinSound();
  audio->TrophySound();
  headless.RunFor(0.45);
  EXPECT_TRUE(silent.played().empty());
  headless.RunFor(0.1);
  ASSERT_EQ(silent.played().size(), 3u) << "two coins and a trophy";
  for (const Played& p : silent.played()) EXPECT_NEAR(p.volume, 0.6f, 1e-6);
  EXPECT_EQ(silent.played()[2].clip, "trophy");
  // Searching backwards from position 0 can only match at the start, so this accepts any clip
  // whose name begins with "coin".
  EXPECT_EQ(silent.played()[0].clip.rfind("coin", 0), 0u);
}

TEST_F(AudioManagerTest, HallEntryMufflesTheMusicAndLeavingMufflesTheAmbience) {
  audio->EnterExitHall(true);
  // Read without running a frame, so the call itself must set the cutoffs and volumes. The two
  // sources trade places: inside, the music is cut at 650 and the ambience is open at 22000;
  // outside, the music is open again and the ambience is cut at 3000 with its volume at 0.
  EXPECT_EQ(audio->musicSource->lowPassCutoff, 650.0f);
  EXPECT_NEAR(audio->musicSource->volume, 0.4f, 1e-6);
  EXPECT_EQ(audio->ambienceSource->lowPassCutoff, 22000.0f);
  EXPECT_NEAR(audio->ambienceSource->volume, 0.5f, 1e-6);
  EXPECT_EQ(audio->currentMusic(), "hallMusic");
  audio->EnterExitHall(false);
  EXPECT_EQ(audio->musicSource->lowPassCutoff, 22000.0f);
  EXPECT_NEAR(audio->musicSource->volume, 0.54f, 1e-6);
  EXPECT_EQ(audio->ambienceSource->lowPassCutoff, 3000.0f);
  EXPECT_EQ(audio->ambienceSource->volume, 0.0f);

  silent.Clear();
  audio->HandleHallAmbience(2);
  Frame();
  ASSERT_EQ(On("ambienceSource").size(), 1u);
  EXPECT_EQ(On("ambienceSource")[0].clip, "hallAmbience2");
  EXPECT_TRUE(On("ambienceSource")[0].loop);
  audio->HandleHallAmbience(40);  // a hall without ambience: the old one stops, nothing starts
  Frame();
  // The count includes the entry from hall 2, so one means that hall 40 added nothing.
  EXPECT_EQ(On("ambienceSource").size(), 1u);
  EXPECT_FALSE(audio->ambienceSource->isPlaying());
}

// The first argument picks the source, so slot 1 sounds on cardSource1. The pitches, 1.1 for a 3
// and 1.3 for a 5, fit 0.8 plus 0.1 times the second argument.
TEST_F(AudioManagerTest, CardSoundsRiseWithRarityAndIgnoreUnknownSlots) {
  silent.Clear();
  audio->RewardCardSounds(1, 3, "Next");
  audio->RewardCardSounds(1, 3, "Claim");
  audio->RewardCardSounds(2, 5, "ClaimMax");
  // The slots -1 and kCardSlots lie just outside the valid range on either side, and "Spin" is not
  // a card action. The total of four at the end, two for each valid slot, shows that these three
  // calls were dropped and did not land on another source.
  audio->RewardCardSounds(-1, 3, "Claim");
  audio->RewardCardSounds(AudioManager::kCardSlots, 3, "Claim");
  audio->RewardCardSounds(0, 3, "Spin");
  Frame();
  auto one = On("cardSource1");
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].clip, "cardNextRarity");
  EXPECT_NEAR(one[0].volume, 0.85f, 1e-6);
  EXPECT_NEAR(one[0].pitch, 1.1f, 1e-6);
  EXPECT_EQ(one[1].clip, "cardReveal");
  EXPECT_NEAR(one[1].volume, 0.8f, 1e-6);
  auto two = On("cardSource2");
  // A single ClaimMax call starts both of these sounds, whereas slot 1 needed a Next and a Claim
  // for its two.
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[0].volume, 1.2f, 1e-6);
  EXPECT_NEAR(two[1].volume, 1.0f, 1e-6);
  EXPECT_NEAR(two[0].pitch, 1.3f, 1e-6);
  EXPECT_EQ(silent.played().size(), 4u);
}

TEST_F(AudioManagerTest, MinigameTargetsDrumRollAndJackpot) {
  silent.Clear();
  audio->HitMinigameTarget(3);
  Frame();
  ASSERT_EQ(On("targetHitsSource").size(), 1u);
  EXPECT_NEAR(On("targetHitsSource")[0].pitch, 1.05f, 1e-6);
  EXPECT_NEAR(Find("targetHit")->volume, 0.7f, 1e-6);

  // Volumes outside 0 to 1 are clamped: 1.7 becomes 1 and -0.3 becomes 0.
  audio->MinigameDrumRoll(1.7f);
  EXPECT_EQ(audio->drumRollSource->volume, 1.0f);
  audio->MinigameDrumRoll(-0.3f);
  EXPECT_EQ(audio->drumRollSource->volume, 0.0f);
  audio->MinigameDrumRoll(0.6f);
  Frame();
  EXPECT_TRUE(audio->drumRollSource->isPlaying());
  // The jackpot has to end the running drum roll as well as play its own two sounds.
  audio->MinigameJackpotAudio();
  Frame();
  EXPECT_FALSE(audio->drumRollSource->isPlaying());
  EXPECT_NEAR(Find("jackpot")->volume, 0.7f, 1e-6);
  EXPECT_NEAR(Find("drumRollEnd")->volume, 0.7f, 1e-6);
}

TEST_F(AudioManagerTest, GruntsSwooshesAndSmallSounds) {
  silent.Clear();
  audio->HitGrunt("Female", 0.5f);
  audio->HitGrunt("Male", 0.5f);
  audio->HitGrunt("Robot", 0.5f);
  audio->HitSwoosh(true);
  audio->HitSwoosh(false);
  audio->GainSpecialBars(0.99f);
  audio->GainSpecialBars(1.0f);
  audio->MessageSound(false);
  audio->OpenBagScreenSounds();
  audio->PlayRequestedClip("", 1.0f);
  Frame();
  // Ten requests leave seven entries, in the order of the calls, so the indexes below shift if a
  // silent request starts to sound or another falls silent.
  auto played = On("mainSource");
  ASSERT_EQ(played.size(), 7u);
  // The grunts are matched by the start of their names only. The same request of 0.5 comes out at
  // 0.4 for the female voice and unchanged for the male one.
  EXPECT_EQ(played[0].clip.rfind("femaleGrunt", 0), 0u);
  EXPECT_NEAR(played[0].volume, 0.4f, 1e-6);
  EXPECT_EQ(played[1].clip.rfind("maleGrunt", 0), 0u);
  EXPECT_NEAR(played[1].volume, 0.5f, 1e-6);
  EXPECT_NEAR(played[2].volume, 0.8f, 1e-6);
  EXPECT_NEAR(played[3].volume, 0.5f, 1e-6);
  EXPECT_EQ(played[4].clip, "specialBarFull");
  EXPECT_NEAR(played[4].volume, 0.4f, 1e-6);
  EXPECT_EQ(played[5].clip, "message");
  EXPECT_NEAR(played[6].volume, 0.8f, 1e-6);

  audio->StartStopReelSpin(true);
  Frame();
  EXPECT_TRUE(audio->reelSource->isPlaying());
  audio->StartStopReelSpin(false);
  Frame();
  EXPECT_FALSE(audio->reelSource->isPlaying());
}
}  // namespace
