// The document check takes exactly what the game reads back as it was written: well-formed JSON
// objects whose numbers are finite, whose whole numbers fit 64 bits, whose text is valid UTF-8
// (no lone surrogates) and whose objects name each field once.
#include <gtest/gtest.h>

#include "common/DataJson.h"
#include "server/http/JsonCheck.h"

TEST(JsonCheck, TakesWhatReadsBackAndRefusesTheRest) {
  struct Case {
    std::string text;
    bool object;
  };
  const Case cases[] = {
      {R"({})", true},
      {R"( {"a": [1, -2.5e+3, true, false, null, {"b": "\u00e9\n"}]} )", true},
      {"{\"name\":\"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8F\x93\"}", true},
      {R"({"ball":"\ud83c\udfd3","cap":"\uD83C\uDFD3"})", true},
      {R"({"most":9223372036854775807,"least":-9223372036854775808,"zero":-0})", true},
      {R"({"far":1.7976931348623157e308,"tiny":5e-324,"tinier":1e-400,"e":1E+2})", true},
      {R"({"a":1,"b":{"a":2},"c":[{"a":3}]})", true},
      {R"({"a":"x","\u0061b":"y"})", true},
      {R"([1,2])", false},
      {R"("text")", false},
      {R"({"a":1,})", false},
      {R"({"a" 1})", false},
      {R"({"a":01})", false},
      {R"({"a":1.})", false},
      {R"({"a":-})", false},
      {R"({"a":tru})", false},
      {R"({"a":"\x"})", false},
      {R"({"a":"\u12G4"})", false},
      {"{\"a\":\"tab\there\"}", false},
      {"{\"a\":\"\xC3\"}", false},          // a cut UTF-8 sequence
      {"{\"a\":\"\xC0\xAF\"}", false},      // an overlong form
      {"{\"a\":\"\xED\xA0\x80\"}", false},  // a surrogate
      {R"({"a":1} {"b":2})", false},
      {R"({"a":"open)", false},
      {"", false},
      // Read back, these would not be what was written.
      {R"({"big":1e400})", false},
      {R"({"big":-1e400})", false},
      {R"({"big":1.8e308})", false},
      {R"({"big":9223372036854775808})", false},
      {R"({"big":-9223372036854775809})", false},
      {R"({"big":18446744073709551616})", false},
      {R"({"s":"\ud800"})", false},
      {R"({"s":"\udc00"})", false},
      {R"({"s":"\ud800\u0041"})", false},
      {R"({"s":"\ud800\ud800"})", false},
      {R"({"s":"\u0000"})", true},
      {"\xEF\xBB\xBF{}", false},
      {R"({"a":1,"a":2})", false},
      {R"({"a":1,"\u0061":2})", false},
      {R"({"x":{"a":1,"b":2,"a":3}})", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(jsoncheck::IsObject(c.text, 32, &error), c.object) << c.text;
    if (!c.object) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    // What the check takes, the parser reads, and writes back to the same values.
    auto parsed = datajson::Parse(c.text);
    ASSERT_TRUE(parsed && parsed->IsMap()) << c.text;
    EXPECT_EQ(datajson::Parse(datajson::ToText(*parsed)), parsed) << c.text;
  }
  std::string deep = std::string(40, '[');
  std::string text = "{\"a\":" + deep + std::string(40, ']') + "}";
  EXPECT_FALSE(jsoncheck::IsObject(text, 32, nullptr));
  EXPECT_TRUE(jsoncheck::IsObject(text, 64, nullptr));
}
