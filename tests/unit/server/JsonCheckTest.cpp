// The fast JSON check must agree with the full parser on what a JSON object is.
#include <gtest/gtest.h>

#include "common/DataJson.h"
#include "server/http/JsonCheck.h"

TEST(JsonCheck, AgreesWithTheParserOnObjects) {
  struct Case {
    std::string text;
    bool object;
  };
  const Case cases[] = {
      {R"({})", true},
      {R"( {"a": [1, -2.5e+3, true, false, null, {"b": "\u00e9\n"}]} )", true},
      {"{\"name\":\"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8F\x93\"}", true},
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
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(jsoncheck::IsObject(c.text, 32, &error), c.object) << c.text;
    auto parsed = datajson::Parse(c.text);
    EXPECT_EQ(parsed && parsed->IsMap(), c.object) << "the parser disagrees on " << c.text;
    if (!c.object) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
  std::string deep = std::string(40, '[');
  std::string text = "{\"a\":" + deep + std::string(40, ']') + "}";
  EXPECT_FALSE(jsoncheck::IsObject(text, 32, nullptr));
  EXPECT_TRUE(jsoncheck::IsObject(text, 64, nullptr));
}
