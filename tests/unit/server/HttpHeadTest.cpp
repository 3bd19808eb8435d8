// The HTTP front's readers: request heads read strictly (every form two readers could read two
// ways is refused), chunked bodies in any split, the routes, and metric labels escaped.
#include <gtest/gtest.h>

#include "server/http/ChunkedBody.h"
#include "server/http/HttpHeadParser.h"
#include "server/http/HttpRouter.h"
#include "server/http/Metrics.h"

namespace {
HttpHead Parse(const std::string& text) {
  return HttpHeadParser::Parse(text, HttpHeadLimits{});
}
}  // namespace

// Status 0 means the head was read; any other value is the HTTP status to refuse it with.
TEST(HttpHead, ReadsGoodHeadsAndRefusesAmbiguousOnes) {
  struct Case {
    const char* what;
    std::string text;
    int status;
  };
  // Shared by the cases so that a missing Host is not what refuses them, except where Host itself
  // is tested.
  const std::string host = "Host: a\r\n";
  // Malformed heads give 400, while well-formed ones that ask for something unsupported get their
  // own code: 505 for the version, 501 for the coding, 417 for the expectation. Two different
  // lengths, or a length beside a coding, leave it open where the body ends, and the next request
  // on the connection would start at the wrong byte. The huge length fits in 64 bits, so an
  // overflow check alone would let it through.
  const Case cases[] = {
      {"a plain GET", "GET /healthz HTTP/1.1\r\n" + host + "\r\n", 0},
      {"HTTP/1.0 needs no Host", "GET / HTTP/1.0\r\n\r\n", 0},
      {"a made-up method is a token", "BREW /pot HTTP/1.1\r\n" + host + "\r\n", 0},
      {"spaces around a value", "GET / HTTP/1.1\r\nHost:   a  \r\nX-Y:\t1\r\n\r\n", 0},
      {"an empty value", "GET / HTTP/1.1\r\n" + host + "If-Match:\r\n\r\n", 0},
      {"a cut head", "GET / HTTP/1.1\r\n" + host, 400},
      {"no Host", "GET / HTTP/1.1\r\n\r\n", 400},
      {"Host twice", "GET / HTTP/1.1\r\n" + host + host + "\r\n", 400},
      {"two spaces", "GET  / HTTP/1.1\r\n" + host + "\r\n", 400},
      {"a tab for a space", "GET\t/ HTTP/1.1\r\n" + host + "\r\n", 400},
      {"a quote in the method", "G\"T / HTTP/1.1\r\n" + host + "\r\n", 400},
      {"not a path", "GET http://a/ HTTP/1.1\r\n" + host + "\r\n", 400},
      {"a control byte in the target", "GET /a\x01 HTTP/1.1\r\n" + host + "\r\n", 400},
      {"a broken escape", "GET /a%2 HTTP/1.1\r\n" + host + "\r\n", 400},
      {"an escaped NUL", "GET /a%00 HTTP/1.1\r\n" + host + "\r\n", 400},
      {"a long target", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n" + host + "\r\n", 414},
      {"HTTP/2", "GET / HTTP/2.0\r\n" + host + "\r\n", 505},
      {"not HTTP", "GET / FTP/1.1\r\n" + host + "\r\n", 400},
      {"a bare LF in a value", "GET / HTTP/1.1\r\n" + host + "X: a\nb\r\n\r\n", 400},
      {"a bare CR in a value", "GET / HTTP/1.1\r\n" + host + "X: a\rb\r\n\r\n", 400},
      {"a folded line", "GET / HTTP/1.1\r\n" + host + "X: a\r\n b\r\n\r\n", 400},
      {"space before the colon", "GET / HTTP/1.1\r\n" + host + "X : a\r\n\r\n", 400},
      {"no colon", "GET / HTTP/1.1\r\n" + host + "X\r\n\r\n", 400},
      {"a DEL in a value", "GET / HTTP/1.1\r\n" + host + "X: a\x7F\r\n\r\n", 400},
      {"two lengths",
       "PUT / HTTP/1.1\r\n" + host + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"a length list of two", "PUT / HTTP/1.1\r\n" + host + "Content-Length: 1, 2\r\n\r\n", 400},
      {"a signed length", "PUT / HTTP/1.1\r\n" + host + "Content-Length: +1\r\n\r\n", 400},
      {"a huge length", "PUT / HTTP/1.1\r\n" + host + "Content-Length: 99999999999999999\r\n\r\n",
       400},
      {"length and coding",
       "PUT / HTTP/1.1\r\n" + host + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n",
       400},
      {"an unknown coding", "PUT / HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip\r\n\r\n", 501},
      {"chunked twice",
       "PUT / HTTP/1.1\r\n" + host +
           "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n",
       501},
      {"a coding in HTTP/1.0", "PUT / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
      {"another expectation", "PUT / HTTP/1.1\r\n" + host + "Expect: tea\r\n\r\n", 417},
  };
  for (const Case& c : cases) {
    HttpHead head = Parse(c.text);
    EXPECT_EQ(head.status, c.status) << c.what << ": " << head.error;
    // A refusal must also carry a reason in words.
    if (c.status != 0) {
      EXPECT_FALSE(head.error.empty()) << c.what;
    }
  }
  std::string many = "GET / HTTP/1.1\r\n" + host;
  // Together with Host this makes 121 short header lines, more than the default limits allow.
  for (int i = 0; i < 120; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
  EXPECT_EQ(Parse(many + "\r\n").status, 431);
}

TEST(HttpHead, TellsHowTheBodyComesAndWhetherTheConnectionStays) {
  // Header names come in lower case on purpose, as lookups must ignore case. A length repeated
  // with the same value, "12, 12", is unambiguous and counts as one 12, unlike the "1, 2" refused
  // above.
  HttpHead put = Parse(
      "PUT /v1/documents/users/a%2Db?x=1 HTTP/1.1\r\nhost: a\r\ncontent-length: 12, 12\r\n"
      "Authorization: Bearer t\r\nExpect: 100-Continue\r\n\r\n");
  ASSERT_EQ(put.status, 0) << put.error;
  EXPECT_EQ(put.request.method, "PUT");
  // The path is cut at the question mark and decoded, so %2D arrives as a hyphen; the query is
  // kept apart.
  EXPECT_EQ(put.request.path, "/v1/documents/users/a-b");
  EXPECT_EQ(put.request.query, "x=1");
  EXPECT_EQ(put.body, HttpHead::Body::Length);
  EXPECT_EQ(put.contentLength, 12u);
  EXPECT_TRUE(put.expectContinue);
  EXPECT_TRUE(put.keepAlive);
  EXPECT_EQ(put.request.Header("AUTHORIZATION"), "Bearer t");
  EXPECT_FALSE(put.request.HasHeader("Cookie"));

  EXPECT_EQ(Parse("PUT / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: Chunked\r\n\r\n").body,
            HttpHead::Body::Chunked);
  // A length of 0 is reported as no body, so nothing is waited for.
  EXPECT_EQ(Parse("PUT / HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n").body,
            HttpHead::Body::None);
  // Close is found inside a list and in any case. HTTP/1.1 keeps the connection unless told to
  // close, HTTP/1.0 closes it unless asked to keep it.
  EXPECT_FALSE(Parse("GET / HTTP/1.1\r\nHost: a\r\nConnection: x, Close\r\n\r\n").keepAlive);
  EXPECT_FALSE(Parse("GET / HTTP/1.0\r\n\r\n").keepAlive);
  EXPECT_TRUE(Parse("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n").keepAlive);
}

TEST(ChunkedBody, ReadsChunksInAnySplitAndRefusesBrokenOnes) {
  // Sizes are hexadecimal: E is 14, which covers " in" (3), two line ends (4) and "chunks." (7),
  // so line ends inside a chunk are data. The extension after 4 and the trailer do not reach the
  // body, and GET already belongs to the next request.
  const std::string good =
      "4;name=x\r\nWiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\n"
      "Trailer: yes\r\n\r\nGET";
  // Each cut is tried, from an empty first piece to the whole text, so it also falls inside a size
  // line and between CR and LF.
  for (size_t split = 0; split <= good.size(); ++split) {
    ChunkedBody reader(1000);
    std::string body;
    size_t used = 0, total = 0;
    ChunkedBody::State state = reader.Feed(std::string_view(good).substr(0, split), &used, &body);
    total += used;
    // If the cut lies behind the end of the body, the first call is already done and must not be
    // followed by another. `used` holds the bytes of one call, hence the sum in `total`, while
    // `body` grows over both calls.
    if (state == ChunkedBody::State::More) {
      state = reader.Feed(std::string_view(good).substr(split), &used, &body);
      total += used;
    }
    ASSERT_EQ(state, ChunkedBody::State::Done) << split;
    EXPECT_EQ(body, "Wikipedia in\r\n\r\nchunks.") << split;
    EXPECT_EQ(good.substr(total), "GET") << "the next request is left alone, split " << split;
  }
  struct Case {
    std::string text;
    ChunkedBody::State state;
  };
  // The limit is 1000 bytes: 3e8 is exactly 1000 and waits for data, 3e9 is 1001 and is refused on
  // its size line, before any data comes. Seventeen f digits need 68 bits and must count as too
  // large instead of wrapping round to a small number. "WikiX" fails because a line end has to
  // follow the 4 announced bytes.
  const Case cases[] = {
      {"x\r\n", ChunkedBody::State::Bad},
      {"\r\n", ChunkedBody::State::Bad},
      {"4\nWiki\r\n", ChunkedBody::State::Bad},
      {"4\r\nWikiX\r\n", ChunkedBody::State::Bad},
      {"0\r\nbad\ntrailer\r\n\r\n", ChunkedBody::State::Bad},
      {"fffffffffffffffff\r\n", ChunkedBody::State::TooLarge},
      {"3e9\r\n", ChunkedBody::State::TooLarge},
      {"3e8\r\n", ChunkedBody::State::More},
  };
  for (const Case& c : cases) {
    // A new reader for each case, since a reader carries its state from call to call.
    ChunkedBody reader(1000);
    std::string body;
    size_t used = 0;
    EXPECT_EQ(reader.Feed(c.text, &used, &body), c.state) << c.text;
  }
}

TEST(HttpRouter, MatchesSegmentsAndTellsAWrongMethodFromAMissingPath) {
  HttpRouter router;
  int called = 0;
  router.Add("GET", "/v1/documents/:collection/:id", [&](const auto&, auto&) { ++called; });
  router.Add("PUT", "/v1/documents/:collection/:id", [](const auto&, auto&) {});
  std::vector<std::string> params;
  HttpRouter::Match found = router.Find("GET", "/v1/documents/users/u1", &params);
  ASSERT_NE(found.handler, nullptr);
  // The segments marked with a colon are captured in the order of the pattern.
  EXPECT_EQ(params, (std::vector<std::string>{"users", "u1"}));
  // HEAD finds the GET route without one of its own. Null is passed where the captured segments
  // are not wanted.
  EXPECT_NE(router.Find("HEAD", "/v1/documents/users/u1", nullptr).handler, nullptr);
  // The path exists under other methods, so the answer is 405 and not 404.
  EXPECT_EQ(router.Find("DELETE", "/v1/documents/users/u1", nullptr).status, 405);
  // A parameter never matches an empty segment, which rules out the trailing and the doubled
  // slash. The number of segments and the leading slash must fit as well.
  for (const char* path : {"/v1/documents/users", "/v1/documents/users/", "/v1/documents//u1",
                           "/v1/documents/users/u1/x", "v1/documents/users/u1"}) {
    EXPECT_EQ(router.Find("GET", path, nullptr).status, 404) << path;
  }
}

TEST(Metrics, LabelValuesAreEscaped) {
  EXPECT_EQ(Metrics::Label("method", "GET"), "method=\"GET\"");
  // A raw quote would end the value early and a raw line break would split the line. Quote,
  // backslash and line break are escaped; the brace is harmless inside quotes and stays.
  EXPECT_EQ(Metrics::Label("method", "X\"}0\\\n"), "method=\"X\\\"}0\\\\\\n\"");
}
