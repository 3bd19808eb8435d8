/*
 * Checks how a DataValue of one kind is read as another, how lookups in a map treat a missing or
 * wrongly shaped entry, and how documents pass through JSON text. The number tables run each value
 * through Parse, which gives nothing when the value is no such number, and then through Read,
 * which gives 0 instead. The JSON tests write a document with ToText, parse it back and compare
 * values and kinds, and check what is refused.
 */
#include <gtest/gtest.h>

#include "common/DataJson.h"
#include "common/DataValue.h"

TEST(DataValue, NumbersAreReadThroughTheirDecimalText) {
  struct Case {
    DataValue value;
    std::optional<int32_t> int32;
    std::optional<int64_t> int64;
  };
  const Case cases[] = {
      {DataValue(42), 42, 42},
      {DataValue(int64_t{5'000'000'000}), std::nullopt, 5'000'000'000},  // beyond 32 bits
      {DataValue("123"), 123, 123},
      {DataValue(" -7 "), -7, -7},
      {DataValue("abc"), std::nullopt, std::nullopt},
      {DataValue("12abc"), std::nullopt, std::nullopt},
      {DataValue(3.0), 3, 3},  // an integral floating number reads as its integer text
      {DataValue(2.5), std::nullopt, std::nullopt},
      {DataValue(true), std::nullopt, std::nullopt},
      {DataValue(), std::nullopt, std::nullopt},
      {DataValue(DataMap{}), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.ToText());
    EXPECT_EQ(c.value.ParseInt32(), c.int32);
    EXPECT_EQ(c.value.ParseInt64(), c.int64);
    // A stored 0 and unreadable text such as abc look the same here; only ParseInt32 tells them
    // apart.
    EXPECT_EQ(c.value.ReadInt32(), c.int32.value_or(0));
  }
}

TEST(DataValue, FloatingNumbersAreReadThroughTheirDecimalText) {
  struct Case {
    DataValue value;
    std::optional<double> parsed;
  };
  const Case cases[] = {
      {DataValue(2.5), 2.5},
      {DataValue(7), 7.0},
      {DataValue("0.25"), 0.25},
      {DataValue(" +1.5 "), 1.5},
      // Longer than any short-string buffer, so its text lives on the heap.
      {DataValue("   0.000000000000000000125   "), 1.25e-19},
      {DataValue("1.5x"), std::nullopt},
      {DataValue("   "), std::nullopt},
      {DataValue(false), std::nullopt},
      {DataValue(DataList{}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.ToText());
    EXPECT_EQ(c.value.ParseDouble(), c.parsed);
    EXPECT_EQ(c.value.ReadDouble(), c.parsed.value_or(0.0));
  }
}

TEST(DataValue, WronglyShapedNestedValuesReadAsAbsent) {
  DataMap map{{"Selected", 5}, {"Stats", DataMap{{"Shots", 9}}}, {"List", DataList{1, 2}}};
  // Selected exists but holds a number; the lookup gives null rather than a map, so callers must
  // check before dereferencing.
  EXPECT_EQ(data::FindMap(map, "Selected"), nullptr);
  ASSERT_NE(data::FindMap(map, "Stats"), nullptr);
  EXPECT_EQ(data::Int64(*data::FindMap(map, "Stats"), "Shots"), 9);
  EXPECT_EQ(data::FindList(map, "Stats"), nullptr);
  EXPECT_EQ(data::FindList(map, "List")->size(), 2u);
  EXPECT_TRUE(data::MapOrEmpty(map, "Missing").empty());
  EXPECT_EQ(data::Int32(map, "Missing"), 0);
  EXPECT_EQ(data::Text(map, "Missing"), "");
}

TEST(DataJson, RoundTripIsLossless) {
  DataMap doc{{"coins", 300},
              {"big", int64_t{638'000'000'000'000'123}},
              {"ratio", 0.1},
              {"whole", 2.0},
              {"name", "Zed \"quoted\" ünïcode"},
              {"flag", false},
              {"none", nullptr},
              {"History", DataList{DataMap{{"Score1", 5}}, "x", DataList{}}},
              {"Empty", DataMap{}}};
  std::string text = datajson::ToText(DataValue(doc));
  auto back = datajson::Parse(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, DataValue(doc));
  // Above 2^53, about 9.0e15, a double no longer holds every whole number, so a detour through
  // floating point could not keep the final 123.
  EXPECT_EQ(data::Find(*back->AsMap(), "big")->ReadInt64(), 638'000'000'000'000'123);
  // The text has to mark 2.0 as floating; written as a bare 2 it would come back as an integer.
  EXPECT_EQ(data::Find(*back->AsMap(), "whole")->kind(), DataValue::Kind::Floating);
}

TEST(DataJson, BadTextIsRefusedWithAMessage) {
  std::string error;
  EXPECT_FALSE(datajson::Parse("{\"a\": ", &error).has_value());
  EXPECT_FALSE(error.empty());
  // This is 2^64 - 1, too large for int64_t, so it is read as floating instead of wrapping to a
  // negative number.
  EXPECT_EQ(datajson::Parse("18446744073709551615")->kind(), DataValue::Kind::Floating);
}
