#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Geometry.h"

using namespace engine;

TEST(Geometry, AngleBetweenVectorsIgnoresTheirLengths) {
    const float pi = 3.14159265f;
    struct Case {
        Vec2 a, b;
        float radians;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, pi / 2},
        {{0, 1}, {1, 0}, pi / 2},  // unsigned: the order does not matter
        {{2, 0}, {0, 5}, pi / 2},
        {{1, 0}, {1, 1}, pi / 4},
        {{1, 0}, {-3, 0}, pi},
        {{3, 4}, {6, 8}, 0},        // parallel: a rounded cosine above 1 must not give NaN
        {{0, 0}, {1, 0}, 0},
        {{1, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        const float angle = angleBetween(c.a, c.b);
        EXPECT_FALSE(std::isnan(angle)) << toString(c.a) << " " << toString(c.b);
        EXPECT_NEAR(angle, c.radians, 1e-5f) << toString(c.a) << " " << toString(c.b);
    }
}

// Descriptions go into the journal and draw lists that tests and saved pictures compare:
// each number reads as "%g" would print it, whatever its size or sign.
TEST(Geometry, DescriptionsPrintNumbersAsPrintfG) {
    const float values[] = {0.0f,    -0.0f,   1.0f,     -1.0f,     0.5f,       1.0f / 3.0f, 123456.0f, 999999.0f,
                            1e6f,    1.5e7f,  -2.5e-5f, 1e-38f,    3.4e38f,    640.0f,      0.1f,      24.75f,
                            1e-45f,  100.0f,  -7.125f,  99999.95f, 0.0001f,    0.00001234f, INFINITY,  -INFINITY};
    auto g = [](float v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return std::string(buf);
    };
    for (float v : values) {
        EXPECT_EQ(toString(Vec2(v, 2)), "{" + g(v) + ",2}") << v;
        EXPECT_EQ(toString(Size(-3, v)), "{-3," + g(v) + "}") << v;
        EXPECT_EQ(toString(Rect(v, v, v, v)), "{{" + g(v) + "," + g(v) + "},{" + g(v) + "," + g(v) + "}}") << v;
    }
    // A run of scroll offsets and rectangle edges as the battle background produces them.
    float x = 0;
    for (int i = 0; i < 2000; ++i, x += 0.3333333f * static_cast<float>(i % 7)) {
        EXPECT_EQ(toString(Vec2(x, -x / 7)), "{" + g(x) + "," + g(-x / 7) + "}");
    }
}
