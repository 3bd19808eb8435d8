/*
 * Joins the connection front to the routes, the rate limits and the metrics. The front calls back
 * through Admit, which decides from the head whether a request may go on, then Handle, which runs
 * the route's handler, and Answered, which records the outcome. Admit and Handle each look the
 * route up in router_, and neither takes a lock for it, so routes and the health check must be in
 * place before Start. The constructor adds two routes of its own and a metrics source that reads
 * the front's connection counts.
 */
#include "server/http/HttpService.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "common/Log.h"
#include "server/http/HttpJson.h"
#include "server/http/Metrics.h"

namespace {

// Copies only what the front needs to listen and to keep its deadlines and connection limits; the
// rates and logRequests stay with the service, which applies them itself.
HttpFrontOptions FrontOptions(const HttpOptions& options) {
  HttpFrontOptions front;
  front.host = options.host;
  front.port = options.port;
  front.threads = options.threads;
  front.slowThreads = options.slowThreads;
  front.keepAliveSeconds = options.keepAliveSeconds;
  front.headTimeoutSeconds = options.headTimeoutSeconds;
  front.bodyTimeoutSeconds = options.bodyTimeoutSeconds;
  front.maxBodyBytes = options.maxBodyBytes;
  front.maxConnections = options.maxConnections;
  front.connectionsPerAddress = options.connectionsPerAddress;
  return front;
}

HttpResponse Refusal(int status, std::string_view message) {
  HttpResponse response;
  httpjson::SendError(response, status, message);
  return response;
}

// Wraps a response as a refusal; an Admission whose refusal is left unset lets the request
// through.
HttpFrontHandler::Admission Refused(HttpResponse response) {
  HttpFrontHandler::Admission admission;
  admission.refusal = std::move(response);
  return admission;
}

}  // namespace

// The parameter is moved into options_ first, so the later members read options_ and not options.
// This relies on the declaration order in the class: options_ stands first, and front_ stands last
// because it takes both the finished options and a reference to this service.
HttpService::HttpService(HttpOptions options, Metrics& metrics)
    : options_(std::move(options)),
      metrics_(metrics),
      tokenLimiter_(options_.tokenRate, options_.tokenBurst),
      addressLimiter_(options_.addressRate, options_.addressBurst),
      limited_(metrics.Counter("tabletide_http_rate_limited_total",
                               "Requests refused with 429 by the rate limits.")),
      front_(FrontOptions(options_), *this) {
  // Without a health check set, the service counts as healthy.
  Get("/healthz", [this](const HttpRequest&, HttpResponse& response) {
    bool healthy = !healthCheck_ || healthCheck_();
    response.status = healthy ? 200 : 503;
    response.SetContent(healthy ? "ok\n" : "unhealthy\n", "text/plain");
  });
  Get("/metrics", [this](const HttpRequest&, HttpResponse& response) {
    response.SetContent(metrics_.Render(), "text/plain; version=0.0.4");
  });
  // The source keeps this service's pointer and Metrics offers no way to remove a source, so
  // Render must not run once the service is gone.
  metrics_.AddSource([this] {
    const HttpFront::Counts& counts = front_.counts();
    return "# HELP tabletide_http_connections Open HTTP connections.\n"
           "# TYPE tabletide_http_connections gauge\n"
           "tabletide_http_connections " +
           std::to_string(counts.open.load(std::memory_order_relaxed)) +
           "\n# HELP tabletide_http_connections_refused_total Connections closed at once: over "
           "the limit per address or in all.\n"
           "# TYPE tabletide_http_connections_refused_total counter\n"
           "tabletide_http_connections_refused_total " +
           std::to_string(counts.refused.load(std::memory_order_relaxed)) +
           "\n# HELP tabletide_http_connections_timed_out_total Connections closed past a "
           "deadline (head, body or answer).\n"
           "# TYPE tabletide_http_connections_timed_out_total counter\n"
           "tabletide_http_connections_timed_out_total " +
           std::to_string(counts.timedOut.load(std::memory_order_relaxed)) + "\n";
  });
}

// Stops the front while the routes, limiters and counters its callbacks use still exist.
HttpService::~HttpService() {
  Stop();
}

void HttpService::Get(std::string_view pattern, HttpHandler handler) {
  router_.Add("GET", pattern, std::move(handler));
}
void HttpService::Post(std::string_view pattern, HttpHandler handler, HttpRouteOptions options) {
  router_.Add("POST", pattern, std::move(handler), std::move(options));
}
void HttpService::Put(std::string_view pattern, HttpHandler handler) {
  router_.Add("PUT", pattern, std::move(handler));
}
void HttpService::Patch(std::string_view pattern, HttpHandler handler) {
  router_.Add("PATCH", pattern, std::move(handler));
}
void HttpService::Delete(std::string_view pattern, HttpHandler handler) {
  router_.Add("DELETE", pattern, std::move(handler));
}

bool HttpService::Bind(std::string* error) {
  return front_.Bind(error);
}

void HttpService::Start() {
  front_.Start();
}

void HttpService::Stop() {
  front_.Stop();
}

