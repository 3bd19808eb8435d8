#include "platform/cloud/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

struct HttpClient::Impl {
  explicit Impl(const std::string& baseUrl) : client(baseUrl) {
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    watchdog = std::thread([this] { Watch(); });
  }
  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    watchdog.join();
  }

  // Cuts off the request in flight once its deadline (or the closing moment) has passed.
  void Watch() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (inFlight == 0) {
        wake.wait(lock);
        continue;
      }
      Clock::time_point due = std::min(inFlightDeadline, latest);
      if (Clock::now() < due) {
        wake.wait_until(lock, due);
        continue;
      }
      // Under the lock the request cannot finish and another begin: only this one is cut.
      uint64_t id = inFlight;
      cutOff = id;
      client.stop();
      wake.wait(lock, [&] { return stopping || inFlight != id; });
    }
  }

  httplib::Client client;
  std::mutex mutex;
  std::condition_variable wake;
  uint64_t nextId = 1;
  uint64_t inFlight = 0;  // the request being sent, 0 when none
  uint64_t cutOff = 0;    // the last request the watchdog cut off
  Clock::time_point inFlightDeadline;
  Clock::time_point latest = Clock::time_point::max();
  bool stopping = false;
  std::thread watchdog;
};

namespace {

// A whole number of seconds and microseconds, for the library's timeouts.
std::pair<time_t, time_t> Split(std::chrono::microseconds span) {
  span = std::max(span, std::chrono::microseconds(1000));
  return {static_cast<time_t>(span.count() / 1000000), static_cast<time_t>(span.count() % 1000000)};
}

}  // namespace

HttpClient::HttpClient(const std::string& baseUrl, std::chrono::milliseconds requestTime)
    : requestTime_(requestTime), impl_(std::make_unique<Impl>(baseUrl)) {}

HttpClient::~HttpClient() = default;

void HttpClient::CloseBy(Clock::time_point moment) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->latest = std::min(impl_->latest, moment);
  }
  impl_->wake.notify_all();
}

HttpReply HttpClient::Send(const std::string& method, const std::string& path,
                           const std::string& body, const Headers& headers) {
  return SendBy(Clock::now() + requestTime_, method, path, body, headers);
}

HttpReply HttpClient::SendBy(Clock::time_point deadline, const std::string& method,
                             const std::string& path, const std::string& body,
                             const Headers& headers) {
  HttpReply reply;
  uint64_t id = 0;
  {
    std::lock_guard lock(impl_->mutex);
    deadline = std::min(deadline, impl_->latest);
    if (Clock::now() >= deadline) {
      reply.timedOut = true;
      reply.error = "no time left to reach the server";
      return reply;
    }
    id = impl_->nextId++;
    impl_->inFlight = id;
    impl_->inFlightDeadline = deadline;
  }
  impl_->wake.notify_all();
  // The library's own timeouts wait for one step (connecting, one read); the watchdog keeps
  // the deadline of the whole exchange, and is the one to cut it off (the library's rounding
  // must not end a read a moment early and leave the reply looking like a refused connection).
  auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  auto [connectSeconds, connectMicros] =
      Split(std::min<std::chrono::microseconds>(left, kConnectTime));
  auto [seconds, micros] = Split(left + std::chrono::milliseconds(250));
  httplib::Client& client = impl_->client;
  client.set_connection_timeout(connectSeconds, connectMicros);
  client.set_read_timeout(seconds, micros);
  client.set_write_timeout(seconds, micros);

  httplib::Request request;
  request.method = method;
  request.path = path;
  for (const auto& [name, value] : headers) request.headers.emplace(name, value);
  if (method != "GET") {
    request.body = body;
    request.headers.emplace("Content-Type", "application/json");
  }
  // An answer longer than any the game reads is cut off, not kept in memory.
  std::string answer;
  bool tooLong = false;
  request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
    if (answer.size() + size > kLongestAnswer) {
      tooLong = true;
      return false;
    }
    answer.append(data, size);
    return true;
  };
  httplib::Response response;
  httplib::Error error = httplib::Error::Success;
  bool answered = client.send(request, response, error);
  bool cutOff = false;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->inFlight = 0;
    cutOff = impl_->cutOff == id;
  }
  impl_->wake.notify_all();
  if (tooLong) {
    reply.error = "the server's answer is longer than " + std::to_string(kLongestAnswer) + " bytes";
    return reply;
  }
  if (!answered && (cutOff || Clock::now() >= deadline)) {
    reply.timedOut = true;
    reply.error = "the server did not answer in time";
    return reply;
  }
  if (!answered) {
    reply.error = "cannot reach the server: " + httplib::to_string(error);
    return reply;
  }
  reply.status = response.status;
  reply.body = std::move(answer);
  reply.etag = response.get_header_value("ETag");
  return reply;
}
