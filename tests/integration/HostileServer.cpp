/*
 * Runs an httplib server on its own thread and sends every GET, POST, PUT, PATCH and DELETE
 * through one handler. The handler asks Find for the rule, which also records the request for
 * Matched, and then answers, stalls, trickles or forwards. Handlers run on pool threads while the
 * test adds rules, so a mutex guards the rules and the record, and an atomic flag tells stalled
 * handlers to give up when the server is destroyed.
 */
#include "HostileServer.h"

#include <httplib.h>

#include <chrono>

HostileServer::HostileServer(std::string backendUrl)
    : backendUrl_(std::move(backendUrl)), server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    Rule rule = Find(request.method, request.path);
    switch (rule.act) {
      case Act::Answer:
        response.status = rule.status;
        response.set_content(rule.body, "application/json");
        return;
      case Act::Silent: {
        // Holds the connection without a byte until the test ends.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // Short sleeps let the handler notice stopping_ soon; otherwise the destructor's join
        // could wait out the 120 seconds.
        while (!stopping_ && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response.status = 500;
        return;
      }
      case Act::Trickle: {
        // The head at once, then the body a byte every 200 ms (never long enough to time out
        // a single read).
        std::string body = rule.body.empty() ? std::string(4096, ' ') : rule.body;
        response.status = rule.status;
        // The provider runs after this handler has returned, so it holds its own copy of the body.
        // It is called again with offset one further after each byte.
        response.set_content_provider(body.size(), "application/json",
                                      [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                        // Returning false breaks the answer off, so a trickle ends
                                        // within about one byte's wait of stopping.
                                        if (stopping_) return false;
                                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                        return sink.write(body.data() + offset, 1);
                                      });
        return;
      }
      case Act::PassOn:
        break;
    }
    if (backendUrl_.empty()) {
      response.status = 404;
      return;
    }
    httplib::Client backend(backendUrl_);
    backend.set_read_timeout(10, 0);
    httplib::Headers headers;
    // The client fills in Host and Content-Length for its own request, and the REMOTE and LOCAL
    // entries are ones httplib's server adds to what it received, not headers the caller sent.
    for (const auto& [name, value] : request.headers) {
      if (name != "Host" && name != "Content-Length" && name != "REMOTE_ADDR" &&
          name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
        headers.emplace(name, value);
    }
    httplib::Request forwarded;
    forwarded.method = request.method;
    // The target still has the query string, which path has lost.
    forwarded.path = request.target.empty() ? request.path : request.target;
    forwarded.headers = headers;
    forwarded.body = request.body;
    httplib::Response answer;
    httplib::Error error = httplib::Error::Success;
    if (!backend.send(forwarded, answer, error)) {
      response.status = 502;
      return;
    }
    response.status = answer.status;
    // Of the backend's headers only the ETag and, through set_content, the Content-Type are
    // carried over.
    for (const auto& [name, value] : answer.headers) {
      if (name == "ETag") response.set_header(name.c_str(), value);
    }
    response.set_content(answer.body, answer.get_header_value("Content-Type").c_str());
  };
  const char* any = ".*";
  server_->Get(any, handle);
  server_->Post(any, handle);
  server_->Put(any, handle);
  server_->Patch(any, handle);
  server_->Delete(any, handle);
  // A silent or trickling request occupies a pool thread until it ends, so there must be enough
  // threads left to answer the others. httplib takes ownership of the pool.
  server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
  // Binding happens here and not on the thread, so the port is known, and url() usable, once the
  // constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

HostileServer::~HostileServer() {
  // The flag comes first so that waiting handlers finish; the join then waits for the listening
  // thread, which uses this object.
  stopping_ = true;
  server_->stop();
  thread_.join();
}

void HostileServer::Add(Rule rule) {
  std::lock_guard lock(mutex_);
  rules_.push_back(std::move(rule));
}

void HostileServer::Clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

HostileServer::Rule HostileServer::Find(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  seen_.push_back({method, path});
  // Searched from the back so that the latest rule wins. The rule is returned by value, so the
  // lock is not held while a handler stalls.
  for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
    if ((it->method.empty() || it->method == method) && path.starts_with(it->pathPrefix))
      return *it;
  }
  return Rule{};
}

// Counts recorded requests, not rules: those that were passed on, or came before a rule was added
// or after Clear, count too.
int HostileServer::Matched(const std::string& method, const std::string& pathPrefix) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const Seen& s : seen_) {
    if ((method.empty() || s.method == method) && s.path.starts_with(pathPrefix)) ++count;
  }
  return count;
}

std::string HostileServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}
