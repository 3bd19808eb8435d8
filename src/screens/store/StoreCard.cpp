/*
 * Builds a product card once and then refills it from whichever StoreElement the caller passes to
 * Show. Show may be called each frame: texts, colours and visibility are rewritten every time an
 * element is shown, but the press handlers only when the product id changes. A press goes by group
 * and id back to the store, so the card holds no pointer to the element it drew.
 */
#include "screens/store/StoreCard.h"

#include "economy/BagsManager.h"
#include "economy/StoreElement.h"
#include "economy/StoreManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/bags/BagArt.h"

namespace {
// Buys what the card shows, through the store's element of that product.
void Buy(const std::string& group, const std::string& id) {
  StoreManager* store = StoreManager::instance;
  if (!store || id.empty()) return;
  // The element is looked up at the moment of the press, so a product that has left the group
  // since then buys nothing.
  if (StoreElement* element = store->FindElement(group, id)) element->BuyThisElement();
}

// The tier of a bag product's item ("Bag3" → 3), -1 for any other.
int BagTier(const StoreElement& e) {
  if (!e.product || e.product->items.empty()) return -1;
  const std::string& type = e.product->items[0].itemType;
  // Exactly four characters with a last digit from 0 to 5 count, so "Bag3" gives 3 while "Bag",
  // "Bag7" and "Bag10" give -1.
  if (type.size() == 4 && type.rfind("Bag", 0) == 0 && type[3] >= '0' && type[3] <= '5')
    return type[3] - '0';
  return -1;
}
}  // namespace

StoreCard StoreCard::Build(Node* parent, const std::string& name, bool chat) {
  StoreCard c;
  const float w = chat ? kChatWidth : kWidth, h = chat ? kChatHeight : kHeight;
  c.node = parent->CreateChild(name);
  c.node->AddComponent<UiRect>()->Place(UiAnchor::TopLeft, {}, {w, h});
  c.node->AddComponent<DrawGroup>();
  c.button = c.node->AddComponent<UiButton>();
  Node* body = UiFactory::Box(c.node, "Body");
  c.button->body = body;
  ScreenLook::Panel(body, "Back", "panelCard");
  c.picture = ScreenLook::Icon(body, "Picture", "iconCoin");
  RectOf(c.picture->node())->Place(UiAnchor::Top, {0, -30}, {150, 150});
  c.name = ScreenLook::Label(body, "Name", "", UiStyle::kBody);
  // A normal card's name starts below the picture, which ends at 30 + 150 = 180. A chat card shows
  // no picture, so its name moves to the top.
  RectOf(c.name->node())->FillWidth(1, 64, chat ? -40 : -186, 20);
  c.name->wrap = false;
  c.amount = ScreenLook::Label(body, "Amount", "", UiStyle::kHeading, Text::Font::Display,
                               UiStyle::kYellow);
  // Nearly the same strip as the name on a normal card; the element's nameShown and amountShown
  // choose what appears there.
  RectOf(c.amount->node())->FillWidth(1, 70, -184, 20);
  c.amount->wrap = false;
  c.lines = ScreenLook::Label(body, "Lines", "", UiStyle::kSmall, Text::Font::Body, UiStyle::kPale);
  RectOf(c.lines->node())->Fill(30, 150, 30, 110);
  c.lines->valign = UiLabel::VAlign::Top;
  c.savings = ScreenLook::Panel(body, "Savings", "buttonRed", Color::White(), 0.6f)->node();
  RectOf(c.savings)->Place(UiAnchor::TopLeft, {-14, 20}, {170, 66});
  c.savingsText = ScreenLook::Label(c.savings, "Text", "", UiStyle::kSmall);
  RectOf(c.savingsText->node())->Fill(12, 4, 12, 4);
  c.savingsText->wrap = false;
  c.savingsText->minSize = 24;
  c.badge = UiFactory::Badge(body, "Badge");
  RectOf(c.badge->node())->Place(UiAnchor::TopRight, {10, 10}, {64, 64});
  c.badge->node()->GetComponent<Sprite>()->picture = "badge";
  c.badge->node()->GetComponent<Sprite>()->slice = {};
  c.price = ScreenLook::Button(body, "Price", "", "Green", 0.8f);
  c.price->rect()->Place(UiAnchor::Bottom, {0, 14}, {w - 40, 120});
  c.priceText = ScreenLook::LabelOf(c.price);
  // Chat cards have no information button, so info stays null and Show tests it before use.
  if (!chat) {
    c.info = ScreenLook::RoundButton(body, "Info", "iconInfo");
    c.info->rect()->Place(UiAnchor::TopLeft, {8, -8}, {90, 90});
  }
  c.wide_ = chat;
  c.node->SetActive(false);
  return c;
}

