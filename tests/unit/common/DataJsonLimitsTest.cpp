// What the game reads from outside (documents, cached copies, files) against broken and hostile
// text: nesting of any depth never exhausts a stack, one bad value is mended or left out without
// losing the rest, and files that are not small regular files are never read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/DataJson.h"
#include "common/FileText.h"
#include "common/Utf8.h"

namespace {

// Wraps inner in depth objects, each under the key "a", by writing the openings, the value, then
// the closings: Nested(2) is {"a":{"a":1}}. A depth of 0 leaves inner alone.
std::string Nested(int depth, const std::string& inner = "1") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += inner;
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

// Counts maps by following the first entry of each one in a loop, so checking a deep value cannot
// itself exhaust the stack. A value that is not a map, such as the innermost 1 or a null, ends the
// count without adding to it.
int DepthOf(const DataValue& value) {
  int depth = 0;
  const DataValue* at = &value;
  while (const DataMap* map = at->AsMap()) {
    ++depth;
    // An empty map counts as a level but has no first entry, so the walk must stop before begin()
    // is dereferenced.
    if (map->empty()) break;
    at = &map->begin()->second;
  }
  return depth;
}

// Runs the read on a thread with a small stack, as a worker thread of the game would be.
template <typename Read>
void OnSmallStack(Read read) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // 256 KiB. Pthreads are used directly because std::thread offers no way to choose the stack
  // size.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  // pthread_create takes a plain function pointer, which only a lambda without captures converts
  // to, so the read travels through the void pointer.
  auto body = [](void* argument) -> void* {
    (*static_cast<Read*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &read), 0);
  // The thread works on read, a local of this call, and on what it captured by reference, so it
  // must finish before this function returns.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace

TEST(DataJsonLimits, NestingOfAnyDepthIsReadWithoutRecursion) {
  // A document nested 30,000 levels deep once overflowed the worker thread's stack.
  const std::string deep = Nested(30000);
  OnSmallStack([&] {
    std::string error;
    EXPECT_FALSE(datajson::Parse(deep, &error).has_value());
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    int repaired = 0;
    std::optional<DataValue> lenient = datajson::ReadLeniently(deep, &repaired);
    ASSERT_TRUE(lenient.has_value());
    EXPECT_EQ(DepthOf(*lenient), datajson::kMaxDepth);
    // The whole subtree below the limit is dropped as one value, so it counts as one repair
    // however many levels it held.
    EXPECT_EQ(repaired, 1);
  });
  // Exactly at the limit nothing is lost, one deeper and only the too-deep value goes.
  EXPECT_EQ(datajson::Parse(Nested(datajson::kMaxDepth)), datajson::ReadLeniently(Nested(32)));
  EXPECT_FALSE(datajson::Parse(Nested(datajson::kMaxDepth + 1)).has_value());
  // The outer object is a level too, so the deep value reaches kMaxDepth + 1 and loses only its
  // innermost part. Having cash after it shows that the reader finds its place again behind the
  // part it dropped.
  std::optional<DataValue> kept = datajson::ReadLeniently(
      "{\"coins\":7,\"deep\":" + Nested(datajson::kMaxDepth) + ",\"cash\":3}");
  ASSERT_TRUE(kept && kept->AsMap());
  EXPECT_EQ(data::Int32(*kept->AsMap(), "coins"), 7);
  EXPECT_EQ(data::Int32(*kept->AsMap(), "cash"), 3);
  EXPECT_TRUE(data::Find(*kept->AsMap(), "deep")->IsMap());
  // Values made in memory deeper than the limit are written as null, not recursed without end.
  DataValue built = 1;
  // Each pass moves the value so far into a new one-entry map, giving 40 nested maps around the 1,
  // more than the 32 that the limit is compared with above.
  for (int i = 0; i < 40; ++i) built = DataValue(DataMap{{"a", std::move(built)}});
  EXPECT_EQ(DepthOf(*datajson::Parse(datajson::ToText(built))), datajson::kMaxDepth);
}

TEST(DataJsonLimits, OneBadValueIsMendedAndTheRestOfTheDocumentKept) {
  struct Case {
    const char* what;
    std::string text;
    DataValue name;  // what "name" reads as; the coins always read 500
    // Counts mended values, not replaced bytes: the text x, C3, (, y, FF gets two replacement
    // characters yet counts as 1. Numbers too large for a double become null and count as 1, while
    // 1e-400 rounds to zero and counts as 0.
    int repaired;
  } cases[] = {
      {"a lone high surrogate", R"({"coins":500,"name":"a\ud800b"})",
       "a\xEF\xBF\xBD"
       "b",
       1},
      {"a lone low surrogate", R"({"coins":500,"name":"\udc00"})", "\xEF\xBF\xBD", 1},
      {"a surrogate pair", R"({"coins":500,"name":"\ud83d\ude00"})", "\xF0\x9F\x98\x80", 0},
      {"a high surrogate and a letter", R"({"coins":500,"name":"\ud83d\u0041"})",
       "\xEF\xBF\xBD"
       "A",
       1},
      {"invalid UTF-8", "{\"coins\":500,\"name\":\"x\xC3\x28y\xFF\"}",
       "x\xEF\xBF\xBD(y\xEF\xBF\xBD", 1},
      {"an overlong form", "{\"coins\":500,\"name\":\"\xC0\xAF\"}", "\xEF\xBF\xBD\xEF\xBF\xBD", 1},
      {"a raw control character", "{\"coins\":500,\"name\":\"a\tb\x01\"}",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD",
       1},
      {"an unknown escape", R"({"coins":500,"name":"a\qb"})", "a\xEF\xBF\xBDqb", 1},
      {"a number beyond the floating range", R"({"coins":500,"name":1e400})", DataValue(), 1},
      {"a negative one", R"({"coins":500,"name":-2.5E+999})", DataValue(), 1},
      {"a 400-digit whole number", "{\"coins\":500,\"name\":" + std::string(400, '9') + "}",
       DataValue(), 1},
      {"a tiny number (reads as zero)", R"({"coins":500,"name":1e-400})", 0.0, 0},
      {"an integer beyond 64 bits", R"({"coins":500,"name":18446744073709551616})",
       1.8446744073709552e19, 0},
      {"a bad key", "{\"coins\":500,\"na\xFFme\":1,\"name\":\"ok\"}", "ok", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at a count no read can give, so a reader that leaves it unset fails even the cases
    // expecting 0.
    int repaired = -1;
    std::string error;
    std::optional<DataValue> read = datajson::ReadLeniently(c.text, &repaired, &error);
    ASSERT_TRUE(read && read->AsMap()) << error;
    EXPECT_EQ(data::Int32(*read->AsMap(), "coins"), 500);
    const DataValue* name = data::Find(*read->AsMap(), "name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, c.name);
    EXPECT_EQ(repaired, c.repaired);
    // What was read is clean: it writes back and reads back the same, even strictly.
    EXPECT_EQ(datajson::Parse(datajson::ToText(*read)), read);
    // The strict reader takes exactly the texts that needed no mending.
    EXPECT_EQ(datajson::Parse(c.text).has_value(), c.repaired == 0);
  }
}

TEST(DataJsonLimits, TextThatIsNotJsonOrTooLongFailsWithAReason) {
  // Leniency covers single values, not the structure around them: an object left open, or a brace
  // after a complete one, refuses the whole text.
  for (std::string text : {std::string(""), std::string("{\"coins\":5"), std::string("garbage"),
                           std::string("{\"a\":1}}"), std::string("\"unclosed")}) {
    std::string error;
    EXPECT_FALSE(datajson::ReadLeniently(text, nullptr, &error).has_value()) << text;
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // 1002 bytes against a limit of 500. The digits alone would be mended to null, so the message is
  // checked to show that length was the reason.
  std::string big = "[" + std::string(1000, '1') + "]";
  EXPECT_FALSE(datajson::ReadLeniently(big, nullptr, &error, 500).has_value());
  EXPECT_NE(error.find("longer"), std::string::npos);
}

TEST(DataJsonLimits, OnlySmallRegularFilesAreRead) {
  auto folder =
      std::filesystem::temp_directory_path() / ("tt-file-text-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "a-folder");
  std::ofstream(folder / "ok.json") << "{\"coins\":4}";
  std::ofstream(folder / "big.json") << "{\"x\":\"" << std::string(100, 'x') << "\"}";
  std::filesystem::create_symlink("/dev/zero", folder / "endless.json");
  std::filesystem::create_symlink("/dev/urandom", folder / "random.json");
  // Nothing writes to this pipe, so an ordinary blocking open for reading would wait forever; a
  // reader that does not check the file type first shows up as a hang.
  ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
  struct Case {
    const char* name;
    FileText::State state;
  } cases[] = {{"ok.json", FileText::State::Read},
               {"missing.json", FileText::State::Missing},
               {"a-folder", FileText::State::Unreadable},
               {"big.json", FileText::State::Unreadable},
               {"endless.json", FileText::State::Unreadable},
               {"random.json", FileText::State::Unreadable},
               {"pipe.json", FileText::State::Unreadable}};
  for (const Case& c : cases) {
    FileText file = ReadFileText(folder / c.name, 64);
    EXPECT_EQ(file.state, c.state) << c.name << ": " << file.error;
    if (!file.read()) {
      EXPECT_FALSE(file.error.empty());
    }
  }
  std::string error;
  EXPECT_EQ(data::Int32(*datajson::ReadObjectFile((folder / "ok.json").string()), "coins"), 4);
  EXPECT_FALSE(datajson::ReadObjectFile((folder / "endless.json").string(), &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

TEST(Utf8, CleaningKeepsWhatCanBeShownWithinTheLimits) {
  struct Case {
    std::string text;
    size_t maxBytes;
    size_t maxCharacters;
    std::string clean;
  } cases[] = {
      {"Marta", 32, 16, "Marta"},
      {"Ma\nrta\x07\x7F", 32, 16, "Marta"},
      {"  Zed \t ", 32, 16, "Zed"},
      {"x\xC3(y\xFF\xED\xA0\x80z", 32, 16, "x(yz"},
      {"\xC2\x85"
       "a\xC2\x9F",
       32, 16, "a"},                                            // C1 controls
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 5, 16, "\xC3\xA9\xC3\xA9"},  // never half a character
      {"abcdefghijklmnopqrstu", 32, 16, "abcdefghijklmnop"},
      {"ab   cd", 4, 16, "ab"},
      {std::string("a\0b", 3), 32, 16, "ab"},
      {"\xF0\x9F\x98\x80!", 32, 16, "\xF0\x9F\x98\x80!"},
  };
  for (const Case& c : cases) {
    // Spaces at the end go after the cut too: ab, three spaces, cd at 4 bytes leaves ab and two
    // spaces, which ends as ab. Ill-formed bytes are dropped here, not replaced as the JSON reader
    // does.
    std::string clean = utf8::Clean(c.text, c.maxBytes, c.maxCharacters);
    EXPECT_EQ(clean, c.clean) << c.text;
    EXPECT_TRUE(utf8::IsValid(clean));
  }
}
