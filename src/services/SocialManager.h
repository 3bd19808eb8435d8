#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"

class FlowControls;
class ShareSheet;

// Sharing: recommends the game or sends a private room's code through the phone's share sheet
// (on a desktop, the clipboard, with a message saying so). One share at a time: a second press
// while the sheet is open does nothing.
class SocialManager : public Behaviour {
 public:
  static SocialManager* instance;

  // The share sheet may be null (nothing is shared); it must outlive the manager.
  explicit SocialManager(ShareSheet* sheet);
  ~SocialManager() override;

  // What one share says.
  struct Message {
    std::string subject;
    std::string text;
    std::string chooserTitle;
  };
  // The message recommending the game, with the remote settings' store link when there is one.
  static Message GameMessage(std::string_view shareLink);
  // The message inviting a friend to a private room.
  static Message RoomCodeMessage(std::string_view code);

  // Where pop-up messages go (the flow controller); null shows none.
  FlowControls* flow = nullptr;
  bool isFocus = true;        // the app has the focus
  bool isProcessing = false;  // a share is open

  // The share button: recommends the game.
  void ShareGame();
  // The private-room screen: sends its code.
  void ShareRoomCode(std::string_view code);

  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void Share(const Message& message, std::string_view copiedText);
  Sequence WaitForFocus();
  ShareSheet* sheet_;
};
