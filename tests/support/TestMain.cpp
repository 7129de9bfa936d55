#include <gtest/gtest.h>

#include <clocale>

#include "app/server/CurlNetwork.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests talk to loopback servers as the game does.
    CurlNetwork::install();
    return RUN_ALL_TESTS();
}