void StoreCard::Show(const StoreElement* e, const std::string& group) {
  group_ = group;
  if (!e || !e->product) {
    // Forgetting the id makes the next Show bind the presses again, even for the same product.
    productId_.clear();
    node->SetActive(false);
    return;
  }
  if (productId_ != e->product->id) {
    // A card that takes another product rebinds its presses to it.
    productId_ = e->product->id;
    // The handlers take copies and not the card itself, because StoreCard is passed by value and
    // its address is no lasting handle.
    const std::string id = productId_, g = group_;
    clicked_ = button->clicked.Connect([g, id] { Buy(g, id); });
    const int bagTier = BagTier(*e);
    if (info)
      infoClicked_ = info->clicked.Connect([bagTier] {
        if (BagsManager* bags = BagsManager::instance; bags && bagTier >= 0)
          bags->OpenBagInfoScreen(bagTier, "Store");
      });
    priceClicked_ = price->clicked.Connect([g, id] { Buy(g, id); });
  }
  node->SetActive(true);
  // The lines need both a chat product and a wide card. A chat pack on a normal card falls back to
  // the chat icon.
  const bool chat = e->product->chatPack && wide_;
  const int tier = BagTier(*e);
  if (info) info->node()->SetActive(tier >= 0);
  picture->node()->SetActive(!chat);
  lines->node()->SetActive(chat);
  if (chat) {
    // Each line is put in quotes and all but the first are preceded by a line break.
    std::string text;
    for (const std::string& line : e->chatLines)
      text += (text.empty() ? "" : "\n") + ("\"" + line + "\"");
    lines->SetText(text);
  } else {
    picture->sprite()->picture =
        e->product->chatPack ? "iconChat" : BagArt::RewardPicture(e->picture);
    // Reset to white for other products, since the same card may have shown a tinted bag before.
    picture->sprite()->color = tier >= 0 ? ScreenLook::BagTint(tier) : Color::White();
  }
  name->node()->SetActive(e->nameShown);
  amount->node()->SetActive(e->amountShown && !e->product->chatPack);
  std::string shownName = e->nameText;
  // Bags are named by their tier, except the club bag, which keeps the element's own name.
  if (tier >= 0 && e->product->id != "ClubBag") shownName = ScreenLook::BagName(tier);
  name->SetText(shownName);
  amount->SetText(e->amountText);
  if (auto* t = amount->node()->GetComponent<Text>()) t->color = e->amountColor;
  // Savings and extra value share one ribbon, and savings win when both are present.
  savings->SetActive(!e->savingsText.empty() || !e->timesValueText.empty());
  savingsText->SetText(!e->savingsText.empty() ? e->savingsText : e->timesValueText);
  // std::stoi throws on text without a leading number, so empty text is answered as 0 first and
  // badgeText must otherwise begin with digits.
  badge->SetCount(e->badgeText.empty() ? 0 : std::stoi(e->badgeText));
  std::string label = e->price.priceText;
  // Later tests overwrite earlier ones: a rewarded ad beats free, and free beats the price text.
  if (e->price.freeShown) label = "Free";
  if (e->price.adShown) label = "Watch ad";
  priceText->SetText(label);
}
