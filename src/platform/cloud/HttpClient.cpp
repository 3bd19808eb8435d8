#include "platform/cloud/HttpClient.h"

#include <httplib.h>

struct HttpClient::Impl {
  explicit Impl(const std::string& baseUrl) : client(baseUrl) {
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(10, 0);
    client.set_write_timeout(10, 0);
  }
  httplib::Client client;
};

HttpClient::HttpClient(const std::string& baseUrl) : impl_(std::make_unique<Impl>(baseUrl)) {}

HttpClient::~HttpClient() = default;

HttpReply HttpClient::Send(const std::string& method, const std::string& path,
                           const std::string& body, const Headers& headers) {
  httplib::Headers sent;
  for (const auto& [name, value] : headers) sent.emplace(name, value);
  const char* type = "application/json";
  httplib::Result result = [&] {
    if (method == "GET") return impl_->client.Get(path.c_str(), sent);
    if (method == "POST") return impl_->client.Post(path.c_str(), sent, body, type);
    if (method == "PUT") return impl_->client.Put(path.c_str(), sent, body, type);
    if (method == "PATCH") return impl_->client.Patch(path.c_str(), sent, body, type);
    return impl_->client.Delete(path.c_str(), sent, body, type);
  }();
  HttpReply reply;
  if (!result) {
    reply.error = "cannot reach the server: " + httplib::to_string(result.error());
    return reply;
  }
  reply.status = result->status;
  reply.body = result->body;
  reply.etag = result->get_header_value("ETag");
  return reply;
}
