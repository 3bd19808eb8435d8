/*
 * Sends each request over one kept-open httplib client and boils the reply down to a status, an
 * ETag and a decoded map. The overload that takes fields turns them into JSON text and hands over
 * to the text one, which the guest and platform helpers also go through. A refusal shows only in
 * the status of the Answer, so callers have to check it themselves.
 */
#include "ApiClient.h"

#include "common/DataJson.h"

ApiClient::ApiClient(const std::string& url) : client_(url) {
  client_.set_keep_alive(true);
  client_.set_tcp_nodelay(true);
  client_.set_connection_timeout(2, 0);
  client_.set_read_timeout(10, 0);
}

ApiClient::Answer ApiClient::Call(const std::string& method, const std::string& path,
                                  const std::string& token, const std::string& body,
                                  const httplib::Headers& extra) {
  httplib::Headers headers = extra;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  const char* type = "application/json";
  // Method names are compared exactly, and whatever is none of the first four goes out as a
  // DELETE. A GET drops the body.
  httplib::Result result = method == "GET"     ? client_.Get(path.c_str(), headers)
                           : method == "POST"  ? client_.Post(path.c_str(), headers, body, type)
                           : method == "PUT"   ? client_.Put(path.c_str(), headers, body, type)
                           : method == "PATCH" ? client_.Patch(path.c_str(), headers, body, type)
                                               : client_.Delete(path.c_str(), headers, body, type);
  Answer answer;
  // Without a reply the Answer keeps its defaults: status 0, no ETag, no fields.
  if (!result) return answer;
  answer.status = result->status;
  answer.etag = result->get_header_value("ETag");
  // A reply whose body is empty or not a JSON object, such as a 204, still gives its status and
  // ETag; only the body stays empty.
  if (auto parsed = datajson::Parse(result->body); parsed && parsed->AsMap()) {
    answer.body = *parsed->AsMap();
  }
  return answer;
}

ApiClient::Answer ApiClient::Call(const std::string& method, const std::string& path,
                                  const std::string& token, const DataMap& fields,
                                  const httplib::Headers& extra) {
  return Call(method, path, token, datajson::ToText(fields), extra);
}

ApiClient::Guest ApiClient::NewGuest() {
  Answer answer = Call("POST", "/v1/accounts/anonymous", "", "{}");
  return {data::Text(answer.body, "userId"), data::Text(answer.body, "token")};
}

std::string ApiClient::PlatformCode(const std::string& name, const std::string& password) {
  DataMap login{{"name", name}, {"password", password}};
  // This answer is not looked at: the sign-in that follows, with the same name and password,
  // decides whether a code can be had.
  Call("POST", "/v1/platform/accounts", "", login);
  Answer session = Call("POST", "/v1/platform/signin", "", login);
  Answer code = Call("POST", "/v1/platform/authcode", data::Text(session.body, "token"), "{}");
  return data::Text(code.body, "code");
}
