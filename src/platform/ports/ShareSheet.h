#pragma once

#include <string>

// The phone's share sheet: hands a plain-text message to another app the player picks.
class ShareSheet {
 public:
  // What became of a share.
  enum class Outcome {
    Opened,  // the sheet is open; the app loses the focus until the player is done
    Copied,  // no sheet here: the text went to the clipboard
    Failed,
  };

  virtual ~ShareSheet() = default;
  // Shares a "text/plain" message (subject and text) under a chooser with a title.
  virtual Outcome Share(const std::string& subject, const std::string& text,
                        const std::string& chooserTitle) = 0;
};
