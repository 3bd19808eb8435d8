/*
 * Assembles the menu on one canvas and ties its parts to each other, to the flow controller and to
 * the collection. The order of building matters: the match starter comes before the menu, and the
 * pop-ups before the sections that receive pointers to them. Callbacks between the parts follow,
 * then the flow's screen slots are pointed at the new nodes. Last, the menu is opened and laid
 * out, and hidden again if a cover is still up.
 */
#include "screens/MenuScreens.h"

#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "flow/TutorialManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/CoverWait.h"
#include "screens/HallInfoPopup.h"
#include "screens/HallListPopup.h"
#include "screens/MainMenu.h"
#include "screens/MatchStarter.h"
#include "screens/MessagePopup.h"
#include "screens/NewVersionScreen.h"
#include "screens/OfferPopup.h"
#include "screens/PlaySection.h"
#include "screens/Toast.h"
#include "screens/TopBar.h"
#include "screens/UnlockScreen.h"
#include "screens/collection/CollectionSection.h"
#include "screens/leagues/LeaguesScreens.h"
#include "screens/minigames/EventsSection.h"
#include "screens/minigames/MinigameCard.h"
#include "screens/settings/DeviceScreens.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/tutorial/TutorialOverlay.h"

namespace {

// Where the flying coins, cash and trophies land and start from, when the collection has none.
void BindSymbols(UiCanvas& canvas, const TopBar& bar) {
  // The goals are replaced on every build because they point at this top bar's icons, while the
  // source and the holder are made only when the collection has none. Without a collection nothing
  // is bound.
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return;
  collection->currencyGoal = bar.coinIcon;
  collection->specialCurrencyGoal = bar.cashIcon;
  collection->trophyGoal = bar.trophyIcon;
  if (!collection->defaultSource) {
    Node* middle = canvas.popups()->CreateChild("SymbolSource");
    // A 1 by 1 rect offset from the centre: it marks a starting point for the symbols rather than
    // showing anything.
    middle->AddComponent<UiRect>()->Place(UiAnchor::Center, {0, -200}, {1, 1});
    collection->defaultSource = middle;
  }
  if (!collection->addAnimHolder) {
    Node* holder = canvas.popups()->CreateChild("FlyingSymbols");
    // A draw group of its own, one layer up, keeps the flying symbols above the pop-ups that share
    // their parent.
    holder->AddComponent<DrawGroup>()->layer = 1;
    collection->addAnimHolder = holder;
  }
}
}  // namespace

