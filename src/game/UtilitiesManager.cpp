/*
 * Turns small pieces of game data into what players see or type: room codes with a region letter,
 * checked and shortened names, random nicknames, compact numbers, and the words, pictures and
 * colours of amount kinds. The lookups read constant tables or the manager's public settings, and
 * answer unknown input with a default or a clamped index. Names pass through layers: the symbol
 * and word checks feed FilterUsername, whose result ShowName writes into a text element. Delayed
 * hiding is the one service that goes on after its call returns, as a coroutine that searches the
 * scene again before it touches the node.
 */
#include "game/UtilitiesManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/Log.h"
#include "common/Random.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

UtilitiesManager* UtilitiesManager::instance = nullptr;

namespace {

// One row pairs a room code letter with a region code. The table is read both ways:
// GenerateRandomRoomName goes from region to letter, GetRegionWithChar from letter to region, so
// both columns must stay free of duplicates.
struct RegionLetter {
  std::string_view letter;
  std::string_view region;
};
constexpr std::array<RegionLetter, 13> kRegions{{{"A", "asia"},
                                                 {"B", "au"},
                                                 {"C", "cae"},
                                                 {"D", "eu"},
                                                 {"E", "in"},
                                                 {"F", "jp"},
                                                 {"G", "ru"},
                                                 {"H", "rue"},
                                                 {"I", "za"},
                                                 {"J", "sa"},
                                                 {"K", "kr"},
                                                 {"L", "us"},
                                                 {"M", "usw"}}};

// The letters of room codes; 7 and 8 both give "H", and "I", "Y", "Z" never occur.
constexpr std::string_view kCodeLetters = "ABCDEFGHHJKLMNOPQRSTUVWX";

// GenerateRandomName draws its index with the literal bounds 19 and 5, the lengths of this string
// and the next. Change a string and its bound together, or the index can run past the end or miss
// letters.
constexpr std::string_view kConsonants = "bcdfghjklmnpqrtuvwx";
constexpr std::string_view kVowels = "aeioy";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required: tolower is undefined for negative values, which the
  // bytes of non-ASCII characters become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Number of characters (UTF-8 code points) of a text.
size_t CharacterCount(std::string_view text) {
  // In UTF-8 every byte after the first of a character has the form 10xxxxxx, so counting the
  // bytes that do not match counts characters. "ñ" is the two bytes C3 B1 and counts once.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The text cut to at most limit characters, never inside a character.
std::string CutToCharacters(std::string_view text, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // The cut happens at the first byte of the character that would exceed the limit, so the
      // previous one keeps all its bytes. With limit 2, "añb" (4 bytes) stops at index 3 and gives
      // "añ".
      if (count == limit) return std::string(text.substr(0, i));
      ++count;
    }
  }
  return std::string(text);
}

// Is node still somewhere in the tree below root?
bool IsBelow(const Node& root, const Node* node) {
  // Only addresses are compared; node itself is never read. That lets HideAfter ask about a
  // pointer whose node may already be destroyed.
  if (&root == node) return true;
  for (const auto& child : root.children()) {
    if (IsBelow(*child, node)) return true;
  }
  return false;
}

// Coroutine behind DisableWithDelay. Its parameters are plain pointers kept across the wait, and
// owner is used again afterwards, so the manager must still exist when the sequence resumes.
Sequence HideAfter(UtilitiesManager* owner, Node* target, float delay) {
  co_await Wait(delay);
  // The world is fetched after the wait, not before, so the check runs against the scene as it is
  // now. Both the world tree and the interface tree are searched, since the target may belong to
  // either.
  World* world = owner->world();
  // The node may have been removed meanwhile; only a node still in the scene is hidden.
  if (world && (IsBelow(world->root(), target) || IsBelow(world->uiRoot(), target))) {
    target->SetActive(false);
  }
}

}  // namespace

UtilitiesManager::UtilitiesManager(const WordFilter& filter)
    : usernameMask(kAllWordCategories), filter_(filter) {
  // The most recently constructed manager becomes the shared one.
  instance = this;
}

