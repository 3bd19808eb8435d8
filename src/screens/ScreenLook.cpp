#include "screens/ScreenLook.h"

#include <algorithm>
#include <string_view>

#include "economy/BagsManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ButtonArt.h"

namespace {
struct Entry {
  std::string_view picture;
  ScreenLook::Frame frame;
};

// The borders of the interface's panel pictures (left, bottom, right, top) and how far each
// picture's shadow and rim reach past the body the rectangle is meant to hold.
constexpr SpriteSlice kCardSlice{56, 56, 56, 56};
constexpr ScreenLook::Frame kCard{kCardSlice, 14, 22, 14, 10};
constexpr ScreenLook::Frame kButton{{42, 64, 42, 56}, 6, 18, 6, 6};
constexpr ScreenLook::Frame kSmallButton{{36, 54, 36, 47}, 6, 18, 6, 6};
constexpr ScreenLook::Frame kTab{{50, 48, 50, 54}, 8, 14, 8, 8};
constexpr ScreenLook::Frame kRarity{{52, 58, 52, 55}, 10, 18, 10, 8};
constexpr Entry kFrames[] = {
    {"panelCard", kCard},
    {"panelDark", kCard},
    {"panelLight", kCard},
    {"panelPopup", {{58, 60, 58, 58}, 16, 26, 16, 12}},
    {"panelSlot", {{36, 40, 36, 40}, 6, 6, 6, 6}},
    {"panelCounter", {{42, 40, 42, 40}, 4, 4, 4, 4}},
    {"panelTopBar", {{36, 56, 36, 8}, 0, 22, 0, 0}},
    {"panelBottomBar", {{36, 8, 36, 62}, 0, 0, 0, 22}},
    {"panelTab", kTab},
    {"panelTabSelected", kTab},
    {"panelInput", {{34, 38, 34, 38}, 4, 4, 4, 4}},
    {"toastPill", {{61, 58, 61, 65}, 14, 22, 14, 14}},
    {"ribbon", {{84, 70, 84, 68}, 6, 26, 6, 14}},
    {"avatarFrame", {{64, 64, 64, 68}, 10, 10, 10, 10}},
    {"loadingBarBack", {{30, 28, 30, 28}, 4, 4, 4, 4}},
    {"loadingBarFill", {{22, 20, 22, 20}, 2, 2, 2, 2}},
    {"rarityCommon", kRarity},
    {"rarityRare", kRarity},
    {"rarityEpic", kRarity},
    {"rarityLegendary", kRarity},
};

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}
}  // namespace

ScreenLook::Frame ScreenLook::FrameOf(const std::string& picture) {
  for (const Entry& e : kFrames)
    if (e.picture == picture) return e.frame;
  std::string_view name = picture;
  if (StartsWith(name, "buttonSmall")) return kSmallButton;
  if (StartsWith(name, "button") && !StartsWith(name, "buttonRound")) return kButton;
  return {};
}

void ScreenLook::DressPanel(Node* node, const std::string& picture, Color tint, float scale) {
  auto* sprite = node->GetComponent<Sprite>();
  if (!sprite) sprite = node->AddComponent<Sprite>();
  sprite->picture = picture;
  sprite->color = tint;
  Frame f = FrameOf(picture);
  sprite->slice = f.slice;
  sprite->sliceScale = scale;
  auto* panel = node->GetComponent<UiPanel>();
  if (!panel) panel = node->AddComponent<UiPanel>();
  panel->outsetLeft = f.outLeft * scale;
  panel->outsetBottom = f.outBottom * scale;
  panel->outsetRight = f.outRight * scale;
  panel->outsetTop = f.outTop * scale;
}

UiPanel* ScreenLook::Panel(Node* parent, std::string name, std::string picture, Color tint,
                           float scale) {
  Node* n = UiFactory::Box(parent, std::move(name));
  DressPanel(n, picture, tint, scale);
  return n->GetComponent<UiPanel>();
}

UiImage* ScreenLook::Icon(Node* parent, std::string name, std::string picture, float aspect) {
  return UiFactory::Image(parent, std::move(name), std::move(picture), aspect);
}

UiLabel* ScreenLook::Label(Node* parent, std::string name, std::string text, float size,
                           Text::Font font, Color color) {
  return UiFactory::Label(parent, std::move(name), std::move(text), size, font, color);
}

