#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A server on loopback that stands in front of the real one and misbehaves as a test tells it:
// for the requests a rule names it answers what it is given, stays silent, or trickles its
// answer a byte at a time; every other request goes through to the real server unchanged.
class HostileServer {
 public:
  enum class Act { PassOn, Answer, Silent, Trickle };
  // Requests whose method and path start as given (an empty method matches any).
  struct Rule {
    std::string method;
    std::string pathPrefix;
    Act act = Act::PassOn;
    int status = 200;  // Answer: the status and body sent
    std::string body;
  };

  // In front of the server at backendUrl ("http://127.0.0.1:PORT"); requests no rule names are
  // answered 404 when it is empty.
  explicit HostileServer(std::string backendUrl = "");
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  // Adds a rule; a later rule wins over an earlier one.
  void Add(Rule rule);
  // Drops every rule: everything goes through again.
  void Clear();
  // How many requests a rule's method and path prefix have matched so far.
  int Matched(const std::string& method, const std::string& pathPrefix) const;
  // "http://127.0.0.1:PORT".
  std::string url() const;

 private:
  struct Seen {
    std::string method;
    std::string path;
  };
  Rule Find(const std::string& method, const std::string& path);

  std::string backendUrl_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<Rule> rules_;
  std::vector<Seen> seen_;
};
