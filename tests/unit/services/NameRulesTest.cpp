/*
 * Runs a table of nicknames through NameRules::Refusal and checks that each bad one is refused
 * with a text holding the expected fragment, and that each good one gets an empty refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/UtilitiesManager.h"
#include "platform/phone/ProfanityFilter.h"
#include "services/NameRules.h"

TEST(NameRulesTest, EachRefusalSaysWhyAndGoodNamesPass) {
  UtilitiesManager utilities(ProfanityFilter::Shipped());
  struct Case {
    std::string name;
    const char* why;  // empty: taken
  };
  const Case cases[] = {
      {"", "Type a nickname"},
      {"   ", "Type a nickname"},
      {" Ada", "blank"},
      {"Ada\t1", "control"},
      {std::string("Ada\x01", 4), "control"},
      {"\xff\xfe"
       "Ada",
       "control"},
      {"a/b", "# * /"},
      {"<b>Ada</b>", "# * /"},
      {"abcdefghijklmnopq", "at most 16"},
      {"Big Dick", "word we don't allow"},
      {"fu\xe2\x80\x8b"
       "ck",
       "word we don't allow"},
      {"Dickson", ""},
      {"Sam Ethan", ""},
      {"\xc3\x89milie 99", ""},
      {"abcdefghijklmnop", ""},
  };
  for (const Case& c : cases) {
    const std::string refusal = NameRules::Refusal(c.name, &utilities);
    // Accepted names need their own branch: searching for an empty fragment succeeds in every
    // string, so the check below would pass for them whatever the refusal said.
    if (std::string(c.why).empty()) {
      EXPECT_EQ(refusal, "") << c.name;
    } else {
      EXPECT_NE(refusal.find(c.why), std::string::npos) << c.name << ": " << refusal;
    }
  }
}