UiButton* ScreenLook::Button(Node* parent, std::string name, std::string label, std::string colour,
                             float scale) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {480, 160});
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<UiButton>();
  Node* body = UiFactory::Box(n, "Body");
  Node* art = UiFactory::Box(body, "Art");
  std::string picture = "button" + colour;
  DressPanel(art, picture, Color::White(), scale);
  // The face sits over the darker edge and sinks onto it while pressed, as the pressed picture
  // does.
  const float edge = 12.0f * scale;
  Node* face = UiFactory::Box(body, "Face");
  RectOf(face)->Fill(0, edge, 0, 0);
  UiLabel* text =
      UiFactory::Label(face, "Label", std::move(label), UiStyle::kButton, Text::Font::Display);
  RectOf(text->node())->Fill(24 * scale, 9 * scale, 24 * scale, 5 * scale);
  text->wrap = false;
  button->body = body;
  button->face = RectOf(face);
  button->edgeDepth = edge;
  auto* look = n->AddComponent<ButtonArt>();
  look->picture = picture;
  look->art = art->GetComponent<Sprite>();
  look->button = button;
  return button;
}

UiButton* ScreenLook::RoundButton(Node* parent, std::string name, std::string icon, bool red) {
  constexpr Vec2 kSize{144, 156};  // the round button's own picture size
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, kSize);
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<UiButton>();
  Node* body = UiFactory::Box(n, "Body");
  std::string picture = red ? "buttonRoundRed" : "buttonRound";
  UiImage* art = UiFactory::Image(body, "Art", picture, kSize.x / kSize.y);
  // The icon sits on the round top and goes 10 units lower while pressed.
  constexpr float kSink = 10.0f;
  Node* face = UiFactory::Box(body, "Face");
  RectOf(face)->Fill(0, kSink, 0, 0);
  UiImage* symbol = UiFactory::Image(face, "Icon", std::move(icon), 1.0f);
  RectOf(symbol->node())->Fill(37, 37, 37, 39);
  button->body = body;
  button->face = RectOf(face);
  button->edgeDepth = kSink;
  auto* look = n->AddComponent<ButtonArt>();
  look->picture = picture;
  look->art = art->sprite();
  look->button = button;
  return button;
}

UiPopup* ScreenLook::Popup(UiCanvas& canvas, std::string name, Vec2 panelSize, std::string title) {
  UiPopup* popup = UiFactory::Popup(canvas, std::move(name), panelSize, {});
  DressPanel(popup->panel, "panelPopup", Color::White(), 1.0f);
  // The toolkit's own title goes; the ribbon across the panel's top carries it.
  if (Node* old = popup->panel->Find("Title")) old->SetActive(false);
  Node* ribbon = popup->panel->CreateChild("Ribbon");
  // 110 units high: the picture at its own height, its band on top and its tails below.
  ribbon->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, 58},
                                        {std::min(panelSize.x - 200.0f, 760.0f), 110});
  DressPanel(ribbon, "ribbon", Color::White(), 1.0f);
  UiLabel* heading =
      UiFactory::Label(ribbon, "Title", std::move(title), UiStyle::kHeading, Text::Font::Display);
  RectOf(heading->node())->Fill(96, 32, 96, 6);
  heading->wrap = false;
  if (Node* body = popup->panel->Find("Body")) RectOf(body)->Fill(48, 48, 48, 130);
  return popup;
}

UiLabel* ScreenLook::LabelOf(const UiButton* button) {
  if (!button) return nullptr;
  Node* label = button->node()->Find("Body/Face/Label");
  return label ? label->GetComponent<UiLabel>() : nullptr;
}

float ScreenLook::SafeTop(const UiCanvas& canvas) {
  // The safe area fills the column less its insets: size.y = -(bottom + top) and
  // position.y = (bottom - top) / 2.
  const UiRect* r = RectOf(canvas.safe());
  return r ? (-r->size.y - 2.0f * r->position.y) * 0.5f : UiStyle::kSafeMargin;
}

float ScreenLook::SafeBottom(const UiCanvas& canvas) {
  const UiRect* r = RectOf(canvas.safe());
  return r ? (-r->size.y + 2.0f * r->position.y) * 0.5f : UiStyle::kSafeMargin;
}

Color ScreenLook::BagTint(int tier) {
  switch (tier) {
    case 0:
      return Color::White();
    case 1:
      return Color::FromBytes(0x9f, 0xd8, 0xff);
    case 2:
      return Color::FromBytes(0xd6, 0xb4, 0xff);
    default:
      return Color::FromBytes(0xff, 0xe0, 0x8a);
  }
}

std::string ScreenLook::BagName(int tier) {
  if (BagsManager* bags = BagsManager::instance) {
    const std::string& name = bags->BagOf(tier).name;
    if (!name.empty()) return name;
  }
  return "Bag of tier " + std::to_string(tier + 1);
}
