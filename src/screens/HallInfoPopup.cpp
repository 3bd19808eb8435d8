/*
 * Shows one hall's details in a pop-up that can be driven from two sides. While the hall manager's
 * hallInfo is shown, Update opens the pop-up and redraws it each frame from that view; otherwise
 * it redraws the hall given to OpenFor from HallFacts. openHall_ remembers that hall, with -1 for
 * none. The closed signal resets both sides, so Update does not bring the pop-up back after the
 * player has closed it.
 */
#include "screens/HallInfoPopup.h"

#include <algorithm>
#include <string>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/HallFacts.h"
#include "screens/ScreenLook.h"

namespace {
constexpr Color kWin = Color::FromBytes(0x7d, 0xe8, 0x8c);
constexpr Color kLoss = Color::FromBytes(0xff, 0x8a, 0x93);
constexpr const char* kTrophy = "<sprite=3>";

// A row of the information: its picture, what it is and its value.
UiLabel* Row(Node* body, const char* name, int index, const char* icon, const char* caption,
             UiImage** picture = nullptr) {
  Node* row = ScreenLook::Panel(body, name, "panelCard")->node();
  // Rows are 104 high and 120 apart, which leaves gaps of 16. Row 0 starts at 360, below the 340
  // high logo, and row 3 runs from 720 to 824, just above the trophies panel at 840; a fifth row
  // would need that panel moved.
  RectOf(row)->FillWidth(1, 104, -(360.0f + 120.0f * static_cast<float>(index)));
  UiImage* image = ScreenLook::Icon(row, "Icon", icon);
  RectOf(image->node())->Place(UiAnchor::Left, {24, 0}, {76, 76});
  if (picture) *picture = image;
  UiLabel* what = ScreenLook::Label(row, "Caption", caption, UiStyle::kBody, Text::Font::Body);
  RectOf(what->node())->Fill(120, 8, 380, 8);
  what->align = Text::Align::Left;
  what->wrap = false;
  UiLabel* value =
      ScreenLook::Label(row, "Value", "", UiStyle::kBody, Text::Font::Display, UiStyle::kYellow);
  RectOf(value->node())->Fill(420, 8, 30, 8);
  value->align = Text::Align::Right;
  value->wrap = false;
  return value;
}
}  // namespace

HallInfoPopup* HallInfoPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "HallInfo", {900, 1240}, "");
  // It follows the hall manager while the pop-up is hidden: it lives on the canvas.
  auto* self = canvas.node()->AddComponent<HallInfoPopup>();
  self->popup = popup;
  // The catalogue is loaded only if there is no hall manager at this moment, so a manager the game
  // is going to have should exist before Build runs.
  if (!HallManager::instance) self->fallback_ = HallCatalogue::FromAssets();
  if (Node* t = popup->panel->Find("Ribbon/Title")) self->title = t->GetComponent<UiLabel>();
  Node* body = popup->panel->Find("Body");
  self->logo = ScreenLook::Icon(body, "Logo", "hallPlaceholder");
  RectOf(self->logo->node())->Place(UiAnchor::Top, {0, 0}, {340, 340});
  self->points = Row(body, "Points", 0, "iconStar", "A match is played to");
  self->speed = Row(body, "Speed", 1, "iconTimer", "Ball speed");
  self->prize = Row(body, "Prize", 2, "iconCoin", "Prize for a win");
  self->bagName = Row(body, "Bag", 3, "iconBag", "Bag won here", &self->bag);

  Node* trophies = ScreenLook::Panel(body, "Trophies", "panelDark")->node();
  RectOf(trophies)->FillWidth(1, 200, -840);
  self->win = ScreenLook::Label(trophies, "Win", "", UiStyle::kBody, Text::Font::Display, kWin);
  RectOf(self->win->node())->Fill(30, 100, 400, 14);
  self->win->align = Text::Align::Left;
  self->loss = ScreenLook::Label(trophies, "Loss", "", UiStyle::kBody, Text::Font::Display, kLoss);
  RectOf(self->loss->node())->Fill(400, 100, 30, 14);
  self->loss->align = Text::Align::Right;
  Node* bar = ScreenLook::Panel(trophies, "Bar", "loadingBarBack", Color::White(), 0.8f)->node();
  RectOf(bar)->FillWidth(0, 64, 26, 30);
  self->barFill = ScreenLook::Panel(bar, "Fill", "loadingBarFill", Color::White(), 0.7f)->node();
  self->total = ScreenLook::Label(bar, "Total", "", UiStyle::kSmall);
  self->total->wrap = false;

  self->close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  self->close->rect()->Place(UiAnchor::TopRight, {30, 40}, {144, 156});
  self->close->node()->localScale = {0.8f, 0.8f};
  self->closeClicked_ = self->close->clicked.Connect([popup] { popup->Close(); });
  // Closing it, by its button or by Back, closes the hall manager's information too.
  self->closed_ = popup->closed.Connect([self] {
    // If this kept its value, Update would go on drawing the hall after the close.
    self->openHall_ = -1;
    HallManager* halls = HallManager::instance;
    if (halls && halls->hallInfo.shown) halls->CloseHallInfo();
  });
  return self;
}

