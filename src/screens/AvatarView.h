#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

class Node;
class Sprite;

// A player's avatar in its ring: the avatar's colour behind, its picture, the art set's frame
// over them. It shows an avatar of the catalogue by its index (the starter avatars when the
// game has no collection); an index outside the catalogue shows avatar 0.
class AvatarView : public Component {
 public:
  // Builds an avatar filling its parent.
  static AvatarView* Build(Node* parent, std::string name);

  // Shows the avatar of the catalogue at this index.
  void Show(int avatarIndex);
  // Shows a picture on a colour (the scrolling avatars of a search).
  void ShowPicture(const std::string& picture, Color color);
  // The avatar shown (its index), -1 for a picture of its own.
  int shownIndex() const { return shownIndex_; }
  // The picture shown.
  const std::string& picture() const;
  // The number of avatars to show from.
  static int Count();

  Sprite* back = nullptr;
  Sprite* face = nullptr;
  Sprite* frame = nullptr;

 private:
  int shownIndex_ = -1;
};