UtilitiesManager::~UtilitiesManager() {
  // Clears the pointer only if it still refers to this object; otherwise destroying an older
  // manager would unregister a newer one.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- codes

std::string UtilitiesManager::GenerateRandomRoomName(int characters, std::string_view region) {
  std::string code;
  // With characters = 6 the loop adds five random letters and the region letter makes six. For 1
  // or less it adds none and the code is the region letter alone.
  for (int i = 0; i < characters - 1; ++i) {
    // The bound 24 is the length of kCodeLetters and has to follow it.
    code.push_back(kCodeLetters[static_cast<size_t>(random().Range(0, 24))]);
  }
  // "X" marks an unknown region: no table row uses it, so GetRegionWithChar gives an empty text
  // for it. The comparison below is case-sensitive, so "EU" also ends up as "X".
  std::string_view letter = "X";
  for (const RegionLetter& r : kRegions) {
    if (r.region == region) letter = r.letter;
  }
  code += letter;
  return code;
}

std::string UtilitiesManager::GetRegionWithChar(std::string_view regBit) {
  for (const RegionLetter& r : kRegions) {
    // The whole argument must equal the letter, in upper case. Callers pass just the last letter
    // of a code, not the code itself.
    if (r.letter == regBit) return std::string(r.region);
  }
  return {};
}

bool UtilitiesManager::IsEntryValidRegion(std::optional<std::string_view> entry) {
  // A missing entry counts as invalid. A present one is lowered first, so "EU" is accepted here
  // although GenerateRandomRoomName matches only "eu".
  if (!entry) return false;
  std::string lower = Lower(*entry);
  return std::any_of(kRegions.begin(), kRegions.end(),
                     [&](const RegionLetter& r) { return r.region == lower; });
}

int UtilitiesManager::IntFromAlphabet(std::string_view entryCharacter) {
  // Exactly one lower-case ASCII letter is converted, so "c" gives 2. An upper-case "C", a longer
  // text and an empty one all give 0, the same as "a".
  if (entryCharacter.size() == 1 && entryCharacter[0] >= 'a' && entryCharacter[0] <= 'z') {
    return entryCharacter[0] - 'a';
  }
  return 0;
}

std::string UtilitiesManager::AlphabetFromNumbre(int numberEntry) {
  // Clamping keeps the sum below inside the alphabet: 30 becomes 25 and gives "z", -4 becomes 0
  // and gives "a".
  int n = std::clamp(numberEntry, 0, 25);
  return std::string(1, static_cast<char>('a' + n));
}

// ---------------------------------------------------------------- names

bool UtilitiesManager::ContainsBadSymbols(std::string_view entry) {
  return entry.find_first_of("#*/?|<>") != std::string_view::npos;
}

bool UtilitiesManager::ContainsBad(std::string_view entry) const {
  std::string squeezed;
  squeezed.reserve(entry.size());
  for (char c : entry) {
    // Only the space character is dropped; tabs and other blanks stay in the squeezed text.
    if (c != ' ') squeezed.push_back(c);
  }
  // Without its blanks a name spelled out letter by letter is seen; with them the words a blank
  // keeps apart ("big dick" squeezes into one innocent-looking word) are too.
  return filter_.ContainsFilteredWord(squeezed, usernameMask) ||
         filter_.ContainsFilteredWord(entry, usernameMask);
}

bool UtilitiesManager::IsUsernameValid(std::string_view name) {
  // Checks form only: symbols and length in characters, not bytes, so 16 accented letters still
  // fit. Bad words are left to FilterUsername, which replaces the name when it is shown.
  return !ContainsBadSymbols(name) && CharacterCount(name) <= kMaxNameLength;
}

std::string UtilitiesManager::FilterUsername(std::string_view name) const {
  // The checks see the full name before it is cut, so a filtered word beyond the sixteenth
  // character still turns the whole name into "Player".
  if (name.empty() || ContainsBadSymbols(name) || ContainsBad(name)) return "Player";
  return CutToCharacters(name, kMaxNameLength);
}

void UtilitiesManager::ShowName(Text& target, std::string_view name, bool filter) const {
  // With rich text off, a name such as "<sprite=0>" appears as typed. This matters most for
  // unfiltered names, because FilterUsername already rejects "<" and ">".
  target.richText = false;
  target.text = filter ? FilterUsername(name) : CutToCharacters(name, kMaxNameLength);
}

const std::vector<std::string_view>& UtilitiesManager::NameFragments() {
  // Built once, on the first call, and shared afterwards. The views point at string literals, so
  // they stay valid for the whole run. The caller takes its bound from size(), so entries can be
  // added freely; a repeated entry, like "Ninja", is drawn more often.
  static const std::vector<std::string_view> fragments{
      "Ninja",  "Hero",  "Pro",     "Gamer",  "Master", "Player", "Ace",     "Spin",   "Smash",
      "Paddle", "Rally", "Topspin", "Slice",  "Lob",    "Net",    "Edge",    "Champ",  "King",
      "Queen",  "Boss",  "Legend",  "Rookie", "Sniper", "Ghost",  "Shadow",  "Blaze",  "Storm",
      "Flash",  "Turbo", "Rocket",  "Tiger",  "Wolf",   "Eagle",  "Falcon",  "Panda",  "Fox",
      "Bear",   "Shark", "Dragon",  "Viper",  "Cobra",  "Zed",    "Max",     "Leo",    "Sam",
      "Alex",   "Mia",   "Emma",    "Noah",   "Liam",   "Olivia", "Ava",     "Lucas",  "Mason",
      "Ethan",  "Ella",  "Lily",    "Chloe",  "Zoe",    "Ben",    "Tom",     "Jack",   "Harry",
      "Oscar",  "Leon",  "Felix",   "Hugo",   "Ivan",   "Omar",   "Ali",     "Yuki",   "Kenji",
      "Hana",   "Sora",  "Mei",     "Lin",    "Chen",   "Wei",    "Raj",     "Arjun",  "Priya",
      "Nina",   "Sofia", "Lena",    "Marta",  "Pablo",  "Diego",  "Luis",    "Carlos", "Mateo",
      "Jonas",  "Lars",  "Erik",    "Sven",   "Nils",   "Timo",   "Mika",    "Aino",   "Ana",
      "Rosa",   "Kai",   "Jay",     "Ray",    "Rex",    "Duke",   "Nova",    "Luna",   "Star",
      "Pixel",  "Byte",  "Glitch",  "Combo",  "Clutch", "Noob",   "Tryhard", "Sweaty", "Lucky",
      "Flick",  "Serve", "Quick",   "Swift",  "Bolt",   "Zap",    "Buzz",    "Pong",   "Spike",
      "Ninja",
  };
  return fragments;
}

std::string UtilitiesManager::GenerateRandomName() {
  Random& rng = random();
  static constexpr std::array<std::string_view, 6> kDecorations{"x", "-", "X", "_", "C", "o"};
  static constexpr std::array<std::string_view, 4> kJoins{"-", "_", " ", "x"};
  static constexpr std::array<std::string_view, 11> kSuffixes{"og", "OG", "jr", "ek", "dd", "fi",
                                                              "de", "ge", "ca", "en", "us"};
  // The upper bound of the integer Range is exclusive, as indexing 19 letters with 0 to 19
  // requires. The same reading applies to the draws below: Range(2, 4) yields 2 or 3.
  auto consonant = [&] { return kConsonants[static_cast<size_t>(rng.Range(0, 19))]; };
  auto vowel = [&] { return kVowels[static_cast<size_t>(rng.Range(0, 5))]; };

  std::string name;
  std::string_view decoration;
  // 1. An optional decoration, sometimes in front.
  if (rng.Range(0, 10) == 0) {
    decoration = kDecorations[static_cast<size_t>(rng.Range(0, 6))];
    // The draw for the front and the one in step 5 are independent, so a chosen decoration can
    // appear in front, at the end, at both ends or not at all.
    if (rng.Range(0, 3) == 0) name += decoration;
  }
  // 2. The body: a fragment, a few letters, or syllables.
  if (rng.Range(0, 4) == 0) {
    const auto& fragments = NameFragments();
    name += fragments[static_cast<size_t>(rng.Range(0, static_cast<int>(fragments.size())))];
  } else if (rng.Range(0, 7) == 0) {
    // Reached by one in seven of the names that did not get a fragment. Two or three letters are
    // drawn, each a vowel or a consonant with equal chance.
    int letters = rng.Range(2, 4);
    for (int i = 0; i < letters; ++i) name.push_back(rng.Range(0, 2) == 0 ? vowel() : consonant());
  } else {
    // One or two syllables of consonant plus vowel, each sometimes extended by a third letter. The
    // second extra draw happens only when the first fails, so a syllable has at most three
    // letters.
    int syllables = rng.Range(1, 3);
    for (int i = 0; i < syllables; ++i) {
      name.push_back(consonant());
      name.push_back(vowel());
      if (rng.Range(0, 6) == 0) {
        name.push_back(vowel());
      } else if (rng.Range(0, 6) == 0) {
        name.push_back(consonant());
      }
    }
  }
  // 3. An optional joining character.
  if (rng.Range(0, 5) == 0) name += kJoins[static_cast<size_t>(rng.Range(0, 4))];
  // 4. A suffix or a number.
  if (rng.Range(0, 8) < 7) {
    // Seven in eight names come here, but only one in five of those gets a suffix, about 17 in 100
    // overall.
    if (rng.Range(0, 5) == 0) name += kSuffixes[static_cast<size_t>(rng.Range(0, 11))];
  } else {
    int r = rng.Range(0, 100);
    // Of the 100 values of r, 0 to 32 append a number from 85 to 97, 33 to 65 append "00" to "08",
    // and the other 34 append nothing.
    if (r <= 32) {
      name += std::to_string(rng.Range(85, 98));
    } else if (r <= 65) {
      name += "0" + std::to_string(rng.Range(0, 9));
    }
  }
  // 5. The decoration again at the end, sometimes.
  if (!decoration.empty() && rng.Range(0, 3) == 0) name += decoration;
  // 6. Sometimes all lower or all upper case.
  if (rng.Range(0, 10) == 0) name = Lower(name);
  // Drawn independently of the lower-case step, and run after it, so upper case wins when both
  // happen. The capital below can still raise the first letter of a lowered name.
  if (rng.Range(0, 10) == 0) name = Upper(name);
  // 7. Mostly a capital first letter.
  if (!name.empty() && rng.Value() < 0.7f) {
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  }
  return name;
}

// ---------------------------------------------------------------- numbers and texts

std::string UtilitiesManager::HandleBigNumbers(int64_t number, bool onlySpaces) {
  if (!onlySpaces) {
    // Integer division drops the remainder instead of rounding: 12999999 gives "12M" and 250999
    // gives "250K". Millions start at ten million, so 9999999 still reads "9999K".
    if (number > 9999999) return std::to_string(number / 1000000) + "M";
    if (number > 99999) return std::to_string(number / 1000) + "K";
  }
  std::string text = std::to_string(number);
  switch (text.size()) {
    case 4:
      text.insert(1, " ");
      break;
    case 5:
      text.insert(2, " ");
      break;
    case 6:
      if (onlySpaces) text.insert(3, " ");
      break;
    case 7:
      if (onlySpaces) {
        // The rear blank goes in first so the front position is not shifted: 1234567 becomes "1234
        // 567", then "1 234 567".
        text.insert(4, " ");
        text.insert(1, " ");
      }
      break;
    default:
      // Up to three digits need no blank, and texts longer than seven characters stay ungrouped:
      // 12345678 with onlySpaces is returned as "12345678".
      break;
  }
  return text;
}

std::string UtilitiesManager::HandleLeaderboardNumbers(int64_t number) {
  // Three ranges: up to 99999 the number is spaced ("99 999"), up to 9999999 it becomes thousands
  // ("9999K"), and beyond that one decimal is kept, so 12345678 gives "12.3M" and 2500000000 gives
  // "2.5B".
  if (number <= 99999) return HandleBigNumbers(number, true);
  if (number <= 9999999) return HandleBigNumbers(number, false);
  char buffer[32];
  if (number <= 999999999) {
    std::snprintf(buffer, sizeof buffer, "%.1fM", static_cast<double>(number) / 1000000.0);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.1fB", static_cast<double>(number) / 1000000000.0);
  }
  return buffer;
}

std::vector<std::string> UtilitiesManager::GetInfoFromString(std::string_view entry) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t cut = entry.find('_', start);
    if (cut == std::string_view::npos) {
      // Only the end of the text drops an empty part; empty parts in front or between separators
      // are kept, so positions stay stable. "a__b_" gives "a", "" and "b", and an empty text gives
      // no parts.
      if (start < entry.size()) parts.emplace_back(entry.substr(start));
      break;
    }
    parts.emplace_back(entry.substr(start, cut - start));
    start = cut + 1;
  }
  return parts;
}

