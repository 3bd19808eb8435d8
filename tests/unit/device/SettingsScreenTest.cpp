// The settings screen in the game as the window builds it: its switches change what the sound
// backend renders and the frame rate, and stay as they were set when the game starts again from
// the same settings file; the code field's commands, the links and sharing do what they say; the
// rate prompt comes once, after more than one win.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DeviceGame.h"
#include "MenuWorld.h"
#include "game/AudioManager.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiToggle.h"
#include "platform/settings/FileSettings.h"
#include "screens/settings/RateScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "services/SettingsManager.h"
#include "services/SocialManager.h"

namespace {
// The loudness of a stretch the loopback device renders now.
double Loudness(OpenAlBackend& audio) {
  std::vector<float> lead(2 * 2048);
  audio.RenderLoopback(lead.data(), 2048);
  std::vector<float> stereo(2 * 22050);
  audio.RenderLoopback(stereo.data(), 22050);
  double sum = 0;
  for (float v : stereo) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(stereo.size()));
}

SettingsScreen& OpenSettings(DeviceGame& g) {
  g.Tap(DeviceGame::FindDeep(g.canvas->content(), "Gear"));
  g.Seconds(0.3f);
  SettingsScreen* screen = g.canvas->node()->GetComponent<SettingsScreen>();
  EXPECT_TRUE(screen && screen->isOpen());
  return *screen;
}
}  // namespace

TEST(SettingsScreen, SwitchesSilenceTheSoundHoldTheFrameRateAndSurviveARestart) {
  const std::filesystem::path file = std::filesystem::path(TT_TEST_TMP) / "device_settings.txt";
  std::filesystem::remove(file);
  OpenAlBackend audio(TT_SOUND_FOLDER, TT_RECIPE_FOLDER);
  audio.advanceLoopback = false;
  if (!audio.Open(OpenAlBackend::Device::Loopback)) GTEST_SKIP() << "no OpenAL loopback device";
  {
    FileSettings settings(file);
    DeviceGame g(&settings, &audio);
    SettingsScreen& screen = OpenSettings(g);
    EXPECT_TRUE(screen.music->isOn());
    EXPECT_TRUE(screen.sound->isOn());
    EXPECT_FALSE(screen.batterySaver->isOn());
    EXPECT_GT(Loudness(audio), 0.005) << "the menu's music plays";
    EXPECT_EQ(g.game.world().app().targetFrameRate, GameManager::menuFrameRate);

    g.Tap(screen.music->node());
    EXPECT_FALSE(AudioManager::instance->musicSource->enabled());
    g.Tap(screen.sound->node());
    g.Tap(screen.batterySaver->node());
    EXPECT_EQ(g.game.world().app().targetFrameRate, SettingsManager::kBatterySaverFrameRate);
    // A hall asks for 60 a second; the saver still holds it to 30.
    g.game.world().app().targetFrameRate = 60;
    g.Frames(1);
    EXPECT_EQ(g.game.world().app().targetFrameRate, SettingsManager::kBatterySaverFrameRate);
    AudioManager::instance->PlayRequestedClip("click", 1.0f);
    g.Frames(2);
    EXPECT_LT(Loudness(audio), 1e-4) << "music and sound off: nothing is heard";
  }
  {
    // The game starts again from the same file: everything is as it was left.
    FileSettings settings(file);
    EXPECT_EQ(settings.GetInt(SettingsManager::kMusicKey, -1), 0);
    EXPECT_EQ(settings.GetInt(SettingsManager::kSoundKey, -1), 0);
    DeviceGame g(&settings, &audio);
    SettingsScreen& screen = OpenSettings(g);
    EXPECT_FALSE(screen.music->isOn());
    EXPECT_FALSE(screen.sound->isOn());
    EXPECT_TRUE(screen.batterySaver->isOn());
    EXPECT_EQ(g.game.world().app().targetFrameRate, SettingsManager::kBatterySaverFrameRate);
    AudioManager::instance->PlayRequestedClip("click", 1.0f);
    g.Frames(2);
    EXPECT_LT(Loudness(audio), 1e-4);

    // Switched on again, the music comes back and the saver lets the menus run at 40.
    g.Tap(screen.music->node());
    g.Tap(screen.sound->node());
    g.Tap(screen.batterySaver->node());
    g.game.world().app().targetFrameRate = GameManager::menuFrameRate;
    g.Frames(2);
    EXPECT_GT(Loudness(audio), 0.005);
    EXPECT_EQ(g.game.world().app().targetFrameRate, GameManager::menuFrameRate);
  }
}

