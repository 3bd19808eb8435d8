#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One HTTP answer as a handler fills it: the status, extra headers and the body with its type.
struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;

  // Sets a header, replacing one of the same name.
  void SetHeader(const std::string& name, std::string value);
  // Sets the body and its media type.
  void SetContent(std::string text, std::string type);
  // The value of a header set, empty when none.
  std::string Header(std::string_view name) const;
};

// The reason phrase of a status ("Not Found").
std::string_view ReasonPhrase(int status);
