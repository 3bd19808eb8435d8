// The collection in the game's real window with the embedded backend: the player opens the
// collection with the mouse (SDL's own events), opens an item, equips it, upgrades it while the
// coins last and is refused when they do not, renames the line-up by typing, and looks through
// every tab. What the screens draw is checked by their state and pixels, and the player's cloud
// document is read back from the backend by a second launch. Every screen is saved as a picture
// at a phone's shape and a tall phone's full size, to be looked at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ScreenshotPicture.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "common/DataValue.h"
#include "economy/CollectionManager.h"
#include "economy/StoreManager.h"
#include "flow/MatchHistory.h"
#include "flow/TutorialManager.h"
#include "game/AudioManager.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiStyle.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/DeviceSettings.h"
#include "screens/MainMenu.h"
#include "screens/OfferPopup.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionSection.h"
#include "screens/collection/ItemCard.h"
#include "screens/collection/ItemGrid.h"
#include "screens/collection/ItemScreen.h"
#include "screens/collection/LineupRenamePopup.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/LoginFlow.h"

namespace {
struct WindowShape {
  const char* name;
  int width, height;
};

// The stored inventory number of an item, read from a player document.
int32_t Inventory(const DataMap& doc, const char* type, const char* save, int index) {
  const DataMap* inventory = data::FindMap(doc, "Inventory");
  const DataMap* ofType = inventory ? data::FindMap(*inventory, type) : nullptr;
  const DataMap* saves = ofType ? data::FindMap(*ofType, save) : nullptr;
  return saves ? data::Int32(*saves, std::to_string(index)) : -1;
}

// The first line-up as stored.
const DataMap* FirstLineup(const DataMap& doc) {
  const DataMap* all = data::FindMap(doc, "LineUps");
  return all ? data::FindMap(*all, "Lineup0") : nullptr;
}

class CollectionWindowTest : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = std::filesystem::temp_directory_path() /
             (std::string("tt-collection-window-") + GetParam().name);
    std::filesystem::remove_all(folder);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = !display;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
  }
  void TearDown() override {
    Close();
    std::filesystem::remove_all(folder);
  }
  // The game as the window builds it: the menus, with the embedded backend on a fresh folder.
  void Launch() {
    services = OnlineServices::Start({"", folder});
    ASSERT_NE(services, nullptr);
    GameWorldOptions options;
    options.seed = 9;
    options.settings = &settings;
    // A player who has been through the tutorial: the menu comes first.
    settings.SetInt(DataManager::lastVersionPref, DataManager::kDeviceSettingsVersion);
    settings.SetInt(DataManager::completedTutorialPref, 1);
    options.online = services.get();
    options.menus = true;
    game = std::make_unique<GameWorld>(options);
    game->world().SetAudio(&silent);
    window.Attach(game->world());
    game->Build();
    game->world().SetRenderer(nullptr);  // frames between pictures are not drawn
  }
  void Close() {
    if (game) {
      window.Detach(game->world());
      game->world().SetAudio(nullptr);
    }
    game.reset();
    services.reset();
  }
  // One frame of 1/60 s with the window's events.
  void Frame() {
    window.PumpEvents(game->world());
    game->world().Step(1.0f / 60.0f);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) Frame();
  }
  // Runs frames with short real pauses (the backend answers from its own threads).
  bool RunUntil(const std::function<bool()>& condition, double wallSeconds = 20.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < end) {
      Frame();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  UiCanvas& Canvas() const { return *UiCanvas::Of(game->menu()->node()); }
  // A node's middle as a screen pixel (origin bottom-left).
  Vec2 PixelOf(const Node* node) const {
    UiCanvas& canvas = Canvas();
    return canvas.CanvasToScreen(
        canvas.node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center())));
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  // A click of the left mouse button on a node, as SDL's own events.
  void Click(const Node* node) {
    Vec2 pixel = PixelOf(node);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(std::lround(pixel.x));
      e.button.y = static_cast<int>(std::lround(window.pixelHeight() - pixel.y));
      Push(e);
      Frame();
    }
    Frame();
  }
  // Draws a frame and saves the window's picture under a name.
  std::unique_ptr<ScreenshotPicture> Save(const std::string& what) {
    window.Attach(game->world());
    Frame();
    std::filesystem::path file =
        std::filesystem::path(TT_SHOT_FOLDER) /
        (std::string("collection_") + GetParam().name + "_" + what + ".png");
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    game->world().SetRenderer(nullptr);
    return std::make_unique<ScreenshotPicture>(file.string());
  }
  // The picture's pixel at a node's middle moved by an offset in canvas units.
  Rgb PixelAt(const ScreenshotPicture& picture, const Node* node, Vec2 offset = {}) const {
    UiCanvas& canvas = Canvas();
    Vec2 p = canvas.CanvasToScreen(
        canvas.node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center())) +
        offset);
    int x = std::clamp(static_cast<int>(p.x), 0, picture.width() - 1);
    int y = std::clamp(picture.height() - 1 - static_cast<int>(p.y), 0, picture.height() - 1);
    return picture.At(x, y);
  }
  static int Distance(Rgb a, Color b) {
    return std::abs(a.r - static_cast<int>(b.r * 255)) +
           std::abs(a.g - static_cast<int>(b.g * 255)) +
           std::abs(a.b - static_cast<int>(b.b * 255));
  }

  SdlWindow window;
  MemorySettings settings;
  SilentAudioBackend silent;
  std::filesystem::path folder;
  std::unique_ptr<OnlineServices> services;
  std::unique_ptr<GameWorld> game;
};
}  // namespace

