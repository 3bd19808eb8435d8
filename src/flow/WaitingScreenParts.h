#pragma once

#include <string>
#include <vector>

class Animator;
class Node;
class Sprite;
class Text;

// The names and pictures of both players on the match overlay and on the waiting screen, the
// waiting screen's scrolling avatars and its animators. The scene binds them; the exchange
// before a match fills them, the search and the match end animate them.
struct WaitingScreenParts {
  Text* ingameYourName = nullptr;
  Text* ingameEnemyName = nullptr;
  Sprite* ingameYourAvatar = nullptr;
  Sprite* ingameEnemyAvatar = nullptr;
  Text* waitingScreenYourName = nullptr;
  Text* waitingScreenEnemyName = nullptr;
  Sprite* waitingScreenYourAvatar = nullptr;
  Sprite* waitingScreenEnemyAvatar = nullptr;
  Sprite* waitingScreenOpponentConstantAvatar = nullptr;
  Sprite* waitingScreenOpponentPrivateMatchAvatar = nullptr;
  Text* waitingScreenOpponentTrophiesAmount = nullptr;
  Node* waitingScreenWaitingForFriendAvatar = nullptr;
  // The avatars that scroll while the opponent is unknown: hidden children of the holder take
  // a random picture of randomAvatars in turn; the final one stops on the opponent.
  Node* randomScrollingAvatars = nullptr;
  std::vector<std::string> randomAvatars;
  Node* finalScrollingAvatar = nullptr;
  Animator* scrollingAvatarEffectAnim = nullptr;
  Animator* waitingScreenWaitingAnimator = nullptr;
  Animator* waitingScreenTopAnimator = nullptr;
};
