/*
 * Draws an avatar from three stacked parts that Build creates once; afterwards only the face's
 * picture and the back's colour change. Show resolves an index through Catalogue and hands the
 * record to ShowPicture, which also serves callers with a picture of their own.
 */
#include "screens/AvatarView.h"

#include <vector>

#include "economy/CollectionManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenKit.h"

namespace {
const std::vector<AvatarRecord>& Catalogue() {
  // Static because the function returns a reference, which must outlive the call. The collection
  // is looked up afresh each time, so its avatars take over as soon as it has some.
  static const std::vector<AvatarRecord> starters = CollectionManager::StarterAvatars();
  CollectionManager* collection = CollectionManager::instance;
  return collection && !collection->avatars.empty() ? collection->avatars : starters;
}
}  // namespace

AvatarView* AvatarView::Build(Node* parent, std::string name) {
  Node* n = UiFactory::Box(parent, std::move(name));
  auto* view = n->AddComponent<AvatarView>();
  // The colour shows through the ring's open middle.
  Node* back = UiFactory::Box(n, "Back");
  RectOf(back)->Fill(14, 14, 14, 14);
  view->back = UiFactory::AddPicture(back, "uiRound", Color::White(), true);
  Node* face = UiFactory::Box(n, "Face");
  RectOf(face)->Fill(16, 16, 16, 16);
  view->face = UiFactory::AddPicture(face, "", Color::White(), false);
  view->frame = ScreenKit::Panel(n, "Frame", "avatarFrame")->sprite();
  // The ring's art is 256 units wide with 64-unit corners; small avatars scale the corners.
  view->frame->sliceScale = 0.45f;
  // Comes after the parts are assigned, since ShowPicture skips a null face or back.
  view->Show(0);
  return view;
}

int AvatarView::Count() {
  return static_cast<int>(Catalogue().size());
}

void AvatarView::Show(int avatarIndex) {
  const std::vector<AvatarRecord>& avatars = Catalogue();
  if (avatars.empty()) return;
  if (avatarIndex < 0 || avatarIndex >= static_cast<int>(avatars.size())) avatarIndex = 0;
  const AvatarRecord& avatar = avatars[static_cast<size_t>(avatarIndex)];
  ShowPicture(avatar.avatarSprite, avatar.avatarColor);
  // Set after ShowPicture, which resets the index to -1.
  shownIndex_ = avatarIndex;
}

void AvatarView::ShowPicture(const std::string& picture, Color color) {
  shownIndex_ = -1;
  if (face) face->picture = picture;
  if (back) back->color = color;
}

const std::string& AvatarView::picture() const {
  // Gives the returned reference something lasting to refer to when there is no face.
  static const std::string none;
  return face ? face->picture : none;
}
