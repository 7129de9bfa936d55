/*
 * Runs a table of redirects through redirectKeepsBody and checks which of them may send the
 * request body again.
 */
#include <gtest/gtest.h>

#include "PageFetcher.h"

TEST(PageFetcher, RedirectsResendTheBodyOnlyWithinTheSameOrigin) {
    struct Case {
        long status;
        const char* from;
        const char* to;
        bool keeps;
    };
    // Status and origin both have to allow it. Letter case in the host does not count, but port
    // 8443 against no port, or a host that merely begins with the same name, drops the body.
    const Case cases[] = {
        {307, "https://game.example/a", "https://game.example/b", true},
        {308, "https://GAME.example/a", "https://game.EXAMPLE/b?x=1", true},
        {307, "https://game.example/a", "https://other.example/a", false},    // the token stays home
        {307, "https://game.example/a", "https://game.example:8443/a", false},
        {307, "https://game.example/a", "https://game.example.evil/a", false},
        {302, "https://game.example/a", "https://game.example/b", false},     // becomes a GET
        {303, "https://game.example/a", "https://game.example/b", false},
        {307, "https://game.example/a", "/relative", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::PageFetcher::redirectKeepsBody(c.status, c.from, c.to), c.keeps) << c.from << " -> " << c.to;
}
