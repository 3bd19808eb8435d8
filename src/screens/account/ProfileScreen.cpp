/*
 * Draws a player's profile from what the profile reader holds and offers the ways to open it.
 * Build creates the widgets once and connects them. Each opening method then records what the
 * pop-up should close with, opens it on the first tab and asks the reader for a profile. The
 * reader's loaded signal leads to Refresh, which fills the same widgets again for whichever player
 * is shown. Update closes the pop-up when the screen it was opened over goes away.
 */
#include "screens/account/ProfileScreen.h"

#include <algorithm>

#include "economy/CollectionManager.h"
#include "economy/RankManager.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTabs.h"
#include "screens/AvatarView.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenLook.h"
#include "screens/TopBar.h"
#include "screens/VersusScreen.h"
#include "screens/account/FeedbackPopup.h"
#include "screens/account/NameChangePopup.h"
#include "services/LoginFlow.h"
#include "services/ProfileReader.h"

// Set by Build and cleared by the destructor, so callers have to test it for nullptr.
ProfileScreen* ProfileScreen::instance = nullptr;

namespace {
// Five columns by two rows make ten cells, so an avatar with index 10 or higher has no cell in the
// tab.
constexpr int kAvatarColumns = 5;
constexpr int kAvatarRows = 2;
constexpr float kCell = 150.0f;

// A statistic's cell: its value large, its caption small under it.
UiLabel* StatCell(Node* parent, const char* name, const char* caption, Vec2 at) {
  Node* cell = ScreenLook::Panel(parent, name, "panelLight")->node();
  RectOf(cell)->Place(UiAnchor::Top, at, {270, 150});
  UiLabel* value = ScreenLook::Label(cell, "Value", "-", UiStyle::kHeading, Text::Font::Display,
                                     UiStyle::kTextDark);
  RectOf(value->node())->FillWidth(1, 80, -14, 16);
  value->wrap = false;
  UiLabel* label = ScreenLook::Label(cell, "Caption", caption, UiStyle::kSmall, Text::Font::Body,
                                     UiStyle::kTextDark);
  RectOf(label->node())->FillWidth(0, 46, 14, 16);
  // Only the value label is handed back, because Refresh rewrites the number while the caption
  // stays as built.
  return value;
}

// A transparent button over a part of another screen.
UiButton* TapZone(Node* over, const char* name) {
  // The zone is a child of the node it covers, so it belongs to that other screen's tree and not
  // to the profile's.
  Node* zone = UiFactory::Box(over, name);
  return zone->AddComponent<UiButton>();
}
}  // namespace