int UtilitiesManager::GetIntFromString(std::string_view entry) {
  return DataValue(entry).ReadInt32();
}

int64_t UtilitiesManager::GetProgress(std::string_view key, const DataValue* data) {
  const DataMap* stats = data ? data->AsMap() : nullptr;
  if (!stats) return 0;
  const DataValue* stored = data::Find(*stats, key);
  if (!stored) return 0;
  std::optional<int64_t> parsed = stored->ParseInt64();
  // An absent statistic reads as 0 silently, but one that is stored and cannot be parsed is logged
  // with its key and text, since that points to damaged data rather than a player without
  // progress.
  if (!parsed) {
    Log::Error("Statistic " + std::string(key) + " holds \"" + stored->ToText() +
               "\", not a number; read as 0");
    return 0;
  }
  return *parsed;
}

// ---------------------------------------------------------------- amount kinds

std::string UtilitiesManager::ReturnWordFromIdentifier(std::string_view entry) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kWords{{
      {"Currency", "coins"},
      {"SpecialCurrency", "cash"},
      {"Experience", "xp"},
      {"DoubleXp", "double xp"},
      {"SkillPoint", "Skill Pont"},
      {"Move", "Special"},
      {"Ball", "Grip"},
      {"Stat0", "Strength"},
      {"Stat1", "Curve"},
      {"Stat2", "Agility"},
      {"Stat3", "Reach"},
      {"Stat4", "-"},
  }};
  for (const auto& [kind, word] : kWords) {
    if (kind == entry) return std::string(word);
  }
  // An unknown kind comes back unchanged, so the caller still has a text to show.
  return std::string(entry);
}

