#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "engine/testing/EngineTestEnv.h"

// Base fixture: every test starts from reset singletons and fresh temporary roots.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { env.setUp(); }
    void TearDown() override { env.tearDown(); }

    // Copies files of the repository's asset pack (assets/) into the test's asset root.
    void usePackagedAssets(std::initializer_list<const char*> names) {
        const char* dir = std::getenv("VQ_SOURCE_DIR");
        for (const char* name : names) {
            std::ifstream in(std::string(dir ? dir : ".") + "/assets/" + name, std::ios::binary);
            ASSERT_TRUE(in.good()) << "no packaged asset " << name;
            std::stringstream bytes;
            bytes << in.rdbuf();
            env.writeAsset(name, bytes.str());
        }
    }

    engine::EngineTestEnv env;
};
