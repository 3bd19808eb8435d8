/*
 * Only the message text reaches the clipboard, through app; the subject and chooser title appear
 * just in the log line.
 */
#include "platform/phone/ClipboardShareSheet.h"

#include "common/Log.h"
#include "platform/engine/Application.h"

ShareSheet::Outcome ClipboardShareSheet::Share(const std::string& subject, const std::string& text,
                                               const std::string& chooserTitle) {
  if (text.empty() || !app) return Outcome::Failed;
  app->SetClipboard(text);
  Log::Info("Shared to the clipboard (" + chooserTitle + ": " + subject + ")");
  return Outcome::Copied;
}
