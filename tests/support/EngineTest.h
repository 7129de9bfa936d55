#pragma once

#include <gtest/gtest.h>

#include "engine/testing/EngineTestEnv.h"

// Base fixture: every test starts from reset singletons and fresh temporary roots.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { env.setUp(); }
    void TearDown() override { env.tearDown(); }

    engine::EngineTestEnv env;
};