// The checks run from cheapest to most specific: method spoken (501), route known (404 or 405),
// address limit, token limit, then the route's own admission. The first that fails decides the
// answer.
HttpFrontHandler::Admission HttpService::Admit(HttpRequest& request) {
  if (std::find(kMethods.begin(), kMethods.end(), request.method) == kMethods.end()) {
    return Refused(Refusal(501, "method not implemented"));
  }
  // Fills request.params here, so the route's admission and later its handler can read the ":name"
  // segments.
  HttpRouter::Match match = router_.Find(request.method, request.path, &request.params);
  if (!match.handler) {
    return Refused(Refusal(match.status, match.status == 405 ? "method not allowed" : "not found"));
  }
  Admission admission;
  admission.slow = match.options->slow;
  // Health probes and metric scrapes spend no rate tokens, so they are still answered when their
  // address has run out.
  if (request.path == "/healthz" || request.path == "/metrics") return admission;
  // The address is asked first: a request refused here leaves the token's bucket untouched, while
  // one refused by the token's bucket has already spent from the address's. A request without a
  // bearer token is held to the address limit alone.
  bool allowed = addressLimiter_.Allow(request.remoteAddress);
  if (allowed) {
    if (auto token = httpjson::BearerToken(request)) {
      // Buckets are keyed by a hash of the token, so the limiter never holds secrets.
      allowed = tokenLimiter_.Allow(std::to_string(std::hash<std::string>{}(*token)));
    }
  }
  if (allowed) {
    // Runs only after both shared limits have passed. A refusal from here is not added to
    // limited_, which counts the service's own 429s.
    if (match.options->admission) admission.refusal = match.options->admission(request);
    return admission;
  }
  limited_.fetch_add(1, std::memory_order_relaxed);
  HttpResponse response = Refusal(429, "too many requests");
  response.SetHeader("Retry-After", "1");
  return Refused(std::move(response));
}

void HttpService::Handle(HttpRequest& request, HttpResponse& response) {
  // Needs only the handler, so it passes no params; Admit has already stored them in the request.
  HttpRouter::Match match = router_.Find(request.method, request.path, nullptr);
  if (!match.handler) {
    response = Refusal(match.status, "not found");
    return;
  }
  // An exception must not escape into the front's threads. The whole response is replaced, so
  // nothing the handler had filled in before throwing is sent, and the peer sees only a general
  // message while the details go to the log.
  try {
    (*match.handler)(request, response);
  } catch (const std::exception& e) {
    Log::Error("request " + request.method + " " + request.path + " failed: " + e.what());
    response = Refusal(500, "internal error");
  } catch (...) {
    Log::Error("request " + request.method + " " + request.path + " failed");
    response = Refusal(500, "internal error");
  }
}

std::atomic<uint64_t>& HttpService::RequestCounter(std::string_view method, int status) {
  // Only the methods spoken get a series of their own, so made-up ones cannot grow the page.
  size_t which =
      static_cast<size_t>(std::find(kMethods.begin(), kMethods.end(), method) - kMethods.begin());
  // Maps the status to a column: 404 / 100 is 4, so column 3, labelled "4xx". A status outside 100
  // to 599 lands in the last column, "5xx", which keeps the index in bounds.
  int statusClass = status / 100;
  size_t column = statusClass >= 1 && statusClass <= 5 ? static_cast<size_t>(statusClass - 1) : 4;
  // Each slot caches the counter's address, so after the first request of its kind no label is
  // built and the Metrics lock is not taken. Two threads may both find the slot empty; Counter
  // gives them the same counter for the same labels, so storing it twice is harmless.
  std::atomic<std::atomic<uint64_t>*>& slot = requestCounters_[which][column];
  std::atomic<uint64_t>* counter = slot.load(std::memory_order_acquire);
  if (!counter) {
    std::string label = which < kMethods.size() ? std::string(kMethods[which]) : "other";
    counter = &metrics_.Counter("tabletide_http_requests_total", "HTTP requests answered.",
                                Metrics::Label("method", label) + "," +
                                    Metrics::Label("code", std::to_string(column + 1) + "xx"));
    slot.store(counter, std::memory_order_release);
  }
  return *counter;
}

// Times the request from its arrival, feeds the histogram and the counter of its method and status
// class, and writes the log line when one is due.
void HttpService::Answered(const HttpRequest& request, const HttpResponse& response) {
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - request.received).count();
  metrics_.ObserveRequest(seconds);
  RequestCounter(request.method, response.status).fetch_add(1, std::memory_order_relaxed);
  // A server's own failure is always logged; a method or version it does not speak is the
  // peer's doing and would let anyone fill the log.
  bool failed = response.status >= 500 && response.status != 501 && response.status != 505;
  if (options_.logRequests || failed) {
    // The path never carries secrets; tokens travel only in headers and bodies. It is logged as
    // sent (printable bytes only, the parser saw to that), never decoded.
    std::string path = request.target.substr(0, request.target.find('?'));
    // One line per request: address, method, path, status and duration, so 0.25 seconds is written
    // as 250000us.
    Log::Info(request.remoteAddress + " " + request.method + " " + path + " " +
              std::to_string(response.status) + " " +
              std::to_string(static_cast<int>(seconds * 1e6)) + "us");
  }
}