// The reader is kept by pointer and has to outlive the screen. The inputs are copied, and each
// pointer in them may be null, which leaves out what depends on it.
ProfileScreen* ProfileScreen::Build(UiCanvas& canvas, ProfileReader& reader, const Inputs& inputs) {
  UiPopup* popup = ScreenLook::Popup(canvas, "Profile", {980, 1780}, "Profile");
  popup->closeOnBackdrop = true;
  auto* self = popup->node()->AddComponent<ProfileScreen>();
  instance = self;
  self->popup = popup;
  self->reader_ = &reader;
  self->inputs_ = inputs;
  // Closed by its button, the backdrop or Back.
  self->close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  self->close->rect()->Place(UiAnchor::TopRight, {30, 40}, {144, 156});
  self->close->node()->localScale = {0.8f, 0.8f};
  self->close_ = self->close->clicked.Connect([popup] { popup->Close(); });
  Node* body = popup->panel->Find("Body");
  self->loadingText = ScreenLook::Label(body, "Loading", "Loading..", UiStyle::kHeading,
                                        Text::Font::Display, UiStyle::kTextDark);
  RectOf(self->loadingText->node())->Place(UiAnchor::Center, {0, 0}, {860, 100});
  // Whatever needs a loaded profile sits under this one node, so Refresh can hide it all with a
  // single switch while the loading text, its sibling, stays visible.
  self->content = UiFactory::Box(body, "Content");
  Node* c = self->content;

  // Who it is.
  Node* avatarBox = UiFactory::Box(c, "Avatar");
  RectOf(avatarBox)->Place(UiAnchor::TopLeft, {0, 0}, {220, 220});
  self->avatar = AvatarView::Build(avatarBox, "View");
  self->name =
      ScreenLook::Label(c, "Name", "", UiStyle::kHeading, Text::Font::Display, UiStyle::kTextDark);
  RectOf(self->name->node())->Place(UiAnchor::TopLeft, {250, -20}, {560, 90});
  self->name->wrap = false;
  self->name->align = Text::Align::Left;
  self->badges =
      ScreenLook::Label(c, "Badges", "", UiStyle::kSmall, Text::Font::Body, UiStyle::kTextDark);
  RectOf(self->badges->node())->Place(UiAnchor::TopLeft, {250, -120}, {300, 60});
  self->badges->align = Text::Align::Left;
  self->rename = ScreenLook::Button(c, "Rename", "Rename", "Blue");
  self->rename->rect()->Place(UiAnchor::TopRight, {0, -110}, {280, 120});

  // The rank and the trophies.
  Node* rank = ScreenLook::Panel(c, "Rank", "panelDark")->node();
  RectOf(rank)->FillWidth(1, 190, -260, 0);
  self->rankLogo = ScreenLook::Icon(rank, "Logo", "iconRank");
  RectOf(self->rankLogo->node())->Place(UiAnchor::Left, {20, 0}, {150, 150});
  self->rankName = ScreenLook::Label(rank, "RankName", "", UiStyle::kBody);
  RectOf(self->rankName->node())->Place(UiAnchor::TopLeft, {190, -25}, {420, 70});
  self->rankName->align = Text::Align::Left;
  Node* barBack = ScreenLook::Panel(rank, "BarBack", "loadingBarBack")->node();
  RectOf(barBack)->Place(UiAnchor::BottomLeft, {190, 35}, {420, 50});
  self->rankFill = ScreenLook::Panel(barBack, "BarFill", "loadingBarFill")->node();
  // The fill starts as wide as its back, less the 4 unit margins. Refresh shortens it by moving
  // its right anchor.
  RectOf(self->rankFill)->Fill(4, 4, 4, 4);
  RectOf(ScreenLook::Icon(rank, "TrophyIcon", "iconTrophy")->node())
      ->Place(UiAnchor::Right, {-170, 0}, {90, 90});
  self->trophies = ScreenLook::Label(rank, "Trophies", "0", UiStyle::kHeading);
  RectOf(self->trophies->node())->Place(UiAnchor::Right, {-20, 0}, {150, 90});
  self->trophies->wrap = false;

  // The lifetime statistics.
  self->games = StatCell(c, "Games", "Games", {-290, -480});
  self->wins = StatCell(c, "Wins", "Wins", {0, -480});
  self->winRatio = StatCell(c, "WinRatio", "Win ratio", {290, -480});
  self->shots = StatCell(c, "Shots", "Shots", {-145, -650});
  self->winnings = StatCell(c, "Winnings", "Winnings", {145, -650});

  // The avatars these statistics unlock, and the last matches.
  self->tabs = UiFactory::Tabs(c, "Tabs", {"Avatars", "Matches"});
  self->tabs->rect()->FillWidth(1, 110, -850, 0);
  self->avatarsTab = UiFactory::Box(c, "AvatarsTab");
  RectOf(self->avatarsTab)->FillWidth(1, kCell * kAvatarRows + 20, -910 - kCell, 0);
  for (int i = 0; i < kAvatarColumns * kAvatarRows; ++i) {
    Node* cell = UiFactory::Box(self->avatarsTab, "Avatar" + std::to_string(i));
    const int column = i % kAvatarColumns, row = i / kAvatarColumns;
    // Subtracting 2 centres the five columns: the steps of 166 give -332, -166, 0, 166 and 332.
    // Cell 7 is column 2 of row 1 and lands at {0, -160}. The 2 has to change along with
    // kAvatarColumns.
    RectOf(cell)->Place(UiAnchor::Top, {(column - 2) * (kCell + 16), -row * (kCell + 10)},
                        {kCell, kCell});
    self->avatarCells.push_back(AvatarView::Build(cell, "View"));
    Node* lock = ScreenLook::Icon(cell, "Lock", "iconLock")->node();
    RectOf(lock)->Place(UiAnchor::BottomRight, {6, -6}, {64, 64});
    // Locks are added in the same order as the cells, so one index finds both in Refresh.
    self->avatarLocks.push_back(lock);
  }
  self->historyTab = UiFactory::Box(c, "HistoryTab");
  RectOf(self->historyTab)->FillWidth(1, kHistoryRows * 92.0f, -990, 0);
  for (int i = 0; i < kHistoryRows; ++i) {
    Node* row =
        ScreenLook::Panel(self->historyTab, "Match" + std::to_string(i), "panelLight")->node();
    // Rows are 80 high and 92 apart, which leaves 12 between them. The tab's height above uses the
    // same 92, so the two have to change together.
    RectOf(row)->FillWidth(1, 80, -45 - i * 92.0f, 0);
    UiLabel* text =
        ScreenLook::Label(row, "Text", "", UiStyle::kSmall, Text::Font::Body, UiStyle::kTextDark);
    RectOf(text->node())->Fill(24, 4, 24, 4);
    text->wrap = false;
    self->historyRows.push_back(text);
  }
  self->noMatches = ScreenLook::Label(self->historyTab, "None", "No matches yet.", UiStyle::kBody,
                                      Text::Font::Body, UiStyle::kTextDark);
  RectOf(self->noMatches->node())->FillWidth(1, 90, -60, 0);

  // The player's own: feedback and signing out.
  self->feedback = ScreenLook::Button(c, "Feedback", "Feedback", "Blue");
  self->feedback->rect()->Place(UiAnchor::BottomLeft, {}, {400, 150});
  self->logOut = ScreenLook::Button(c, "LogOut", "Log out", "Red");
  self->logOut->rect()->Place(UiAnchor::BottomRight, {}, {400, 150});

  self->feedbackForm = FeedbackPopup::Build(canvas, reader);
  // Without a login flow nameChange stays nullptr, and Refresh then keeps the rename button
  // hidden.
  if (inputs.login) self->nameChange = NameChangePopup::Build(canvas, *inputs.login);
  // The new name reaches the screen by reading the own profile again, not by editing the label
  // here.
  if (self->nameChange) self->nameChange->onChanged = [self] { self->reader_->OpenOwn(); };

  // This is how a read that finishes later gets drawn: the opening methods don't wait for it.
  self->loaded_ = reader.loaded.Connect([self] { self->Refresh(); });
  self->tab_ = self->tabs->selectionChanged.Connect([self](int tab) { self->OpenProfileTab(tab); });
  self->rename_ = self->rename->clicked.Connect([self] {
    if (self->nameChange) self->nameChange->Open();
  });
  self->feedback_ = self->feedback->clicked.Connect([self] { self->feedbackForm->Open(); });
  self->logOut_ = self->logOut->clicked.Connect([self] {
    // The profile closes first, so it isn't left open over whatever signing out brings up.
    self->popup->Close();
    if (self->inputs_.login) self->inputs_.login->LogOut();
  });
  // The top bar and both of its widgets are optional; if one is missing, neither tap zone is made
  // and ownTap stays nullptr.
  if (inputs.topBar && inputs.topBar->avatar && inputs.topBar->name) {
    // The avatar and the name; the trophies below them open the ranks.
    self->ownTap = TapZone(inputs.topBar->avatar->node(), "ProfileTap");
    self->own_ = self->ownTap->clicked.Connect([self] { self->OpenOwn(); });
    self->ownNameTap_ = TapZone(inputs.topBar->name->node(), "ProfileTap")->clicked.Connect([self] {
      self->OpenOwn();
    });
  }
  if (inputs.versus && inputs.versus->opponentAvatar) {
    // The zone goes over the avatar's parent, so the whole card around the picture can be tapped.
    Node* card = inputs.versus->opponentAvatar->node()->parent();
    self->opponentTap = TapZone(card, "ProfileTap");
    self->opponentTap_ = self->opponentTap->clicked.Connect([self] { self->OpenOpponent(); });
  }
  // Selecting a tab needs the tabs and both boxes, so it comes after they are built. It leaves
  // just one of the boxes visible.
  self->OpenProfileTab(0);
  return self;
}

