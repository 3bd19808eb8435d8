/*
 * Builds the share texts and hands them to the share sheet, one at a time. Both share buttons end
 * in Share, which raises isProcessing; the WaitForFocus sequence lowers it once OnApplicationFocus
 * has reported the app in front again.
 */
#include "services/SocialManager.h"

#include "game/FlowControls.h"
#include "platform/ports/ShareSheet.h"
#include "services/SettingsManager.h"

SocialManager* SocialManager::instance = nullptr;

SocialManager::SocialManager(ShareSheet* sheet) : sheet_(sheet) {
  instance = this;
}

SocialManager::~SocialManager() {
  if (instance == this) instance = nullptr;
}

void SocialManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

SocialManager::Message SocialManager::GameMessage(std::string_view shareLink) {
  return {"Tabletide Zeder", "1v1 me on Tabletide Zeder\nGet it now!\n" + std::string(shareLink),
          "Share Tabletide Zeder"};
}

SocialManager::Message SocialManager::RoomCodeMessage(std::string_view code) {
  return {"Join my game!", "1v1 me on Tabletide Zeder with code:\n" + std::string(code),
          "Invite your friend"};
}

// A missing link comes back empty, and the message then simply ends after its second line.
void SocialManager::ShareGame() {
  Share(GameMessage(SettingsManager::GetLink("ShareApp")), "Invite copied to clipboard");
}

void SocialManager::ShareRoomCode(std::string_view code) {
  Share(RoomCodeMessage(code), std::string(code) + " copied to clipboard");
}

void SocialManager::Share(const Message& message, std::string_view copiedText) {
  if (isProcessing || !sheet_) return;
  isProcessing = true;
  const ShareSheet::Outcome outcome =
      sheet_->Share(message.subject, message.text, message.chooserTitle);
  // Only a copy or a failure needs a message.
  if (flow && outcome == ShareSheet::Outcome::Copied) flow->ShowPopUpMessage(copiedText);
  if (flow && outcome == ShareSheet::Outcome::Failed) flow->ShowPopUpMessage("Sharing failed");
  // Started after every outcome, failure included, because nothing else clears isProcessing.
  StartSequence("ShareWait", WaitForFocus());
}

Sequence SocialManager::WaitForFocus() {
  // The sheet takes the focus; the share is over once the app has it again.
  co_await NextFrame();
  co_await Until([this] { return isFocus; });
  isProcessing = false;
}

void SocialManager::OnApplicationFocus(bool focused) {
  isFocus = focused;
}
