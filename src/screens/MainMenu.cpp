#include "screens/MainMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "flow/GameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/BottomBarScript.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiGroup.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/MatchStarter.h"
#include "screens/PlaySection.h"
#include "screens/ScreenLook.h"

namespace {
const std::vector<std::string> kNames = {"Store", "Collection", "Play", "Events", "Leaderboard"};
const std::vector<std::string> kIcons = {"iconStore", "iconCollection", "iconPlay", "iconEvents",
                                         "iconLeaderboard"};
constexpr Color kBackTop = Color::FromBytes(0x1d, 0x2a, 0x66);
constexpr Color kBackBottom = Color::FromBytes(0x27, 0x36, 0x7a);

// One tab of the bottom bar: the section's picture, rising when it is close to the marker, and
// its name under it.
Node* MakeTab(Node* group, int index) {
  const size_t i = static_cast<size_t>(index);
  Node* tab = UiFactory::Box(group, "Tab" + std::to_string(index));
  auto* script = tab->AddComponent<BottomBarScript>();
  script->symbol =
      ScreenLook::Icon(tab, "Symbol", i < kIcons.size() ? kIcons[i] : "iconStar")->node();
  RectOf(script->symbol)->Place(UiAnchor::Center, {0, 12}, {118, 118});
  script->symbolRestY = 12.0f;
  UiLabel* label =
      ScreenLook::Label(tab, "Label", i < kNames.size() ? kNames[i] : "", UiStyle::kSmall);
  RectOf(label->node())->FillWidth(0.5f, 48, -20, 0);
  label->wrap = false;
  script->label = label->node();
  UiBadge* badge = UiFactory::Badge(tab, "Badge");
  RectOf(badge->node())->Place(UiAnchor::TopRight, {-22, -22}, {64, 64});
  badge->node()->GetComponent<Sprite>()->picture = "badge";
  badge->node()->GetComponent<Sprite>()->slice = {};
  return tab;
}
}  // namespace

MainMenu* MainMenu::Build(UiCanvas& canvas, GameManager& game, MatchStarter& starter) {
  Node* root = UiFactory::Box(canvas.content(), "MainMenu");
  root->AddComponent<UiGroup>();
  auto* menu = root->AddComponent<MainMenu>();
  menu->game = &game;
  menu->starter = &starter;
  menu->canvas = &canvas;

  // The menu's backdrop: navy, lighter toward the thumb; on a tablet it fills the sides too.
  menu->backdrop = UiFactory::Box(canvas.backdrop(), "MenuBackdrop");
  UiFactory::AddPicture(menu->backdrop, "uiSolid", kBackTop, true);
  Node* lower = UiFactory::Box(menu->backdrop, "Lower");
  RectOf(lower)->anchorMax = {1, 0.55f};
  UiFactory::AddPicture(lower, "uiSolid", kBackBottom, true);

  menu->pager = UiFactory::Pager(root, "Pager", kNames, kIcons, kBarHeight);
  menu->pager->forceToHoriIndexAtStart = kPlay;
  menu->pager->tabFactory = [](Node* group, int index) { return MakeTab(group, index); };
  ScreenLook::DressPanel(menu->pager->bottomBarArea, "panelBottomBar", Color::White(), 1.0f);
  ScreenLook::DressPanel(menu->pager->selectedTabToMove, "panelTabSelected", Color::White(), 0.8f);
  for (int i = 0; i < kSections; ++i)
    menu->pager->OnSectionEnterMethods.push_back([menu, i] { menu->Entered(i); });

  // Back: another section goes to play; play asks whether to leave. During a match the menu is
  // hidden and Back is not the menu's.
  canvas.navigator().ResetTo(root, [menu] {
    if (!menu->node()->activeSelf()) return true;
    if (menu->current() != kPlay) {
      menu->GoTo(kPlay);
      return true;
    }
    if (menu->onBackAtPlay) menu->onBackAtPlay();
    return true;
  });
  return menu;
}

Node* MainMenu::Page(int section) const {
  if (!pager || !pager->contentToMove) return nullptr;
  const auto& pages = pager->contentToMove->children();
  if (section < 0 || section >= static_cast<int>(pages.size())) return nullptr;
  return pages[static_cast<size_t>(section)]->Find("Content");
}

void MainMenu::Open() {
  pager->Build();
  const auto& tabs = pager->grouppi->children();
  for (size_t i = 0; i < badges.size() && i < tabs.size(); ++i)
    badges[i] = tabs[i]->Find("Badge")->GetComponent<UiBadge>();
  // The marker stands a little above the bar, as a raised tab.
  if (UiRect* m = RectOf(pager->selectedTabToMove)) {
    m->anchorMin.y = 0;
    m->anchorMax.y = 1;
    m->size.y = -10;
    m->position.y = 26;
  }
}

void MainMenu::GoTo(int section) {
  if (pager) pager->TabPressed(section);
}

int MainMenu::current() const {
  return pager ? pager->currentHoriIndex : kPlay;
}

void MainMenu::Entered(int section) {
  // Entering any section unselects the hall cards and refreshes the badges.
  if (HallManager* halls = HallManager::instance) halls->UnselectAllMaps();
  if (NotiBalls* badges = NotiBalls::instance) {
    badges->menuSection = section;
    badges->UpdateNotificationBalls();
  }
  if (section == kPlay && play) play->OnEnter();
}

void MainMenu::OnEnable() {
  if (backdrop) backdrop->SetActive(true);
  // Back from a match: the menu opens on play again.
  if (pager && pager->built()) pager->ForceToIndex(kPlay, true);
}

void MainMenu::OnDisable() {
  if (backdrop) backdrop->SetActive(false);
}

void MainMenu::Update() {
  // The bottom bar keeps clear of the screen's lower edge (a home indicator).
  const float extra =
      canvas ? std::max(0.0f, ScreenLook::SafeBottom(*canvas) - UiStyle::kSafeMargin) : 0.0f;
  const float barHeight = kBarHeight + extra;
  if (UiRect* bar = RectOf(pager->bottomBarArea)) bar->FillWidth(0, barHeight);
  if (UiRect* pages = RectOf(pager->contentToMove)) {
    const float x = pages->position.x;
    pages->Fill(0, barHeight, 0, 0);
    pages->position.x = x;
  }
  if (UiRect* tabs = RectOf(pager->grouppi)) tabs->Fill(0, extra, 0, 0);

  // While a search runs or a match is about to start (the waiting screen lies over the menu) the
  // menu takes no touches.
  const Node* waiting = game ? game->screens().waitingScreen : nullptr;
  busy_ = (starter && starter->Searching()) ||
          (game && (game->IsConnecting() || game->handshake().gameStartingPhase)) ||
          (waiting && waiting->activeSelf());
  if (auto* group = node()->GetComponent<UiGroup>()) group->interactable = !busy_;

  // The play tab's badge: new halls and bags waiting. The sections still to come show none:
  // nothing there can be looked at yet.
  if (NotiBalls* balls = NotiBalls::instance; balls && badges[kPlay]) {
    auto count = [](const NotificationBall& ball) { return ball.shown ? ball.amount : 0; };
    badges[kPlay]->SetCount(count(balls->playTabBall) + count(balls->playTabBagsBall));
  }
}
