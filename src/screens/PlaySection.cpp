/*
 * Builds the hall picker with its PLAY button and decides whether a press may start a search.
 * selectedHall_ ties it together: ShowHall sets it within range, StepHall moves it past unlisted
 * halls, and Refresh and PressPlay read the facts of that hall afresh. Update calls Refresh every
 * time, so changes in the managers reach the widgets without any signal. PressPlay runs its checks
 * in order and answers with the first one that fails.
 */
#include "screens/PlaySection.h"

#include <algorithm>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/BagSlotRow.h"
#include "screens/ButtonArt.h"
#include "screens/HallCard.h"
#include "screens/HallFacts.h"
#include "screens/HallInfoPopup.h"
#include "screens/HallListPopup.h"
#include "screens/MatchStarter.h"
#include "screens/OfferPopup.h"
#include "screens/ScreenLook.h"
#include "screens/collection/LobbyItemButtons.h"
#include "screens/collection/LobbyItemList.h"
#include "services/CloudManager.h"

namespace {
constexpr float kTopBarHeight = 240.0f;  // the top bar and the card's ribbon, below the margin
// The item buttons are the highest of these: they stand at 560 and are 150 high, ending at 710,
// which leaves 20 below the card's area.
constexpr float kBelowCard = 730.0f;     // the item buttons, PLAY, its tag and the bag slots
constexpr const char* kCoin = "<sprite=0>";
constexpr const char* kTrophy = "<sprite=3>";
}  // namespace

PlaySection* PlaySection::Build(Node* page, const Parts& parts) {
  Node* n = UiFactory::Box(page, "Play");
  auto* section = n->AddComponent<PlaySection>();
  section->parts = parts;
  // Decided once, while building: the halls' own manager has to be running by now, or the section
  // loads the catalogue from the assets to fall back on.
  if (!HallManager::instance) section->fallback_ = HallCatalogue::FromAssets();

  section->middle = UiFactory::Box(n, "Middle");
  section->card = HallCard::Build(section->middle);
  section->card->onStep = [section](int direction) { section->StepHall(direction); };
  // The hall is read at the press, so the information matches the card even after stepping. The
  // manager opens it when there is one; the pop-up is asked directly only without it.
  section->card->onInfo = [section] {
    const int hall = section->selectedHall_;
    if (HallManager* halls = HallManager::instance) {
      halls->OpenHallInfo(hall);
    } else if (section->parts.hallInfo) {
      section->parts.hallInfo->OpenFor(hall);
    }
  };
  // Lies over the card's area and is switched by Refresh, which shows it only while the hall
  // manager reports its halls disabled.
  section->retry = ScreenLook::Button(section->middle, "Retry", "Retry", "Blue");
  section->retry->rect()->Place(UiAnchor::Center, {0, -150}, {320, 140});
  section->retryClicked_ = section->retry->clicked.Connect([] {
    if (CloudManager* cloud = CloudManager::instance) cloud->RetryLoadGameSettings();
  });

  section->play = ScreenLook::Button(n, "PlayButton", "PLAY", "Green");
  section->play->rect()->Place(UiAnchor::Bottom, {0, 300}, {600, 200});
  section->playLabel = ScreenLook::LabelOf(section->play);
  section->playLabel->maxSize = UiStyle::kTitle;
  // Keeps 66 free below the word PLAY for the fee line that is added to the button's face next.
  RectOf(section->playLabel->node())->Fill(24, 66, 24, 4);
  Node* face = section->play->node()->Find("Body/Face");
  section->feeLabel = ScreenLook::Label(face, "Fee", "", UiStyle::kBody);
  RectOf(section->feeLabel->node())->FillWidth(0, 64, 12, 24);
  section->feeLabel->wrap = false;
  section->playClicked_ = section->play->clicked.Connect([section] { section->PressPlay(); });

  section->hint = ScreenLook::Panel(n, "Hint", "toastPill")->node();
  RectOf(section->hint)->Place(UiAnchor::Bottom, {0, 486}, {600, 90});
  section->hintLabel = ScreenLook::Label(section->hint, "Text", "", UiStyle::kSmall,
                                         Text::Font::Display, UiStyle::kYellow);
  RectOf(section->hintLabel->node())->Fill(30, 6, 30, 6);

  section->spinner = ScreenLook::RoundButton(n, "Spinner", "iconSpinner");
  section->spinner->rect()->Place(UiAnchor::BottomLeft, {60, 322}, {144, 156});
  // onSpinner is looked up at the press, so it can be set after Build; until then the player gets
  // a message instead.
  section->spinnerClicked_ = section->spinner->clicked.Connect([section] {
    if (section->onSpinner) {
      section->onSpinner();
    } else {
      section->Tell("The spinner opens in the store soon");
    }
  });
  section->listButton = ScreenLook::RoundButton(n, "HallList", "iconHallList");
  section->listButton->rect()->Place(UiAnchor::BottomRight, {-60, 322}, {144, 156});
  section->listClicked_ = section->listButton->clicked.Connect([section] {
    if (section->parts.hallList) section->parts.hallList->Open();
  });

  // A child of the card, not of the section, so it stays at the card's corner when Update changes
  // the card's height.
  section->friends = ScreenLook::RoundButton(section->card->node(), "Friend", "iconProfile");
  section->friends->rect()->Place(UiAnchor::TopLeft, {-40, 40}, {144, 156});
  UiLabel* friendsCaption =
      ScreenLook::Label(section->friends->node(), "Caption", "Friend", UiStyle::kSmall);
  RectOf(friendsCaption->node())->Place(UiAnchor::Bottom, {0, -44}, {200, 44});
  friendsCaption->wrap = false;
  section->friendsClicked_ =
      section->friends->clicked.Connect([section] { section->PlayWithFriend(); });

  // The selected items, between the card and PLAY.
  if (parts.canvas) section->itemList = LobbyItemList::Build(*parts.canvas);
  // The buttons are handed the item list, so the list is built before them; it is made only when
  // there is a canvas to hold it.
  section->items = LobbyItemButtons::Build(n, section->itemList);
  RectOf(section->items->node())->Place(UiAnchor::Bottom, {0, 560}, {936, 150});

  section->bags = BagSlotRow::Build(n);
  RectOf(section->bags->node())->Place(UiAnchor::Bottom, {0, 36}, {936, 230});
  section->bags->onPressed = [section](int slot) {
    section->Tell(section->bags->HoldsBag(slot) ? "Bags open in their own screen soon"
                                                : "Win matches to fill your bag slots");
  };
  // Has to come last: ShowHall calls Refresh, which writes to the card, the retry and PLAY
  // buttons, the labels, the hint and the item buttons without checking that they exist.
  section->ShowHall(parts.game ? parts.game->setup().currentHallIndex : 0);
  return section;
}

