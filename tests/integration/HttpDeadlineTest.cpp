// Every request of the game's HTTP client ends by its deadline, whatever the server does: one
// that stays silent or trickles its answer is cut off, and a closing worker cuts off what it is
// waiting for so the game can end.
#include <gtest/gtest.h>

#include <chrono>

#include "HostileServer.h"
#include "platform/cloud/HttpClient.h"
#include "platform/cloud/HttpWorker.h"
#include "platform/engine/MainThreadQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

TEST(HttpDeadline, ASilentOrTricklingServerIsCutOffAtTheDeadline) {
  HostileServer server;
  server.Add({"GET", "/silent", HostileServer::Act::Silent});
  server.Add({"GET", "/trickle", HostileServer::Act::Trickle});
  server.Add({"GET", "/fine", HostileServer::Act::Answer, 200, "{}"});
  HttpClient client(server.url());
  for (const char* path : {"/silent", "/trickle"}) {
    Clock::time_point start = Clock::now();
    HttpReply reply = client.SendBy(start + std::chrono::milliseconds(800), "GET", path, "", {});
    double took = SecondsSince(start);
    EXPECT_FALSE(reply.reached()) << path;
    EXPECT_TRUE(reply.timedOut) << path;
    EXPECT_GE(took, 0.7) << path;
    EXPECT_LT(took, 1.5) << path;
    // The connection cut off is not reused: the next request is answered.
    HttpReply next = client.Send("GET", "/fine");
    EXPECT_EQ(next.status, 200) << path;
  }
}

TEST(HttpDeadline, AClosingWorkerEndsWithinItsTimeWhateverIsQueued) {
  HostileServer server;
  server.Add({"", "/", HostileServer::Act::Trickle});
  MainThreadQueue queue;
  int answered = 0;
  Clock::time_point start;
  {
    HttpWorker worker(server.url(), queue);
    for (int i = 0; i < 5; ++i) {
      worker.Run([&](HttpClient& client) {
        HttpReply reply = client.Send("PUT", "/v1/documents/users/u1", "{}");
        if (!reply.reached()) ++answered;
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    start = Clock::now();
  }
  double took = SecondsSince(start);
  EXPECT_EQ(answered, 5);  // every queued job ran, and each got its answer: no time left
  EXPECT_LT(took, std::chrono::duration<double>(HttpWorker::kClosingTime).count() + 0.5);
}
