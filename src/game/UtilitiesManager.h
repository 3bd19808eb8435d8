#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"
#include "common/Rarity.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/ports/WordFilter.h"

class Node;
class Sprite;
class Text;

// Small services used all over the game: private room codes and their region letters, checks
// and filtering of player names, bot nicknames, compact numbers, the words, inline symbols,
// pictures and colours of amount kinds, a few layout helpers, and the shared interface
// resources (rarity colours and words, coin and cash pictures, stat icons, medals, name and
// hit-feedback colours) that many screens read.
class UtilitiesManager : public Behaviour {
 public:
  // Names and chat lines are checked with the filter, which must outlive the manager.
  explicit UtilitiesManager(const WordFilter& filter);
  ~UtilitiesManager() override;

  // The one utilities manager of the running game, or nullptr.
  static UtilitiesManager* instance;

  // Longest name shown or accepted, in characters.
  static constexpr int kMaxNameLength = 16;

  // --- Codes ---
  // A private room code: characters - 1 random letters and the letter of the region.
  std::string GenerateRandomRoomName(int characters, std::string_view region);
  // The region of a code's last letter ("D" is "eu"); empty for any other text.
  static std::string GetRegionWithChar(std::string_view regBit);
  // True when the text, in lower case, is one of the thirteen region codes.
  static bool IsEntryValidRegion(std::optional<std::string_view> entry);
  // "a" .. "z" give 0 .. 25, anything else 0.
  static int IntFromAlphabet(std::string_view entryCharacter);
  // 0 .. 25 give "a" .. "z"; below 1 "a", above 24 "z".
  static std::string AlphabetFromNumbre(int numberEntry);

  // --- Names ---
  // True when the text holds a character a name may not have ("#", "*", "/", "?", "|", or the
  // "<" and ">" of markup).
  static bool ContainsBadSymbols(std::string_view entry);
  // True when the text, blanks removed or as it is, contains a filtered word of the name
  // categories.
  bool ContainsBad(std::string_view entry) const;
  // True when a chosen name may be stored: no forbidden symbol, at most kMaxNameLength
  // characters.
  static bool IsUsernameValid(std::string_view name);
  // The name as shown to others: "Player" for an empty name or one with a bad word or a
  // forbidden symbol, else the name cut to kMaxNameLength characters.
  std::string FilterUsername(std::string_view name) const;
  // Shows a name in a text element as plain text: no markup or inline symbols from it, at most
  // kMaxNameLength characters; filtered first when it is another player's name.
  void ShowName(Text& target, std::string_view name, bool filter) const;
  // A random nickname for a bot opponent.
  std::string GenerateRandomName();

  // --- Numbers and texts ---
  // The number with blanks between digit groups; without onlySpaces large numbers become
  // thousands ("K") or millions ("M").
  static std::string HandleBigNumbers(int64_t number, bool onlySpaces);
  // The number as leaderboards show it, up to thousands of millions ("2.5B").
  static std::string HandleLeaderboardNumbers(int64_t number);
  // The parts of a "_" separated text; a trailing empty part is dropped.
  static std::vector<std::string> GetInfoFromString(std::string_view entry);
  // The text as a 32-bit integer, 0 when it is not one.
  static int GetIntFromString(std::string_view entry);
  // The statistic key of a statistics map (the player's own when data is null).
  static int64_t GetProgress(std::string_view key, const DataValue* data);

  // --- Amount kinds ---
  // The word for a kind ("Currency" is "coins").
  static std::string ReturnWordFromIdentifier(std::string_view entry);
  // The inline symbol of a kind ("<sprite=0>" for coins), "???" when it has none.
  static std::string GetSymbolToText(std::string_view type);
  // The picture of a kind, empty when it has none.
  std::string ReturnSprite(std::string_view entry) const;
  // The picture of an amount of coins or cash, by its size; the empty picture for other kinds.
  std::string GetSpriteForTypeAndSprite(std::string_view type, int64_t amount) const;
  // The text colour of a kind, white when it has none.
  Color ReturnColorForType(std::string_view entry) const;
  // The colour of a rarity, and its darker shade for shadows and label backings.
  Color GetRarityColor(int rarity) const;
  Color GetRarityShadowColor(int rarity) const;
  // The word of a rarity ("Epic").
  std::string GetRarityWord(int rarity) const;