std::string UtilitiesManager::GetSymbolToText(std::string_view type) {
  if (type == "Currency") return "<sprite=0>";
  if (type == "SpecialCurrency") return "<sprite=1>";
  if (type == "Infinity") return "<sprite=2>";
  if (type == "Trophy") return "<sprite=3>";
  return "???";
}

std::string UtilitiesManager::ReturnSprite(std::string_view entry) const {
  if (entry == "Currency") return coins0;
  if (entry == "SpecialCurrency") return cash1;
  if (entry == "Experience") return xp;
  if (entry == "ExperienceSingle") return xpSingle;
  if (entry == "DoubleXp") return doubleXp;
  if (entry == "SkillPoint") return skillPoint;
  // The length and digit checks keep the index within the five stat icons: "Stat3" gives index 3,
  // while "Stat5" and "Stat10" fall through to the empty result.
  if (entry.size() == 5 && entry.substr(0, 4) == "Stat" && entry[4] >= '0' && entry[4] <= '4') {
    return statIcons[static_cast<size_t>(entry[4] - '0')];
  }
  // The order must match elementalPictures, because the position found here is used as the index
  // there.
  static constexpr std::array<std::string_view, 7> kElements{"Air",  "Fire",   "Magic",   "Water",
                                                             "Tech", "Nature", "Electric"};
  for (size_t i = 0; i < kElements.size(); ++i) {
    if (kElements[i] == entry) return elementalPictures[i];
  }
  return {};
}

