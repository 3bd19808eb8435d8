#include "server/http/HttpService.h"

#include <chrono>
#include <functional>

#include "common/Log.h"
#include "server/http/HttpJson.h"
#include "server/http/Metrics.h"

namespace {

// When the request on this worker thread began (pre-routing runs on the same thread as the
// logger that closes the request).
thread_local std::chrono::steady_clock::time_point requestStart;
// The rate limits refused the request on this worker thread, to be answered by its handler.
thread_local bool refusedRequest = false;

void SendTooMany(httplib::Response& response) {
  response.set_header("Retry-After", "1");
  httpjson::SendError(response, 429, "too many requests");
}

std::string StatusClass(int status) {
  return std::to_string(status / 100) + "xx";
}

}  // namespace

HttpService::HttpService(HttpOptions options, Metrics& metrics)
    : options_(std::move(options)),
      metrics_(metrics),
      tokenLimiter_(options_.tokenRate, options_.tokenBurst),
      addressLimiter_(options_.addressRate, options_.addressBurst) {
  int threads = options_.threads < 2 ? 2 : options_.threads;
  server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_.set_tcp_nodelay(true);
  server_.set_keep_alive_max_count(1'000'000);
  server_.set_keep_alive_timeout(options_.keepAliveSeconds);
  server_.set_read_timeout(10, 0);
  server_.set_write_timeout(10, 0);
  server_.set_payload_max_length(options_.maxBodyBytes);
  InstallHandlers();
}

HttpService::~HttpService() {
  Stop();
}

void HttpService::InstallHandlers() {
  auto& limited = metrics_.Counter("tabletide_http_rate_limited_total",
                                   "Requests refused with 429 by the rate limits.");
  server_.set_pre_routing_handler([this, &limited](const httplib::Request& request,
                                                   httplib::Response& response) {
    requestStart = std::chrono::steady_clock::now();
    if (request.path == "/healthz" || request.path == "/metrics") {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    bool allowed = addressLimiter_.Allow(request.remote_addr);
    if (allowed) {
      if (auto token = httpjson::BearerToken(request)) {
        // Buckets are keyed by a hash of the token, so the limiter never holds secrets.
        allowed = tokenLimiter_.Allow(std::to_string(std::hash<std::string>{}(*token)));
      }
    }
    refusedRequest = false;
    if (allowed) return httplib::Server::HandlerResponse::Unhandled;
    limited.fetch_add(1, std::memory_order_relaxed);
    bool hasBody =
        request.has_header("Transfer-Encoding") ||
        (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0");
    if (hasBody) {
      // Answering now would leave the body unread on a kept-alive connection; the handler
      // refuses it once the body is in (RefusedByLimits).
      refusedRequest = true;
      return httplib::Server::HandlerResponse::Unhandled;
    }
    SendTooMany(response);
    return httplib::Server::HandlerResponse::Handled;
  });

  server_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - requestStart).count();
    metrics_.ObserveRequest(seconds);
    metrics_
        .Counter("tabletide_http_requests_total", "HTTP requests answered.",
                 "method=\"" + request.method + "\",code=\"" + StatusClass(response.status) + "\"")
        .fetch_add(1, std::memory_order_relaxed);
    if (options_.logRequests || response.status >= 500) {
      // The path never carries secrets; tokens travel only in headers and bodies.
      Log::Info(request.remote_addr + " " + request.method + " " + request.path + " " +
                std::to_string(response.status) + " " +
                std::to_string(static_cast<int>(seconds * 1e6)) + "us");
    }
  });

  server_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    switch (response.status) {
      case 404:
        httpjson::SendError(response, 404, "not found");
        break;
      case 413:
        httpjson::SendError(response, 413, "body larger than the limit");
        break;
      case 400:
        httpjson::SendError(response, 400, "bad request");
        break;
      default:
        break;
    }
  });

  server_.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
          if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        Log::Error("request " + request.method + " " + request.path + " failed: " + what);
        httpjson::SendError(response, 500, "internal error");
      });

  server_.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
    bool healthy = !healthCheck_ || healthCheck_();
    response.status = healthy ? 200 : 503;
    response.set_content(healthy ? "ok\n" : "unhealthy\n", "text/plain");
  });
  server_.Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(metrics_.Render(), "text/plain; version=0.0.4");
  });
}

bool HttpService::RefusedByLimits(httplib::Response& response) {
  if (!refusedRequest) return false;
  SendTooMany(response);
  return true;
}

bool HttpService::Bind(std::string* error) {
  if (options_.port == 0) {
    port_ = server_.bind_to_any_port(options_.host);
    if (port_ <= 0) {
      if (error) *error = "cannot listen on " + options_.host;
      return false;
    }
  } else {
    if (!server_.bind_to_port(options_.host, options_.port)) {
      if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
      return false;
    }
    port_ = options_.port;
  }
  return true;
}

void HttpService::Start() {
  listener_ = std::thread([this] { server_.listen_after_bind(); });
}

void HttpService::Stop() {
  if (listener_.joinable()) {
    server_.stop();
    listener_.join();
  }
}