TEST(SettingsScreen, TheCodeFieldLinksAndShareDoWhatTheySay) {
  DeviceGame g;
  SettingsScreen& screen = OpenSettings(g);
  SettingsManager& manager = *screen.manager;
  int logOuts = 0;
  manager.logOut = [&logOuts] { ++logOuts; };
  DeviceSettings& settings = *g.game.world().settings();

  struct Case {
    const char* entry;
    const char* message;  // the pop-up message after it
    int logOuts;
    bool settingsCleared;
  } cases[] = {
      {"HELLO", "Invalid code", 0, false},
      // Upper-cased first: the lower-case command still signs out.
      {"logout", "Invalid code", 1, false},
      {"Version", "0.1/26/none/Desktop", 1, false},
      {"reset", "Invalid code", 1, true},
  };
  for (const Case& c : cases) {
    settings.SetInt("Probe", 5);
    screen.code->SetText(c.entry);
    g.Tap(screen.redeem->node());
    EXPECT_EQ(g.Message(), c.message) << c.entry;
    EXPECT_EQ(logOuts, c.logOuts) << c.entry;
    EXPECT_EQ(settings.HasKey("Probe"), !c.settingsCleared) << c.entry;
    EXPECT_EQ(screen.code->text(), "") << "the field is emptied";
  }

  // With no remote links: the built-in privacy page opens, the store page is not provided and
  // the terms entry is hidden.
  EXPECT_FALSE(screen.terms->node()->activeSelf());
  g.Tap(screen.privacy->node());
  ASSERT_EQ(g.backend->openedUrls().size(), 1u);
  EXPECT_EQ(g.backend->openedUrls()[0], SettingsManager::kBuiltInPrivacyPage);
  g.Tap(screen.rate->node());
  EXPECT_EQ(g.Message(), "Link not provided");
  g.Tap(screen.login->node());
  EXPECT_EQ(g.Message(), "Platform sign-in is coming soon");
  // The sign-in screens' hook, once filled, is what the entry starts; a linked account shows
  // as synced.
  std::string loginFrom;
  manager.platformLogin = [&loginFrom](std::string_view from) { loginFrom = from; };
  g.Tap(screen.login->node());
  EXPECT_EQ(loginFrom, "Settings");
  manager.platformLinked = [] { return true; };
  manager.UpdateLoginButtons();
  EXPECT_EQ(screen.loginLabel->text(), "Account synced");

  // Sharing puts the invite on the clipboard and says so; a second share in the same moment
  // is ignored.
  g.Tap(screen.share->node());
  EXPECT_EQ(g.backend->GetClipboard(), "1v1 me on Tabletide Zeder\nGet it now!\n");
  EXPECT_EQ(g.Message(), "Invite copied to clipboard");
  SocialManager& social = *SocialManager::instance;
  social.ShareRoomCode("AB12");
  EXPECT_EQ(g.backend->GetClipboard(), "1v1 me on Tabletide Zeder with code:\nAB12");
  g.backend->SetClipboard("");
  social.ShareGame();
  EXPECT_EQ(g.backend->GetClipboard(), "") << "one share at a time";
  g.Frames(3);
  EXPECT_EQ(g.Message(), "AB12 copied to clipboard");

  g.Tap(screen.close->node());
  g.Seconds(0.3f);
  EXPECT_FALSE(screen.isOpen());
}

TEST(RateScreen, ComesOnceAfterMoreThanOneWin) {
  MenuWorld w;
  w.SignIn();
  SettingsManager& manager = *SettingsManager::instance;
  RateScreen& rate = *w.canvas->node()->GetComponent<RateScreen>();
  w.data->SetStats(DataManager::statsWinsKey, 1, false);
  EXPECT_FALSE(manager.PromptRateGame()) << "one win is not enough";
  w.data->SetStats(DataManager::statsWinsKey, 2, false);
  EXPECT_TRUE(manager.PromptRateGame());
  w.Seconds(0.3f);
  EXPECT_TRUE(rate.popup->isOpen());
  EXPECT_EQ(rate.text->text(), SettingsManager::kRateText);
  w.Tap(rate.later->node());
  w.Seconds(0.3f);
  EXPECT_FALSE(rate.popup->isOpen());
  w.data->SetStats(DataManager::statsWinsKey, 9, false);
  EXPECT_FALSE(manager.PromptRateGame()) << "once per device";
  EXPECT_FALSE(rate.popup->isOpen());
}

TEST(SettingsScreen, UnderANotchTheStripIsDarkenedAndEntriesMoveBelowIt) {
  struct Case {
    float notch;     // pixels the notch takes
    float expected;  // pixels the game makes way for
  } cases[] = {{0, 0}, {40, 40}, {100, SettingsManager::kLongestNotch}};
  for (const Case& c : cases) {
    DeviceGame g(nullptr, nullptr, c.notch);
    SettingsManager& manager = *SettingsManager::instance;
    EXPECT_FLOAT_EQ(manager.NotchInset(), c.expected) << c.notch;
    ASSERT_NE(manager.topDarkener, nullptr);
    EXPECT_EQ(manager.topDarkener->activeSelf(), c.expected > 0) << c.notch;
    // An entry placed at the top comes down by the notch, in its canvas's units.
    Node* entry = g.canvas->content()->CreateChild("Entry");
    entry->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, -10}, {100, 100});
    manager.FixEntryForNotch(entry);
    g.Frames(1);
    const float perUnit = g.game.world().screen().LayoutScale() * g.canvas->scale();
    EXPECT_NEAR(RectOf(entry)->position.y, -10 - c.expected / perUnit, 0.01f) << c.notch;
    if (c.expected > 0) {
      EXPECT_NEAR(RectOf(manager.topDarkener)->laidOutSize().y * perUnit, c.expected, 0.5f);
    }
  }
}
