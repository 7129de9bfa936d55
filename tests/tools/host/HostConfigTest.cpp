/*
 * Checks how key = value text becomes the fields of a HostConfig, and which message a refused line
 * gives. Most cases go through parse() with text in memory; the last one uses load() on real
 * paths.
 */
#include <gtest/gtest.h>

#include "HostConfig.h"

using host::HostConfig;

namespace {

TEST(HostConfig, KnownKeysOverrideDefaultsAndCommentsAreIgnored) {
    HostConfig config;
    std::string error;
    // Spaces around a value, the comment and the carriage return are dropped, but the space inside
    // "dev 42" stays. The empty item in "A, B ,,C" is skipped, which leaves three fonts, and an
    // empty value gives an empty string.
    ASSERT_TRUE(config.parse("# platform answers\n"
                             "app_version = 2.3.4   # after a comment mark\n"
                             "\n"
                             "device_id=dev 42\r\n"
                             "stable_network = 0\n"
                             "fonts = A, B ,,C\n"
                             "gmail_address =\n",
                             &error))
        << error;
    EXPECT_EQ(config.appVersion, "2.3.4");
    EXPECT_EQ(config.deviceId, "dev 42");
    EXPECT_EQ(config.stableNetwork, 0);
    EXPECT_EQ(config.fonts, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(config.gmailAddress, "");
    EXPECT_EQ(config.fbToken, "null");  // untouched default
}

TEST(HostConfig, UnknownKeysAndBadLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"app_version = 1\napp_verison = 2\n", "line 2: unknown key \"app_verison\""},
        {"just words\n", "line 1: not key = value"},
        {"stable_network = yes\n", "line 1: stable_network is a whole number"},
    };
    for (const Case& c : cases) {
        HostConfig config;
        std::string error;
        EXPECT_FALSE(config.parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(HostConfig, TheShippedConfigurationReads) {
    HostConfig config;
    std::string error;
    EXPECT_TRUE(config.load(HOST_CONFIG_FILE, &error)) << error;
    // A path that cannot be opened must make load() return false.
    EXPECT_FALSE(config.load("/nonexistent/host.conf", &error));
}

}  // namespace