// The managers should exist before this runs: the tutorial overlay and the symbol goals are set up
// only if their instances are found now, and the minigame card is given whatever
// ScoreHandler::instance holds at this moment.
MenuScreens::Parts MenuScreens::Build(World& world, GameManager& game, const Inputs& inputs) {
  Parts p;
  p.canvas = inputs.canvas ? inputs.canvas : UiCanvas::Create(world, "MenuCanvas");
  UiCanvas& canvas = *p.canvas;
  p.starter = world.CreateBehaviour<MatchStarter>("MatchStarter", canvas.node(), game,
                                                  inputs.waitForRoomService);
  p.menu = MainMenu::Build(canvas, game, *p.starter);
  p.topBar = TopBar::Build(canvas, game);

  p.hallInfo = HallInfoPopup::Build(canvas);
  p.hallList = HallListPopup::Build(canvas);
  p.offers = OfferPopup::Build(canvas);
  const DeviceScreens::Parts device = DeviceScreens::Build(canvas, &game, inputs.adPlayback);
  p.settings = device.settings;
  p.rate = device.rate;
  p.ad = device.ad;
  p.quit = MessagePopup::Build(canvas, "Quit", "iconBack", "Leave?",
                               "Your progress is saved. See you at the table soon!", "Leave",
                               "Stay", true);
  p.unlocks = UnlockScreen::Build(canvas);
  p.newVersion = NewVersionScreen::Build(canvas);
  p.toast = Toast::Build(canvas);

  PlaySection::Parts play;
  play.game = &game;
  play.starter = p.starter;
  play.canvas = &canvas;
  play.hallInfo = p.hallInfo;
  play.hallList = p.hallList;
  play.offers = p.offers;
  p.play = PlaySection::Build(p.menu->Page(MainMenu::kPlay), play);
  // The play section lives on a page of the menu, so the menu has to exist first and its link to
  // the section is filled in afterwards. The economy screens then take both.
  p.menu->play = p.play;
  p.economy = EconomyScreens::Build(canvas, game, *p.menu, p.play);
  p.collection =
      CollectionSection::Build(p.menu->Page(MainMenu::kCollection), {&canvas, p.menu, p.offers});
  // The minigames: their cards in the events section, the card in their hall, and the
  // tutorial's speech over the court.
  EventsSection::Build(p.menu->Page(MainMenu::kEvents), game);
  p.minigameCard = MinigameCard::Build(canvas, game, ScoreHandler::instance);
  // Without a tutorial manager no overlay is built, which is why p.tutorial is tested again before
  // it is bound to the flow.
  if (TutorialManager::instance)
    p.tutorial = TutorialOverlay::Build(canvas, *TutorialManager::instance);

  // The weekly board and the tournaments take the leaderboard and events sections.
  LeaguesScreens::Build(canvas, *p.menu, game, p.comingSoon[MainMenu::kLeaderboard],
                        p.comingSoon[MainMenu::kEvents]);

  // The ways between them.
  MainMenu* menu = p.menu;
  // Local pointers let the callbacks copy the screens themselves; capturing p by reference would
  // leave them pointing at a local that is gone once Build returns.
  PlaySection* section = p.play;
  MessagePopup* quit = p.quit;
  SettingsScreen* settings = p.settings;
  HallListPopup* list = p.hallList;
  menu->onBackAtPlay = [quit] { quit->Open(); };
  quit->onConfirm = [&game] { game.QuitFromQuitScreen(); };
  p.topBar->onStore = [menu] { menu->GoTo(MainMenu::kStore); };
  p.topBar->onSettings = [settings] { settings->Open(); };
  p.offers->onStore = [menu] { menu->GoTo(MainMenu::kStore); };
  list->onPick = [section](int hall) { section->ShowHall(hall); };

  // The flow controller shows and hides these as its screens.
  FlowScreens& screens = game.screens();
  // A menu bound earlier is hidden before its slot is taken over, or it would stay visible with
  // nothing in this slot to hide it. The comparison spares the new menu if it is already the one
  // bound.
  if (screens.menuUi && screens.menuUi != menu->node()) screens.menuUi->SetActive(false);
  screens.menuUi = menu->node();
  screens.mainMenuScrollMenu = menu->pager->node();
  screens.topBarPlayer = p.topBar->player;
  screens.topBarTrophies = p.topBar->trophies;
  screens.topBarCoins = p.topBar->coins;
  screens.topBarCash = p.topBar->cash;
  screens.popUpHolder = p.toast->node();
  if (p.tutorial) screens.tutorialUI = p.tutorial->node();
  BindSymbols(canvas, *p.topBar);

  menu->Open();
  // Comes after the slots are filled, since the flow reaches the top bar's parts through them.
  game.HandleTopBar(1, 1, 1, 1);
  canvas.Relayout();
  // Only a cover that is really showing is waited for; with none, or an inactive one, the menu
  // stays visible straight away.
  if (inputs.cover && inputs.cover->ActiveInHierarchy()) {
    // The waiting behaviour gets no parent: placed under the canvas, it would be switched off with
    // it on the next line and could not bring the menu back.
    world.CreateBehaviour<CoverWait>("MenuCoverWait", nullptr, inputs.cover, canvas.node());
    canvas.node()->SetActive(false);
  }
  return p;
}
