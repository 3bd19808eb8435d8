#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

// What answers a request: reads the request, fills the response.
using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;
// A route's own limit, asked from the head before the body is read and before the handler
// runs: nullopt lets the request through, a response refuses it.
using HttpAdmission = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

// What a route asks beyond its handler.
struct HttpRouteOptions {
  HttpAdmission admission;  // its own limit, when it has one
  bool slow = false;        // its handler takes long (a password hash): run it off the loops
};

// The routes: a method and a path pattern of segments, where ":name" takes one segment
// ("/v1/documents/:collection/:id"). A GET route also answers HEAD.
class HttpRouter {
 public:
  // What a lookup found: the handler (nullptr when none) or the status to answer (404, 405).
  struct Match {
    const HttpHandler* handler = nullptr;
    const HttpRouteOptions* options = nullptr;
    int status = 404;
  };

  // Adds a route.
  void Add(std::string method, std::string_view pattern, HttpHandler handler,
           HttpRouteOptions options = {});
  // The route for a method and a decoded path; its ":name" segments go into params.
  Match Find(std::string_view method, std::string_view path,
             std::vector<std::string>* params) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;  // ":" first: any one segment
    HttpHandler handler;
    HttpRouteOptions options;
  };
  static bool Fits(const Route& route, std::string_view path, std::vector<std::string>* params);

  std::vector<Route> routes_;
};