void HallInfoPopup::OpenFor(int hall) {
  // Update reads this too: with a hall manager present but its info not shown, an open pop-up
  // without a hall here would be closed again.
  openHall_ = hall;
  Draw(hall);
  popup->Open();
}

bool HallInfoPopup::isOpen() const {
  return popup && popup->isOpen();
}

void HallInfoPopup::Draw(int hall) {
  // The facts are read even when the manager's view is used, because a view with an empty logo
  // falls back to the hall's own picture.
  const HallFacts f = HallFacts::Read(hall, fallback_);
  HallManager* halls = HallManager::instance;
  const bool managed = halls && halls->hallInfo.shown;
  const HallManager::HallInfoView* view = managed ? &halls->hallInfo : nullptr;
  if (title) title->SetText(view ? view->titleText : f.name + " info");
  if (auto* s = logo->sprite()) s->picture = view && !view->logo.empty() ? view->logo : f.logo;
  points->SetText(view ? view->pointLimitText : "5 points");
  speed->SetText(view ? view->ballSpeedText : f.ballSpeed == 1 ? "Normal" : "Starter");
  prize->SetText(view ? view->prizeText : HallFacts::Number(f.prize) + "<sprite=0>");
  const int tier = view ? view->bagTier : 0;
  bagName->SetText(ScreenLook::BagName(tier));
  if (auto* s = bag->sprite()) s->color = ScreenLook::BagTint(tier);

  // What a win gives and a loss takes, and the trophies against the hall's limit.
  std::string winText = "+" + std::to_string(f.trophyWin);
  std::string lossText = HallFacts::Loss(f.trophyLoss);
  // Without the manager's view there is no total to show: the label stays blank and the fill stays
  // 0, which hides the bar's filled part below.
  std::string totalText;
  float fill = 0.0f;
  if (view) {
    winText = view->trophyInfo.winString;
    lossText = view->trophyInfo.lossString;
    totalText = view->trophyInfo.totalString;
    fill = view->trophyInfo.barFill;
  }
  win->SetText(winText + " " + kTrophy + " a win");
  loss->SetText(lossText + " " + kTrophy + " a loss");
  total->SetText(totalText.empty() ? std::string() : totalText + " " + kTrophy);
  if (view) win->node()->GetComponent<Text>()->color = view->trophyInfo.winStringColor;
  UiRect* r = RectOf(barFill);
  // The anchors set how far the fill reaches, so a fill of 0.4 ends at 40 percent of the bar's
  // width and 1.3 is held at 1. The negative size takes 12 off the bar's height of 64, leaving 52.
  r->anchorMin = {0, 0};
  r->anchorMax = {std::clamp(fill, 0.0f, 1.0f), 1};
  r->pivot = {0, 0.5f};
  r->size = {0, -12};
  r->position = {6, 0};
  // A fill of 0.01 or less is hidden and not drawn as a sliver.
  barFill->SetActive(fill > 0.01f);
}

void HallInfoPopup::Update() {
  HallManager* halls = HallManager::instance;
  // The order matters: the manager's view goes before a hall set by OpenFor, and the pop-up is
  // closed only when neither is there. That last close also raises the closed signal, but shown is
  // already false by then, so CloseHallInfo is not called.
  if (halls && halls->hallInfo.shown) {
    if (!popup->isOpen()) popup->Open();
    Draw(halls->hallInfo.hallIndex);
  } else if (openHall_ >= 0) {
    Draw(openHall_);
  } else if (halls && popup->isOpen()) {
    popup->Close();  // the hall manager closed it
  }
}
