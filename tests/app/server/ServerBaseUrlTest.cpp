/*
 * Checks how a base URL is accepted, normalised and joined with paths, and how URLs and page paths
 * are then judged against it. ServerBaseUrl keeps the current base as static state, so what one
 * call sets is what get, host and isServerUrl answer from next. Tables of good and bad inputs
 * drive most checks, and the loops print the input of a failing row.
 */
#include <gtest/gtest.h>

#include "app/server/ServerBaseUrl.h"
#include "support/EngineTest.h"

namespace {

class ServerBaseUrlTest : public EngineTest {};

// urlForPath appends the path as it is, so the base must end in a slash: "mypage/index" brings
// none of its own.
TEST_F(ServerBaseUrlTest, TheBuildDefaultIsHttps) {
    EXPECT_EQ(SERVER_BASE_URL(), VQ_SERVER_BASE_URL);
    EXPECT_EQ(ServerBaseUrl::scheme(), "https");
    EXPECT_EQ(ServerBaseUrl::urlForPath("mypage/index"), std::string(VQ_SERVER_BASE_URL) + "mypage/index");
}

struct BaseCase {
    const char* url;
    bool accepted;
    // A missing final slash is added, while letter case and port stay as given. Null in refused
    // rows is not read.
    const char* stored;  // when accepted
};

const BaseCase kBases[] = {
    {"https://game.example.com/", true, "https://game.example.com/"},
    {"https://game.example.com", true, "https://game.example.com/"},
    {"HTTPS://Game.Example.com:8443/", true, "HTTPS://Game.Example.com:8443/"},
    {"http://127.0.0.1:8080/", true, "http://127.0.0.1:8080/"},
    {"http://localhost:9000", true, "http://localhost:9000/"},
    {"http://[::1]:9000/", true, "http://[::1]:9000/"},
#ifndef VQ_ALLOW_PLAIN_HTTP
    {"http://game.example.com/", false, nullptr},
    {"http://127.0.0.1.evil.example/", false, nullptr},
    {"http://10.0.0.2/", false, nullptr},
#endif
    {"ftp://game.example.com/", false, nullptr},
    {"https://game.example.com/api/", false, nullptr},  // pages are recognised by their first segment
    {"https://user@game.example.com/", false, nullptr},
    {"https://game.example.com:99999/", false, nullptr},
    {"https:///", false, nullptr},
    {"game.example.com", false, nullptr},
};

TEST_F(ServerBaseUrlTest, OnlyHttpsOrLoopbackPlainHttpBaseUrlsAreAccepted) {
    for (const auto& c : kBases) {
        // Back to the build default, because a refused row expects that default and not the URL an
        // earlier row stored.
        ServerBaseUrl::resetForTests();
        EXPECT_EQ(ServerBaseUrl::set(c.url), c.accepted) << c.url;
        EXPECT_EQ(ServerBaseUrl::get(), c.accepted ? c.stored : VQ_SERVER_BASE_URL) << c.url;
    }
}

TEST_F(ServerBaseUrlTest, LoopbackHostsAreRecognisedExactly) {
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.1.2.3", "::1"})
        EXPECT_TRUE(ServerBaseUrl::isLoopbackHost(host)) << host;
    // Near misses: three octets only, an octet above 255, or a loopback name used as the start of
    // a longer host.
    for (const char* host : {"", "localhost.example", "127.0.0", "127.0.0.1.example", "127.0.0.256", "128.0.0.1", "::2"})
        EXPECT_FALSE(ServerBaseUrl::isLoopbackHost(host)) << host;
}

TEST_F(ServerBaseUrlTest, ServerUrlsHaveTheSameSchemeAndHost) {
    ASSERT_TRUE(ServerBaseUrl::set("https://game.example.com/"));
    EXPECT_EQ(ServerBaseUrl::host(), "game.example.com");
    EXPECT_TRUE(ServerBaseUrl::isServerUrl("https://GAME.example.com/mypage/index"));
    // 443 is the default port of https, so naming it changes nothing.
    EXPECT_TRUE(ServerBaseUrl::isServerUrl("https://game.example.com:443/x"));
    EXPECT_FALSE(ServerBaseUrl::isServerUrl("http://game.example.com/mypage/index"));
    EXPECT_FALSE(ServerBaseUrl::isServerUrl("https://example.com/"));  // a substring of the host
    EXPECT_FALSE(ServerBaseUrl::isServerUrl("https://game.example.com.evil.example/"));
    EXPECT_FALSE(ServerBaseUrl::isServerUrl("https://game.example.com@evil.example/"));
    EXPECT_FALSE(ServerBaseUrl::isServerUrl("native://battle/x/y"));
}

TEST_F(ServerBaseUrlTest, PageSuppliedPathsThatCouldLeaveTheServerAreRefused) {
    for (const char* path : {"gacha/draw/10", "/mypage/index", "quest/result?id=3", "elinej/isnew/a%2Fb", ""})
        EXPECT_TRUE(ServerBaseUrl::isSafeServerPath(path)) << path;
    // Control characters count as well as slashes and schemes: 0x7f is refused just like the line
    // break.
    for (const char* path : {"//evil.example/x", "https://evil.example/", "javascript:alert(1)", "a\\b",
                             "a\nb", "mypage/<br>index", "gacha/../x", "a\x7f"})
        EXPECT_FALSE(ServerBaseUrl::isSafeServerPath(path)) << path;
    // Request paths built by the game itself may hold dots in encoded ids.
    EXPECT_TRUE(ServerBaseUrl::isWellFormedServerPath("elinej/isnew/id%2F..%2Fx"));
    // The looser check still refuses a leading double slash, which would name a new host.
    EXPECT_FALSE(ServerBaseUrl::isWellFormedServerPath("//evil.example/"));
}

}  // namespace
