#include <gtest/gtest.h>

#include <cmath>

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
