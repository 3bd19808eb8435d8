#pragma once

#include "platform/ports/ShareSheet.h"

class Application;

// Sharing on a desktop, which has no share sheet: the message's text goes to the clipboard, for
// the player to paste where they like.
class ClipboardShareSheet : public ShareSheet {
 public:
  Outcome Share(const std::string& subject, const std::string& text,
                const std::string& chooserTitle) override;

  // The app whose clipboard takes the text (set before sharing; it must outlive this).
  Application* app = nullptr;
};