std::string UtilitiesManager::GetSpriteForTypeAndSprite(std::string_view type,
                                                        int64_t amount) const {
  if (type == "Currency") {
    // Thresholds run from largest to smallest and the first match returns, so their order matters.
    // 12000 coins fail 100000 and 50000, pass 10000 and get coinsBySize[3]; zero and negative
    // amounts get the smallest picture.
    if (amount >= 100000) return coinsBySize[5];
    if (amount >= 50000) return coinsBySize[4];
    if (amount >= 10000) return coinsBySize[3];
    if (amount >= 1000) return coinsBySize[2];
    if (amount >= 251) return coinsBySize[1];
    return coinsBySize[0];
  }
  if (type == "SpecialCurrency") {
    if (amount >= 1000) return cashBySize[5];
    if (amount >= 500) return cashBySize[4];
    if (amount >= 100) return cashBySize[3];
    if (amount >= 10) return cashBySize[2];
    if (amount >= 3) return cashBySize[1];
    return cashBySize[0];
  }
  return emptySprite;
}

Color UtilitiesManager::ReturnColorForType(std::string_view entry) const {
  if (entry == "Currency") return coinsTextColor;
  if (entry == "SpecialCurrency") return cashTextColor;
  if (entry == "Experience") return xpTextColor;
  if (entry == "DoubleXp") return doubleXpTextColor;
  return Color::White();
}

