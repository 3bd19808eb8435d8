/*
 * Checks the keyed curves at three levels: the interpolation itself, reading keys from JSON data,
 * and the library that serves curves by name. The shipped curves are held to loose shape bounds
 * instead of exact values, so they can be retuned within those bounds without touching the tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/DataJson.h"
#include "game/AnimationCurve.h"
#include "game/CurveLibrary.h"

TEST(AnimationCurve, HermiteKeysPassThroughTheirValuesAndHoldOutside) {
  // Each key is time, value, incoming slope, outgoing slope.
  AnimationCurve arc(
      {{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}});
  EXPECT_FLOAT_EQ(arc.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(arc.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(arc.Evaluate(1.0f), 0.0f);
  // Outside the keys the end value holds; the end slopes are not carried on.
  EXPECT_FLOAT_EQ(arc.Evaluate(-3.0f), 0.0f);
  EXPECT_FLOAT_EQ(arc.Evaluate(7.0f), 0.0f);
  // Hermite with slope 4 at the start over a half-length segment: h10·dt·m = 0.140625·0.5·4.
  float s = 0.25f, h01 = -2 * s * s * s + 3 * s * s, h10 = s * s * s - 2 * s * s + s;
  // With s = 0.125 / 0.5 = 0.25, h01 is 0.15625 and the slope term 0.28125, so the curve reads
  // 0.4375.
  EXPECT_NEAR(arc.Evaluate(0.125f), h01 * 1.0f + h10 * 0.5f * 4.0f, 1e-6f);
  // Symmetric keys give a symmetric arc.
  EXPECT_NEAR(arc.Evaluate(0.3f), arc.Evaluate(0.7f), 1e-6f);
  // A curve without keys evaluates to zero.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(1.0f).Evaluate(0.3f), 1.0f);
}

TEST(AnimationCurve, ReadsAuthoredKeysAndRejectsMalformedOnes) {
  auto data =
      datajson::Parse(R"({"keys":[{"time":1,"value":2},{"time":0,"value":0,"outTangent":2}]})");
  ASSERT_TRUE(data);
  std::string error;
  auto curve = AnimationCurve::FromData(*data, &error);
  ASSERT_TRUE(curve) << error;
  EXPECT_FLOAT_EQ(curve->keys().front().time, 0.0f);  // sorted by time
  EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 2.0f);
  // All four are valid JSON, so the refusal comes from the curve reader: a root that is no object,
  // no keys, a time that is text, a missing time.
  for (const char* bad : {R"([1,2])", R"({"keys":[]})", R"({"keys":[{"time":"x","value":1}]})",
                          R"({"keys":[{"value":1}]})"}) {
    auto v = datajson::Parse(bad);
    ASSERT_TRUE(v);
    EXPECT_FALSE(AnimationCurve::FromData(*v, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(CurveLibrary, TheCourtsSixCurvesAreAuthoredAsSmoothArcsAndProfiles) {
  CurveLibrary& lib = CurveLibrary::Shared();
  for (const char* height : {"hitCurve", "bounceCurve", "serveBounceCurve"}) {
    ASSERT_TRUE(lib.Has(height)) << height;
    const AnimationCurve& c = lib.Get(height);
    EXPECT_NEAR(c.Evaluate(0.0f), 0.0f, 0.05f) << height;
    EXPECT_NEAR(c.Evaluate(1.0f), 0.0f, 0.05f) << height;
    EXPECT_GT(c.Evaluate(0.5f), 0.4f) << height;
    // Sampled along the whole length, since a smooth curve can dip below its keys between them.
    for (float t = 0; t <= 1.0f; t += 0.05f) EXPECT_GE(c.Evaluate(t), -0.01f) << height << t;
  }
  for (const char* speed : {"laserCurve", "eagleCurve", "rocketCurve"}) {
    ASSERT_TRUE(lib.Has(speed)) << speed;
    const AnimationCurve& c = lib.Get(speed);
    for (float t = 0; t <= 1.0f; t += 0.1f) {
      EXPECT_GT(c.Evaluate(t), 0.3f) << speed;
      EXPECT_LT(c.Evaluate(t), 2.0f) << speed;
    }
  }
}

TEST(CurveLibrary, AMissingFolderIsReportedAndLeavesFlatStandIns) {
  // A library of its own, so the failed load leaves the shared one alone.
  CurveLibrary lib;
  EXPECT_FALSE(lib.LoadFolder("no/such/folder"));
  EXPECT_FALSE(lib.Has("hitCurve"));
  // The second argument is the constant value of the curve handed back for a missing name.
  EXPECT_FLOAT_EQ(lib.Get("hitCurve", 0.0f).Evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(lib.Get("laserCurve", 1.0f).Evaluate(0.5f), 1.0f);
}