ProfileScreen::~ProfileScreen() {
  // If another profile screen was built before this one is destroyed, instance already points to
  // the newer one and has to be left alone.
  if (instance == this) instance = nullptr;
}

// Clearing opponent_ and closeWith_ drops the closing rules of an earlier opening, which Update
// would otherwise still apply. Drawing is left to the reader's loaded signal.
void ProfileScreen::OpenOwn() {
  opponent_ = false;
  closeWith_ = nullptr;
  popup->Open();
  OpenProfileTab(0);
  reader_->OpenOwn();
}

// Without a game there is no opponent to read, so nothing opens.
void ProfileScreen::OpenOpponent() {
  GameManager* game = inputs_.game;
  if (!game) return;
  opponent_ = true;
  closeWith_ = nullptr;
  popup->Open();
  OpenProfileTab(0);
  const OpponentInfo& opponent = game->opponent();
  // A bot has no record to read by user id, so its profile is put together from the handshake's
  // made-up statistics and history and the trophies shown for the match.
  if (game->handshake().opponentIsBot) {
    DataMap bot{{"Stats", game->handshake().botFakeStats},
                {"trophy", opponent.opponentTrophyAmount},
                {"MatchHistory", game->handshake().botFakeMatchHistory}};
    reader_->OpenBot(std::move(bot), opponent.opponentName, opponent.opponentAvatarIndex);
  } else {
    reader_->OpenPlayer(opponent.opponentId, opponent.opponentName, opponent.opponentAvatarIndex);
  }
  // Drawing at once shows the reader's present state, such as the loading text, without waiting
  // for the loaded signal.
  Refresh();
}

