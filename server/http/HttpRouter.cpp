/*
 * Keeps routes in the order added and finds one by comparing paths segment by segment. The first
 * route that fits both path and method wins, so a fixed path must be added before a ":name"
 * pattern that would also take it.
 */
#include "server/http/HttpRouter.h"

namespace {
// The segments of a path that starts with "/"; empty ones count (so "/a//b" is not "/a/b").
std::vector<std::string_view> Segments(std::string_view path) {
  // "/a/b" gives "a" and "b", "/" gives one empty segment, and a path without a leading slash
  // gives none.
  std::vector<std::string_view> segments;
  if (path.empty() || path.front() != '/') return segments;
  path.remove_prefix(1);
  for (;;) {
    size_t slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}
}  // namespace

void HttpRouter::Add(std::string method, std::string_view pattern, HttpHandler handler,
                     HttpRouteOptions options) {
  Route route{std::move(method), {}, std::move(handler), std::move(options)};
  for (std::string_view segment : Segments(pattern)) route.segments.emplace_back(segment);
  routes_.push_back(std::move(route));
}

bool HttpRouter::Fits(const Route& route, std::string_view path, std::vector<std::string>* params) {
  std::vector<std::string_view> segments = Segments(path);
  if (segments.size() != route.segments.size()) return false;
  // Collected aside, so params is left untouched when a later segment does not fit.
  std::vector<std::string> taken;
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::string& wanted = route.segments[i];
    if (!wanted.empty() && wanted.front() == ':') {
      if (segments[i].empty()) return false;
      taken.emplace_back(segments[i]);
    } else if (segments[i] != wanted) {
      return false;
    }
  }
  if (params) *params = std::move(taken);
  return true;
}

HttpRouter::Match HttpRouter::Find(std::string_view method, std::string_view path,
                                   std::vector<std::string>* params) const {
  Match match;
  std::string_view wanted = method == "HEAD" ? std::string_view("GET") : method;
  for (const Route& route : routes_) {
    if (!Fits(route, path, nullptr)) continue;
    if (route.method != wanted) {
      // The search goes on, as a later route may take the method; 405 stays only if none does.
      match.status = 405;
      continue;
    }
    Fits(route, path, params);
    // Points into routes_, so adding a route later can invalidate the match.
    match.handler = &route.handler;
    match.options = &route.options;
    match.status = 0;
    return match;
  }
  return match;
}
