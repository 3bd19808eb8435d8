/*
 * Looks up how a panel picture is cut and how far its art reaches past its body. FrameOf tries
 * exact names in a fixed table first, then the button name prefixes, and gives an empty frame for
 * the rest.
 */
#include "platform/engine/ui/UiArt.h"

#include <string_view>

namespace {
struct Entry {
  std::string_view picture;
  UiArt::Frame frame;
};

constexpr SpriteSlice kCardSlice{56, 56, 56, 56};
// After the slice come the reaches past the body: 14 left, 22 bottom, 14 right, 10 top.
constexpr UiArt::Frame kCard{kCardSlice, 14, 22, 14, 10};
constexpr UiArt::Frame kButton{{42, 64, 42, 56}, 6, 18, 6, 6};
constexpr UiArt::Frame kSmallButton{{36, 54, 36, 47}, 6, 18, 6, 6};
constexpr UiArt::Frame kTab{{50, 48, 50, 54}, 8, 14, 8, 8};
constexpr UiArt::Frame kRarity{{52, 58, 52, 55}, 10, 18, 10, 8};
constexpr UiArt::Frame kRounded{{30, 30, 30, 30}, 0, 0, 0, 0};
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
    {"uiRound", kRounded},
};

// substr stops at the text's end, so a text shorter than head simply compares unequal.
bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}
}  // namespace

UiArt::Frame UiArt::FrameOf(const std::string& picture) {
  for (const Entry& e : kFrames)
    if (e.picture == picture) return e.frame;
  std::string_view name = picture;
  // Must be tested before "button", which these names also start with. A "buttonRound" name passes
  // both tests and ends with no cut.
  if (StartsWith(name, "buttonSmall")) return kSmallButton;
  if (StartsWith(name, "button") && !StartsWith(name, "buttonRound")) return kButton;
  return {};
}
