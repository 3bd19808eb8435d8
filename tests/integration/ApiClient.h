#pragma once

#include <httplib.h>

#include <string>

#include "common/DataValue.h"

// Raw HTTP calls to the server, for tests that check statuses and bodies exactly.
class ApiClient {
 public:
  struct Answer {
    int status = 0;  // 0: the server could not be reached
    DataMap body;
    std::string etag;
  };
  // A guest account's user id and token.
  struct Guest {
    std::string userId;
    std::string token;
  };

  explicit ApiClient(const std::string& url);
  // Sends a request; token empty sends no Authorization header.
  Answer Call(const std::string& method, const std::string& path, const std::string& token = "",
              const std::string& body = "", const httplib::Headers& extra = {});
  // Same, with a JSON body made from fields.
  Answer Call(const std::string& method, const std::string& path, const std::string& token,
              const DataMap& fields, const httplib::Headers& extra = {});
  // Makes a guest account; empty ids when it failed.
  Guest NewGuest();
  // Makes a platform account and returns a fresh server authorisation code for it.
  std::string PlatformCode(const std::string& name, const std::string& password);

 private:
  httplib::Client client_;
};
