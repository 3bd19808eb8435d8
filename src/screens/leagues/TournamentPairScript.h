#pragma once

#include <array>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

class AvatarView;
class Node;
class Sprite;
class UiImage;
class UiLabel;

// One pair of the tournament bracket: two slots, each an avatar (or the waiting picture), a
// name and the points of the match, with the path from each slot toward the next round. It reads
// its two slots from a side's bracket text: a name "?" is a slot still waiting for its player; a
// negative score shows nothing and 100 or more shows the points less 100 (the player's own won
// entry); when both scores are known and differ the higher one won, else both are pending; a
// loser whose points are not below the winner's left the match. The paths take the player's
// colour from the player's own slots (0, 2, 6, 14 of the side "You"), the opponents' colour from
// other filled slots and the empty colour from empty ones; a loser's or pending slot's path stays
// uncoloured. While the bracket is a placeholder every pair shows "Player" twice.
class TournamentPairScript : public Component {
 public:
  // What one slot shows, as UpdateVisuals decided it.
  struct Slot {
    std::string name;       // the name, or "Waiting for results"
    std::string scoreText;  // the points, or empty
    int avatar = 0;
    bool waiting = false;  // no player yet: the waiting picture
    bool winner = false;
    bool loser = false;
    bool left = false;     // lost without fewer points: left the match
    Color path;            // the colour of the path toward the next round
    bool pathLit = false;  // the path is coloured
  };

  static constexpr Color kYourPath = Color::FromBytes(0xff, 0xd2, 0x3f);
  static constexpr Color kOpponentPath = Color::FromBytes(0x3b, 0x98, 0xe0);
  static constexpr Color kEmptyPath = Color::FromBytes(0x4a, 0x55, 0x88);
  static constexpr Color kWaiting = Color::FromBytes(0x9a, 0xa6, 0xd6);

  // Builds a pair filling its parent; mirrored pairs (the other half) put the paths on the left.
  static TournamentPairScript* Build(Node* parent, std::string name, bool mirrored);

  // Reads the pair's two slots of a side's bracket text and draws them.
  void UpdateVisuals(const std::string& side, const std::string& text, int topSlot, int bottomSlot,
                     bool mockup);
  // Decides what the two slots of a pair show (the drawing's rules, without drawing).
  static std::array<Slot, 2> Decide(const std::string& side, const std::string& text, int topSlot,
                                    int bottomSlot, bool mockup);

  std::array<Slot, 2> shown{};
  std::array<AvatarView*, 2> avatars{};
  std::array<UiImage*, 2> waitingIcons{};
  std::array<UiLabel*, 2> names{};
  std::array<UiLabel*, 2> scores{};
  std::array<Sprite*, 2> paths{};  // from each slot toward the pair's middle
  std::array<Sprite*, 2> joins{};
  Sprite* onward = nullptr;  // from the pair's middle toward the next round
  std::array<Sprite*, 2> plates{};
};
