#pragma once

#include "common/Vec2.h"

class Animator;
class Node;
class Text;

// The in-match quick messages: the options panel (its content holds the five options), the
// player's own name and avatar, both speech bubbles with their texts, and the box each bubble
// was fitted to around its latest line. The scene binds the parts; the messages fill them.
struct QuickMessagesState {
  // Seconds a bubble stays after its latest line.
  float ingameMessageTime = 1.5f;
  Node* messageOptionsHolder = nullptr;
  Node* messageOptionsContentHolder = nullptr;
  Node* yourInfoHolder = nullptr;
  Animator* yourIngameMessageAnimator = nullptr;
  Animator* opponentsIngameMessageAnimator = nullptr;
  Text* yourMessageText = nullptr;
  Text* opponentMessageText = nullptr;
  Vec2 yourMessageBoxRect{0.0f, 0.0f};
  Vec2 opponentMessageBoxRect{0.0f, 0.0f};
};