bool PlaySection::Listed(int hall) const {
  HallFacts f = HallFacts::Read(hall, fallback_);
  return f.exists && f.listed;
}

void PlaySection::ShowHall(int hall) {
  const int count = HallFacts::Count(fallback_);
  // The inner max keeps the upper bound from dropping below 0 when there are no halls, which
  // std::clamp does not allow. With five halls a request for 9 selects 4; with none, 0 is
  // selected.
  selectedHall_ = std::clamp(hall, 0, std::max(count - 1, 0));
  Refresh();
}

// Returns false and leaves the selection alone when no listed hall lies that way. From hall 1 with
// hall 2 unlisted, a step of 1 lands on 3. The direction must not be 0: on an unlisted hall the
// loop would never move on.
bool PlaySection::StepHall(int direction) {
  const int count = HallFacts::Count(fallback_);
  for (int h = selectedHall_ + direction; h >= 0 && h < count; h += direction) {
    if (!Listed(h)) continue;
    ShowHall(h);
    return true;
  }
  return false;
}

void PlaySection::Tell(const std::string& message) {
  if (parts.game) parts.game->ShowPopUpMessage(message);
}

// The order of the checks decides which message the player sees, as only the first failing one
// speaks. A missing game or a match under way answers Busy without a message.
PlayAnswer PlaySection::PressPlay() {
  GameManager* game = parts.game;
  if (!game) return PlayAnswer::Busy;
  if (MatchStarter::PlayStopped()) {
    Tell("Update the game to keep playing");
    return PlayAnswer::Stopped;
  }
  // A search, a match about to start or one being played: PLAY waits for the menu again. (The
  // lobby after a match may ask for the next one: PLAY again.)
  ScoreHandler* score = ScoreHandler::instance;
  if ((parts.starter && parts.starter->Searching()) || game->IsConnecting() ||
      game->handshake().gameStartingPhase || (score && score->IsGameOn()))
    return PlayAnswer::Busy;
  CloudManager* cloud = CloudManager::instance;
  // Applies only when a cloud manager is running; offline play has no sign-in to wait for and goes
  // straight on to the hall's checks.
  if (cloud && (!cloud->loadedData || cloud->enteredFromLoginScreen == 0)) {
    Tell("Signing in, one moment..");
    return PlayAnswer::SigningIn;
  }
  const HallFacts f = HallFacts::Read(selectedHall_, fallback_);
  // Locked is tested before closed, as in Refresh, so the message agrees with the word on the
  // button when a hall is both.
  if (f.locked) {
    Tell("Reach " + HallFacts::Number(f.unlockReq) + " " + kTrophy + " to open " + f.name);
    return PlayAnswer::Locked;
  }
  if (f.closed) {
    HallManager* halls = HallManager::instance;
    Tell(halls && halls->hallsDisabledNoticeShown ? "The game's servers cannot be reached"
                                                  : f.name + " is closed for now");
    return PlayAnswer::Closed;
  }
  // Coins equal to the fee are enough, and a practice hall skips the test. With a fee of 100 and
  // 70 coins, missing is 30.
  if (!f.practice && HallFacts::Coins() < f.fee) {
    const int missing = f.fee - HallFacts::Coins();
    Tell("Not enough coins: " + HallFacts::Number(missing) + " " + kCoin + " more needed");
    // Spending refused: the store's offers for coins open with the amount asked for.
    if (StoreManager* store = StoreManager::instance) {
      // The store receives the whole fee as a negative amount, -100 in that case, while the pop-up
      // used without a store receives just the missing 30.
      store->HandleCantAfford(-f.fee, words::kAmountCurrency);
    } else if (parts.offers) {
      parts.offers->OpenFor(missing);
    }
    return PlayAnswer::TooFewCoins;
  }
  Log::Info("Menu: PLAY in hall " + std::to_string(selectedHall_));
  if (parts.starter) parts.starter->SearchOpponent(selectedHall_);
  return PlayAnswer::Started;
}