Color UtilitiesManager::GetRarityColor(int rarity) const {
  // Out-of-range rarities take the nearest end instead of reading outside the array: -1 acts as 0
  // and 9 as 6. The shadow and word lookups clamp alike, so all three agree on a rarity.
  return rarityColors[static_cast<size_t>(std::clamp(rarity, 0, 6))];
}

Color UtilitiesManager::GetRarityShadowColor(int rarity) const {
  return rarityShadowColors[static_cast<size_t>(std::clamp(rarity, 0, 6))];
}

std::string UtilitiesManager::GetRarityWord(int rarity) const {
  return rarityWords[static_cast<size_t>(std::clamp(rarity, 0, 6))];
}

// ---------------------------------------------------------------- layout

void UtilitiesManager::FixImageSize(Sprite* entryImage, int maxWidth, int maxHeight,
                                    bool originalPivot) const {
  // The sprite is left untouched when there is nothing to measure: no picture name, no pictureInfo
  // function set, or, below, no usable size. The positive size check also protects the divisions.
  if (!entryImage || entryImage->picture.empty() || !pictureInfo) return;
  std::optional<PictureInfo> info = pictureInfo(entryImage->picture);
  if (!info || info->width <= 0 || info->height <= 0) return;
  const float w = info->width;
  const float h = info->height;
  const auto maxW = static_cast<float>(maxWidth);
  const auto maxH = static_cast<float>(maxHeight);
  // Starts from the picture's own size, so one smaller than both bounds is not enlarged.
  Vec2 size{w, h};
  if (w >= maxW) size = {maxW, h * maxW / w};
  // Works from the original w and h and replaces the width fit, so the width can overflow again. A
  // 400 x 200 picture with bounds 100 x 100 goes to 100 x 50, then 200 x 100, and the loop below
  // brings it back to 100 x 50.
  if (h >= maxH) size = {w * maxH / h, maxH};
  // Shrink further while one side still overflows its bound.
  for (int guard = 0; guard < 4 && (size.x > maxW || size.y > maxH); ++guard) {
    if (size.x > maxW) size = {maxW, size.y * maxW / size.x};
    if (size.y > maxH) size = {size.x * maxH / size.y, maxH};
  }
  entryImage->size = size;
  if (originalPivot) {
    entryImage->pivot = {info->pivotX, info->pivotY};
    if (entryImage->node()) entryImage->node()->localPosition = {0, 0};
  }
}

int UtilitiesManager::RefreshList(Node* listTransform) const {
  if (!listTransform) return 0;
  int shown = 0;
  for (const auto& child : listTransform->children()) {
    // Counts direct children by their own active flag; grandchildren are not visited, and a null
    // list counts as 0.
    if (child->activeSelf()) ++shown;
  }
  return shown;
}

void UtilitiesManager::DisableWithDelay(Node* toDisable, float delay) {
  if (!toDisable) return;
  char name[48];
  // The address in the name gives each node its own sequence name, so delays for different nodes
  // are told apart.
  std::snprintf(name, sizeof name, "DisableWithDelay%p", static_cast<void*>(toDisable));
  StartSequence(name, HideAfter(this, toDisable, delay));
}