  // --- Layout ---
  // Fits a picture into maxWidth x maxHeight layout units keeping its proportions; with
  // originalPivot also gives it the picture's own pivot and puts it at its node's origin.
  void FixImageSize(Sprite* entryImage, int maxWidth, int maxHeight, bool originalPivot) const;
  // Lays a list's shown children out again; returns how many are shown.
  int RefreshList(Node* listTransform) const;
  // Hides a node after a delay in seconds.
  void DisableWithDelay(Node* toDisable, float delay);

  // --- Scene settings ---
  uint32_t usernameMask;  // the word filter categories checked in names
  // Every category of the word list (insults, sexual words, slurs, drugs).
  static constexpr uint32_t kAllWordCategories = 0xfu;
  // Size and pivot (0..1) of a picture in pixels; set by the art loader.
  struct PictureInfo {
    float width = 0;
    float height = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
  };
  std::function<std::optional<PictureInfo>(const std::string& picture)> pictureInfo;

  // Pictures of amount kinds.
  std::string coins0 = "coins0";
  std::array<std::string, 6> coinsBySize{"coins1", "coins2", "coins3",
                                         "coins4", "coins5", "coins6"};
  std::string cash1 = "cash1";
  std::array<std::string, 6> cashBySize{"cash1", "cash2", "cash3", "cash4", "cash5", "cash6"};
  std::string xp = "xp";
  std::string xpSingle = "xpSingle";
  std::string doubleXp = "doubleXp";
  std::string skillPoint = "skillPoint";
  std::array<std::string, 5> statIcons{"stat0icon", "stat1icon", "stat2icon", "stat3icon",
                                       "stat4icon"};
  std::array<std::string, 7> elementalPictures{
      "elementalAir",  "elementalFire",   "elementalMagic",   "elementalWater",
      "elementalTech", "elementalNature", "elementalElectric"};
  std::string emptySprite = "emptySprite";

  // Text colours of amount kinds.
  Color coinsTextColor = Color::FromBytes(255, 214, 64);
  Color cashTextColor = Color::FromBytes(120, 230, 110);
  Color xpTextColor = Color::FromBytes(110, 190, 255);
  Color doubleXpTextColor = Color::FromBytes(200, 120, 255);

  // Rarity colours, words and shadows, by rarity number.
  std::array<Color, 7> rarityColors{Color::FromBytes(190, 196, 204), Color::FromBytes(96, 200, 92),
                                    Color::FromBytes(64, 150, 255),  Color::FromBytes(176, 86, 240),
                                    Color::FromBytes(255, 170, 30),  Color::FromBytes(255, 70, 90),
                                    Color::FromBytes(40, 220, 210)};
  std::array<Color, 7> rarityShadowColors{
      Color::FromBytes(120, 126, 134), Color::FromBytes(50, 130, 50),
      Color::FromBytes(30, 90, 180),   Color::FromBytes(110, 46, 170),
      Color::FromBytes(190, 110, 10),  Color::FromBytes(180, 30, 50),
      Color::FromBytes(20, 140, 135)};
  std::array<std::string, 7> rarityWords{"Common",    "Uncommon", "Rare", "Epic",
                                         "Legendary", "Ultra",    "Club"};

  // Buttons, leaderboard slots, medals, names and hit feedback.
  std::string buttonOnPicture = "buttonGreen";
  std::string buttonOffPicture = "buttonGrey";
  std::array<std::string, 3> medalPictures{"medalGold", "medalSilver", "medalBronze"};
  std::string leaderboardSlotPicture = "leaderboardSlot";
  std::string leaderboardYourSlotPicture = "leaderboardSlotYou";
  std::array<Color, 3> leaderboardPlaceColors{Color::FromBytes(255, 204, 40),
                                              Color::FromBytes(200, 210, 220),
                                              Color::FromBytes(214, 140, 80)};
  Color yourNameColor = Color::FromBytes(255, 230, 90);
  Color opponentNameColor = Color::White();
  Color hitfeedBackLevel0color = Color::White();
  Color hitfeedBackLevel1color = Color::FromBytes(255, 220, 80);
  Color hitfeedBackLevel2color = Color::FromBytes(255, 120, 60);

  // Name fragments for bot nicknames.
  static const std::vector<std::string_view>& NameFragments();

 private:
  const WordFilter& filter_;
};