TEST_P(CollectionWindowTest, AnItemIsEquippedAndUpgradedWithTheMouseAndTheDocumentKeepsIt) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return services->loaded(); }));
  // A new player names itself and enters the game.
  LoginFlow& login = *LoginFlow::instance;
  ASSERT_TRUE(RunUntil([&] { return login.state() == LoginFlow::State::Naming; }));
  ASSERT_TRUE(login.ConfirmPlayerName("Collector"));
  ASSERT_TRUE(RunUntil([&] { return login.state() == LoginFlow::State::InMenu; }));
  Seconds(1.0f);
  // A new player's first start is the tutorial: walked through to its end, it lands on the menu.
  TutorialManager& tutorial = *TutorialManager::instance;
  for (int i = 0; tutorial.tutorialOn && i < 200; ++i) {
    tutorial.UpdateTutorialPhase("");
    Frame();
  }
  ASSERT_TRUE(RunUntil([&] { return game->menu()->node()->ActiveInHierarchy(); }));
  Seconds(1.0f);
  CollectionManager& items = *CollectionManager::instance;
  CloudManager& cloud = *CloudManager::instance;
  ASSERT_EQ(items.RequestAmount("Currency"), 300);  // a new player's coins
  // Bags brought three copies of an uncommon racket (two levels) and a new shoe.
  items.ObtainItem("Racket", 1, 3, true);
  items.ObtainItem("Shoe", 1, 1, true);
  MainMenu& menu = *game->menu();
  CollectionSection& section = *Canvas().node()->GetComponent<CollectionSection>();

  // The collection tab shows that something waits there; it opens on the rackets.
  Seconds(0.6f);
  EXPECT_TRUE(menu.badges[MainMenu::kCollection]->shown());
  Click(menu.pager->grouppi->children()[MainMenu::kCollection].get());
  Seconds(1.0f);
  ASSERT_EQ(menu.current(), MainMenu::kCollection);
  EXPECT_FALSE(menu.badges[MainMenu::kCollection]->shown());
  ItemGrid& rackets = *section.GridOf("Racket");
  // Owned first: the uncommon racket, then the starter; then the rest by rarity.
  ASSERT_GE(rackets.order().size(), 2u);
  EXPECT_EQ(rackets.order()[0], 1);
  EXPECT_EQ(rackets.order()[1], 0);
  ItemCard& card = *rackets.CardOf(1);
  EXPECT_TRUE(card.upgrades->shown());  // two upgrades wait
  EXPECT_EQ(card.upgrades->count(), 2);
  EXPECT_TRUE(card.newTag->shown());  // and it is new
  EXPECT_TRUE(section.tabs[CollectionSection::kRackets].upgrades->shown());
  EXPECT_TRUE(section.tabs[CollectionSection::kShoes].news->shown());
  EXPECT_TRUE(rackets.CardOf(2)->lock->activeSelf());  // not owned: locked
  {
    auto shot = Save("rackets");
    ASSERT_TRUE(shot->ok());
    // The owned uncommon card is drawn in its rarity's green, the locked one dark.
    EXPECT_LT(Distance(PixelAt(*shot, card.node(), {-110, -40}), Color::FromBytes(96, 200, 92)),
              120);
    EXPECT_LT(PixelAt(*shot, rackets.CardOf(2)->node(), {-110, -40}).g, 130);
  }

  // The item screen: its upgrade costs 100 coins.
  Click(card.node());
  Seconds(0.5f);
  ItemScreen& screen = *section.itemScreen;
  ASSERT_TRUE(screen.isOpen());
  EXPECT_FALSE(card.newTag->shown());  // looked at
  EXPECT_TRUE(screen.upgrade->node()->ActiveInHierarchy());
  EXPECT_EQ(ScreenLook::LabelOf(screen.upgrade)->text(), "Upgrade 100<sprite=0>");
  EXPECT_EQ(screen.level->text(), "level 1");
  EXPECT_TRUE(screen.equip->node()->ActiveInHierarchy());
  Save("item");

  // Equipped: the screen closes and the line-up holds the racket, with the equip sound.
  const auto& played = AudioManager::instance->mainSource->history;
  auto heard = [&played](const char* clip) {
    return std::count(played.begin(), played.end(), clip);
  };
  const auto equips = heard("equip");
  Click(screen.equip->node());
  Seconds(0.5f);
  EXPECT_FALSE(screen.isOpen());
  EXPECT_EQ(items.GetSelectedItemIndex("Racket"), 1);
  EXPECT_TRUE(card.equipped->activeSelf());
  EXPECT_EQ(heard("equip"), equips + 1);

  // Upgraded once for 100 coins: the rows count up.
  Click(card.node());
  Seconds(0.5f);
  ASSERT_TRUE(screen.isOpen());
  EXPECT_TRUE(screen.equippedMark->node()->ActiveInHierarchy());
  const auto purchases = heard("purchase"), upgrades = heard("upgrade");
  Click(screen.upgrade->node());
  Seconds(3.0f);
  // The purchase, then each of the two stat rows counting up.
  EXPECT_EQ(heard("purchase"), purchases + 1);
  EXPECT_EQ(heard("upgrade"), upgrades + 2);
  EXPECT_EQ(items.RequestAmount("Currency"), 200);
  EXPECT_EQ(items.ReadItemSave("Racket", "Upgrade", 1), 1);
  EXPECT_EQ(screen.level->text(), "level 2");
  EXPECT_EQ(ScreenLook::LabelOf(screen.upgrade)->text(), "Upgrade 500<sprite=0>");
  EXPECT_EQ(screen.rows[0].value->text(), "3");  // strength 2 + one level
  Save("item_upgraded");

  // The next level costs 500: refused, nothing taken, and the coin offers open.
  Click(screen.upgrade->node());
  Seconds(0.6f);
  EXPECT_EQ(items.RequestAmount("Currency"), 200);
  EXPECT_EQ(items.ReadItemSave("Racket", "Upgrade", 1), 1);
  ASSERT_NE(StoreManager::instance, nullptr);
  EXPECT_TRUE(StoreManager::instance->offersScreenShown);
  Save("item_refused");
  OfferPopup& offers = *Canvas().node()->GetComponent<OfferPopup>();
  EXPECT_TRUE(offers.isOpen());
  Click(offers.close->node());
  Seconds(0.5f);
  Click(screen.close->node());
  Seconds(0.5f);
  EXPECT_FALSE(screen.isOpen());

  // The line-up renamed by typing.
  Click(section.rename->node());
  Seconds(0.5f);
  LineupRenamePopup& rename = *section.renamePopup;
  ASSERT_TRUE(rename.isOpen());
  EXPECT_EQ(rename.field->text(), "Lineup 1");
  for (int i = 0; i < 8; ++i) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    Push(e);
  }
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, "Attack", sizeof(typed.text.text));
  Push(typed);
  Seconds(0.2f);
  EXPECT_EQ(rename.field->text(), "Attack");
  Save("rename");
  Click(rename.save->node());
  Seconds(0.5f);
  EXPECT_FALSE(rename.isOpen());
  EXPECT_EQ(section.lineupName->text(), "Attack");

  // Two matches played meanwhile, for the history.
  DataList history;
  MatchHistory::AppendMatchRecord(
      history, MatchHistory::MakeMatchRecord("You", "Rally Fox", 0, 3, "You", 5, 3, 0, 4, 0));
  MatchHistory::AppendMatchRecord(
      history, MatchHistory::MakeMatchRecord("You", "Ace", 0, 5, "Opponent", 2, 5, 0, 7, 1));
  cloud.Write("MatchHistory", DataValue(std::move(history)));

  // Every other tab.
  const char* names[] = {"rackets",  "skins",   "shoes", "trainings", "grips",
                         "specials", "avatars", "chats", "history",   "lineups"};
  for (int t = 1; t < CollectionSection::kTabCount; ++t) {
    Click(section.tabs[static_cast<size_t>(t)].button->node());
    Seconds(0.4f);
    EXPECT_EQ(section.tab(), t);
    Save(names[t]);
  }
  // A special's item screen tells what the special does.
  Click(section.tabs[CollectionSection::kSpecials].button->node());
  Seconds(0.4f);
  Click(section.GridOf("Move")->CardOf(0)->node());
  Seconds(0.5f);
  ASSERT_TRUE(screen.isOpen());
  EXPECT_TRUE(screen.description->node()->activeSelf());
  EXPECT_FALSE(screen.description->text().empty());
  Save("item_special");
  Click(screen.close->node());
  Seconds(0.4f);
  Click(section.tabs[CollectionSection::kRackets].button->node());

  // The document as the game wrote it, and as the backend keeps it for the next launch.
  const DataMap written = cloud.yourData;
  EXPECT_EQ(Inventory(written, "Racket", "Upgrade", 1), 1);
  Close();
  Launch();
  ASSERT_TRUE(RunUntil([&] { return services->loaded(); }));
  const DataMap& stored = CloudManager::instance->yourData;
  EXPECT_EQ(Inventory(stored, "Racket", "Upgrade", 1), 1);
  EXPECT_EQ(Inventory(stored, "Racket", "Ownage", 1), 3);
  EXPECT_EQ(data::Int32(stored, "coins"), 200);
  const DataMap* lineup = FirstLineup(stored);
  ASSERT_NE(lineup, nullptr);
  EXPECT_EQ(data::Int32(*lineup, "Racket"), 1);
  EXPECT_EQ(data::Text(*lineup, "Name"), "Attack");
}

INSTANTIATE_TEST_SUITE_P(Shapes, CollectionWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });
