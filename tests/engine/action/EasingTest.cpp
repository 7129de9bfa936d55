/*
 * Checks easing curves as plain functions of t, without a scene or any actions. A table gives
 * expected values at four points for each curve, and further tests cover mirroring and the names
 * that carry a curve's parameter.
 */
#include <gtest/gtest.h>

#include "engine/action/Easing.h"

using engine::Easing;

namespace {

struct CurveCase {
    const char* label;
    Easing easing;
    float at0, at25, at50, at100;
};

// Rate 2 shows the shapes: at t = 0.25, "in" gives 0.25² = 0.0625 and "out" gives the square root,
// 0.5. The back and elastic curves leave the range 0 to 1 on the way. Exponential in must be
// exactly 0 at the start, since 2^(10(t - 1)) alone would give about 0.00098, beyond the
// tolerance.
const CurveCase kCurves[] = {
    {"in rate 2", Easing::in(2), 0, 0.0625f, 0.25f, 1},
    {"out rate 2", Easing::out(2), 0, 0.5f, 0.707107f, 1},
    {"in-out rate 2", Easing::inOut(2), 0, 0.125f, 0.5f, 1},
    {"back in", Easing::backIn(), 0, -0.064137f, -0.087698f, 1},
    {"back out", Easing::backOut(), 0, 0.817410f, 1.087697f, 1},
    {"bounce out", Easing::bounceOut(), 0, 0.472656f, 0.765625f, 1},
    {"elastic in", Easing::elasticIn(), 0, -0.005524f, -0.015625f, 1},
    {"elastic out", Easing::elasticOut(), 0, 0.911612f, 1.015625f, 1},
    {"elastic in period 0.45", Easing::elasticIn(0.45f), 0, -0.002762f, 0.023939f, 1},
    {"exponential in", Easing::exponentialIn(), 0, 0.005524f, 0.03125f, 1},
    {"exponential in-out", Easing::exponentialInOut(), 0, 0.015625f, 0.5f, 1},
    {"sine out", Easing::sineOut(), 0, 0.382683f, 0.707107f, 1},
};

}  // namespace

TEST(Easing, CurvesMatchTheirTables) {
    for (const auto& c : kCurves) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(c.easing.apply(0), c.at0, 1e-5f);
        EXPECT_NEAR(c.easing.apply(0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(c.easing.apply(0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(c.easing.apply(1), c.at100, 1e-5f);
    }
}

// Mirroring means 1 - f(1 - t). At t = 0.5, back in gives -0.0877, so its mirror gives 1.0877, the
// value of back out.
TEST(Easing, MirroringBackInGivesBackOut) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_NEAR(Easing::backIn().mirrored().apply(t), Easing::backOut().apply(t), 1e-5f);
        EXPECT_NEAR(Easing::elasticOut().mirrored().apply(t), Easing::elasticIn().apply(t), 1e-5f);
    }
}

TEST(Easing, NamesCarryTheirParameter) {
    EXPECT_EQ(Easing::out(2).name(), "EaseOut(2)");
    // The period was not passed in, so the name also pins the default of 0.3.
    EXPECT_EQ(Easing::elasticIn().name(), "EaseElasticIn(0.3)");
    EXPECT_EQ(Easing::bounceOut().mirrored().name(), "EaseBounceOut.reversed");
}