// closeWith is kept as a plain pointer and read each frame while the pop-up is open, so the node
// has to live at least that long. With nullptr the profile stays until it is closed in another
// way.
void ProfileScreen::OpenPlayer(const std::string& userId, const std::string& shownName,
                               int shownAvatar, const Node* closeWith) {
  opponent_ = false;
  closeWith_ = closeWith;
  popup->Open();
  OpenProfileTab(0);
  reader_->OpenPlayer(userId, shownName, shownAvatar);
  Refresh();
}

// Also runs when the player picks a tab, where it selects that same tab again; Select must not
// signal a repeat, or the two would call each other without end.
void ProfileScreen::OpenProfileTab(int tab) {
  tabs->Select(tab);
  avatarsTab->SetActive(tab == 0);
  historyTab->SetActive(tab == 1);
}

void ProfileScreen::Update() {
  // An opponent's profile gives way to the match as the versus screen goes.
  VersusScreen* versus = inputs_.versus;
  if (opponent_ && popup->isOpen() && versus && !versus->node()->ActiveInHierarchy())
    popup->Close();
  // Whether the pop-up is open is tested before the node is touched, because closeWith_ keeps its
  // value after closing and may be out of date by then.
  if (closeWith_ && popup->isOpen() && !closeWith_->ActiveInHierarchy()) popup->Close();
}

