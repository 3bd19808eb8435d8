#include <gtest/gtest.h>

#include <string>

#include "platform/phone/ProfanityFilter.h"

namespace {

const ProfanityFilter& Shipped() {
  return ProfanityFilter::Shipped();
}

}  // namespace

TEST(ProfanityFilterTest, ShippedListLoads) {
  // A malformed shipped list would leave the filter empty and let every name through.
  EXPECT_GT(Shipped().wordCount(), 50u);
}

TEST(ProfanityFilterTest, FindsWordsInsideTextsThroughDisguises) {
  struct Case {
    const char* text;
    bool filtered;
  };
  const Case cases[] = {
      {"fuck", true},
      {"xxFUCKxx", true},  // inside a longer text, any case
      {"f.u.c.k", true},   // punctuation between letters
      {"fuuuuuck", true},  // repeated letters
      {"sh1t", true},      // 1 for i
      {"$hit", true},      // $ for s
      {"@55h0le", true},   // @ for a, 5 for s, 0 for o
      {"B1TCHY", true},    // 1 for i, upper case
      {"f\xc3\xbc"
       "ck",
       true},  // an accented letter stands for its base letter
      {"Hello", false},
      {"Scunthorpe", false},  // allowed word around a filtered one
      {"Peacock99", false},
      {"cocktail", false},
      {"therapist", false},
      {"grapefruit", false},
      {"classic", false},
      {"cocktail cock", true},  // a word of its own, outside the allowed word
      {"", false},
      {"f\xe2\x98\x85uck", false},  // a symbol that is no letter breaks the word
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shipped().ContainsFilteredWord(c.text), c.filtered) << c.text;
  }
}

TEST(ProfanityFilterTest, MatchesWordsNotLettersInsideWordsAndSeesThroughHiddenLetters) {
  struct Case {
    const char* text;
    bool filtered;
  };
  const Case cases[] = {
      // Innocent names that begin or end with a filtered word.
      {"Dickson", false},
      {"Hitchcock", false},
      {"Cumberbatch", false},
      {"SamEthan", false},  // "Sam Ethan" with the blank removed
      {"samethan", false},
      {"Methos", false},
      {"Sextus", false},
      {"Closer", false},
      {"Thorny", false},
      {"Negroni", false},
      {"Peacock99", false},
      {"heroines", false},
      // The words themselves, with endings, as words of a longer name, spelled out.
      {"Dick", true},
      {"dicks", true},
      {"Big Dick", true},
      {"BigDick", true},
      {"MethHead", true},
      {"sexy", true},
      {"d.i.c.k", true},
      {"s e x", true},
      {"DiCk", true},
      {"Dick99", true},
      // Invisible characters and look-alike letters of other alphabets.
      {"fu\u200bck", true},                // zero-width space
      {"d\u00adick", true},                // soft hyphen
      {"f\u200du\u2060c\ufeffk", true},    // joiners and a byte-order mark
      {"fu\u0441k", true},                 // Cyrillic es for c
      {"\u0455\u0435\u0445", true},        // Cyrillic dze, ie, ha: "sex"
      {"\u041c\u0435th", true},            // Cyrillic em and ie: "Meth"
      {"p\u03bfrn", true},                 // Greek omicron for o
      {"\uff26\uff35\uff23\uff2b", true},  // full-width letters
      {"co\u0301ck", true},                // a combining accent
      {"D\u0456ckson", false},             // a look-alike does not make a name bad
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shipped().ContainsFilteredWord(c.text), c.filtered) << c.text;
  }
}

TEST(ProfanityFilterTest, CategoriesChooseWhatIsLookedFor) {
  EXPECT_TRUE(Shipped().ContainsFilteredWord("pornstar", ProfanityFilter::kSexual));
  EXPECT_FALSE(Shipped().ContainsFilteredWord("pornstar", ProfanityFilter::kInsult));
  EXPECT_EQ(Shipped().FindFilteredWord("pornstar").value_or(""), "porn");
  EXPECT_FALSE(Shipped().ContainsFilteredWord("pornstar", 0));
}

TEST(ProfanityFilterTest, MalformedListsAreRefusedWithTheLine) {
  struct Case {
    const char* list;
    const char* why;
  };
  const Case cases[] = {
      {"word\n", "line 1: word before any category"},
      {"[insult]\nok\n[colours]\n", "line 3: unknown category"},
      {"[insult]\nbad word\n", "line 2: a word may hold only"},
      {"[insult\n", "line 1: unclosed category"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ProfanityFilter::Parse(c.list, &error).has_value()) << c.list;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  std::optional<ProfanityFilter> small =
      ProfanityFilter::Parse("# comment\n[slur]\n  Zonk  # trailing\n[allow]\nzonky\n");
  ASSERT_TRUE(small.has_value());
  EXPECT_TRUE(small->ContainsFilteredWord("a ZONK b"));
  EXPECT_FALSE(small->ContainsFilteredWord("zonky"));
  EXPECT_FALSE(small->ContainsFilteredWord("zonk", ProfanityFilter::kInsult));
}
