/*
 * Passes browser and clipboard requests to the device services, checking addresses first. Until
 * services are set, opening fails, the clipboard reads as empty and setting it does nothing.
 */
#include "platform/engine/Application.h"

#include "common/Log.h"
#include "platform/engine/PlatformServices.h"

bool Application::IsOpenableUrl(const std::string& url) {
  size_t hostStart;
  if (url.rfind("https://", 0) == 0) {
    hostStart = 8;
  } else if (url.rfind("http://", 0) == 0) {
    hostStart = 7;
  } else {
    return false;
  }
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  // Refuses spaces as well as control characters. The unsigned type keeps bytes from 0x80 up from
  // turning negative and failing the test.
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;
  return true;
}

bool Application::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("refused to open address: " + url);
    return false;
  }
  return services_ && services_->OpenUrl(url);
}

std::string Application::GetClipboard() const {
  return services_ ? services_->GetClipboard() : "";
}

void Application::SetClipboard(const std::string& text) {
  if (services_) services_->SetClipboard(text);
}