// Draws one of three states: loading, nobody found, or a profile. The widgets are reused from
// player to player, so a value that depends on the profile has to be set again here, not just when
// it differs from the default.
void ProfileScreen::Refresh() {
  const auto& shown = reader_->profile();
  loadingText->node()->SetActive(!shown);
  // A read that found nobody says so in place of the loading text.
  loadingText->SetText(shown || reader_->loading() ? "Loading.." : "Couldn't find this player");
  content->SetActive(shown.has_value());
  if (!shown) return;
  const ProfileReader::Profile& p = *shown;
  const int count = std::max(AvatarView::Count(), 1);
  // An index at or past the count falls back to the first avatar: with 12 avatars, 11 is shown as
  // it is and 12 becomes 0.
  avatar->Show(p.avatar < count ? p.avatar : 0);
  name->SetText(p.name);
  std::string badgeText;
  for (const std::string& badge : p.badges) {
    if (badge == "Name") continue;  // the name plate itself
    // Two spaces go between badges but not before the first, so "A", "Name", "B" gives "A  B".
    badgeText += (badgeText.empty() ? "" : "  ") + badge;
  }
  badges->SetText(badgeText);
  rename->node()->SetActive(p.own && nameChange);
  feedback->node()->SetActive(p.own);
  logOut->node()->SetActive(p.own && inputs_.login);

  trophies->SetText(std::to_string(p.trophies));
  if (RankManager* ranks = RankManager::instance; ranks && !ranks->ranks.empty()) {
    // The empty test above has to come first, since no ranks would make the upper bound -1, below
    // the lower one. With 8 ranks the result is held to 0..7.
    const int r = std::clamp(ranks->GetRankWithTrophies(p.trophies), 0,
                             static_cast<int>(ranks->ranks.size()) - 1);
    const RankManager::Rank& rank = ranks->ranks[static_cast<size_t>(r)];
    rankName->SetText(rank.name);
    const float share = ranks->GetRankProgressOnWithTrophies(p.trophies);
    UiRect* fill = RectOf(rankFill);
    // The share becomes the bar's right edge: 0.5 fills half, 0 still shows a 3 percent sliver,
    // and anything above 1 stops at the full width.
    fill->anchorMax.x = std::clamp(share, 0.03f, 1.0f);
  } else {
    rankName->SetText("Rookie");
  }
  games->SetText(p.gamesText);
  wins->SetText(p.winsText);
  winRatio->SetText(p.winRatioText);
  shots->SetText(p.shotsText);
  winnings->SetText(p.winningsText);

  // The avatars: those these statistics have reached are open.
  CollectionManager* collection = CollectionManager::instance;
  for (size_t i = 0; i < avatarCells.size(); ++i) {
    const bool exists = static_cast<int>(i) < count;
    // The parent is switched, not the view, so the lock goes with it. With 7 avatars, cells 7 to 9
    // disappear.
    avatarCells[i]->node()->parent()->SetActive(exists);
    if (!exists) continue;
    avatarCells[i]->Show(static_cast<int>(i));
    // An avatar counts as open unless a record says otherwise, so one without a record, or with an
    // empty reqKey, shows no lock. Reaching the amount exactly is enough: 100 of 100 opens it.
    bool open = true;
    if (collection && i < collection->avatars.size()) {
      const AvatarRecord& record = collection->avatars[i];
      open = record.reqKey.empty() ||
             UtilitiesManager::GetProgress(record.reqKey, &p.stats) >= record.reqAmount;
    }
    avatarLocks[i]->SetActive(!open);
    // The colour is set in both cases because the cell may still be dimmed from the last profile.
    avatarCells[i]->face->color = open ? Color::White() : Color::White().WithAlpha(0.35f);
  }

  // The last matches, newest first.
  const DataList& history = p.history;
  noMatches->node()->SetActive(history.empty());
  for (int i = 0; i < kHistoryRows; ++i) {
    // The list is read from its end. With 6 matches the rows take entries 5, 4, 3 and 2; with 2
    // matches the third row gets -1 and is hidden.
    const int at = static_cast<int>(history.size()) - 1 - i;
    Node* row = historyRows[static_cast<size_t>(i)]->node()->parent();
    row->SetActive(at >= 0);
    if (at < 0) continue;
    const DataMap* record = history[static_cast<size_t>(at)].AsMap();
    // An entry that isn't a map hides its row. No older match moves up to take the place.
    if (!record) {
      row->SetActive(false);
      continue;
    }
    // Anything other than "You" counts as lost; there is no third result.
    const bool won = data::Text(*record, "Winner") == "You";
    // Other players' names go through the word filter, as everywhere they are shown.
    const UtilitiesManager* utilities = UtilitiesManager::instance;
    auto shown = [&](const char* key, bool filter) {
      const std::string name = data::Text(*record, key);
      return filter && utilities ? utilities->FilterUsername(name) : name;
    };
    // The first name skips the filter on the player's own profile, while the second always asks
    // for it. A won match reads "Won  Name1  7 - 4  Name2".
    historyRows[static_cast<size_t>(i)]->SetText(
        std::string(won ? "Won  " : "Lost  ") + shown("Name1", !p.own) + "  " +
        std::to_string(data::Int32(*record, "Score1")) + " - " +
        std::to_string(data::Int32(*record, "Score2")) + "  " + shown("Name2", true));
    if (Sprite* back = row->GetComponent<Sprite>())
      back->color = won ? Color::FromBytes(0xd8, 0xf5, 0xe6) : Color::FromBytes(0xfb, 0xdf, 0xe2);
  }
}