// Uses the same busy test as PressPlay but does not look at the selected hall, its fee or the
// sign-in, since it opens the private game screen instead of starting a search.
void PlaySection::PlayWithFriend() {
  GameManager* game = parts.game;
  ScoreHandler* score = ScoreHandler::instance;
  if (!game || (parts.starter && parts.starter->Searching()) || game->IsConnecting() ||
      game->handshake().gameStartingPhase || (score && score->IsGameOn()))
    return;
  if (MatchStarter::PlayStopped()) {
    Tell("Update the game to keep playing");
    return;
  }
  Log::Info("Menu: play with a friend");
  game->OpenPrivateGameScreen();
}

// The managers are brought up to date first, so that the Refresh at the end draws their new state.
void PlaySection::OnEnter() {
  if (HallManager* halls = HallManager::instance) halls->EnterPlay();
  if (BagsManager* bagsManager = BagsManager::instance) bagsManager->UpdateBagSlots();
  Refresh();
}

// Safe to repeat at any rate, as it only reads the managers and overwrites the widgets; nothing
// here changes the selected hall or spends coins.
void PlaySection::Refresh() {
  const HallFacts f = HallFacts::Read(selectedHall_, fallback_);
  bool hasPrevious = false, hasNext = false;
  const int count = HallFacts::Count(fallback_);
  // Finds whether a listed hall exists on either side, the same condition under which StepHall
  // succeeds. With halls 0, 1 and 3 listed and 1 selected, both sides are true.
  for (int h = 0; h < count; ++h) {
    if (h == selectedHall_ || !Listed(h)) continue;
    (h < selectedHall_ ? hasPrevious : hasNext) = true;
  }
  card->Show(f, hasPrevious, hasNext);
  if (parts.hallList) parts.hallList->current = selectedHall_;
  HallManager* halls = HallManager::instance;
  retry->node()->SetActive(halls && halls->hallsDisabledNoticeShown);

  // PLAY shows the fee it takes; a hall that cannot be played turns it grey.
  const bool playable = !f.locked && !f.closed && !MatchStarter::PlayStopped();
  if (auto* art = play->node()->GetComponent<ButtonArt>())
    art->picture = playable ? "buttonGreen" : "buttonGrey";
  if (f.locked) {
    playLabel->SetText("LOCKED");
    feeLabel->SetText(std::string(kTrophy) + " " + HallFacts::Number(f.unlockReq) + " to open");
  } else if (f.closed) {
    playLabel->SetText("CLOSED");
    feeLabel->SetText("try again soon");
  } else {
    playLabel->SetText("PLAY");
    feeLabel->SetText(f.practice ? "Practice"
                                 : std::string(kCoin) + " " + HallFacts::Number(f.fee));
  }
  // The selected items show once the player's data is there (played without the managers,
  // never), unless the collection hides them.
  const CollectionManager* collection = CollectionManager::instance;
  CloudManager* signedIn = CloudManager::instance;
  items->node()->SetActive(collection && collection->lobbyItemChangingShown &&
                           (!signedIn || signedIn->loadedData));
  const int coins = HallFacts::Coins();
  // Tied to playable, so a locked or closed hall does not also complain about coins. The
  // comparison matches the one in PressPlay, so the hint announces what a press would refuse.
  const bool short_ = playable && !f.practice && coins < f.fee;
  hint->SetActive(short_);
  if (short_) hintLabel->SetText("Not enough coins");
}

// Laid out again on every call, so a change in the canvas's safe area or size is picked up.
// Without a canvas the layout is skipped, but Refresh still runs.
void PlaySection::Update() {
  if (parts.canvas) {
    const float top = ScreenLook::SafeTop(*parts.canvas) + kTopBarHeight;
    RectOf(middle)->Fill(0, kBelowCard, 0, top);
    // The card takes the height there is, within reason.
    const float room = RectOf(middle)->laidOutSize().y;
    // The card stays 10 short of the room but between 700 and 960 high: a room of 800 gives 790,
    // 1200 gives 960, and 600 gives 700, which is then taller than the room.
    RectOf(card->node())
        ->Place(UiAnchor::Center, {}, {900, std::clamp(room - 10.0f, 700.0f, 960.0f)});
  }
  Refresh();
}
