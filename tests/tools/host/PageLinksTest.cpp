/*
 * Feeds small HTML strings to PageLinks::parse and reads back the title, the links in page order
 * and the link marked for autoplay. The two helpers, decodeEntities and resolve, are also called
 * directly, so a failure there can be told from one in the tag reading. Broken input has to give
 * fewer links, not an error.
 */
#include <gtest/gtest.h>

#include "PageLinks.h"

using host::PageLink;
using host::PageLinks;

namespace {

const char* const kPage = "https://game.example/mypage/index";

TEST(PageLinks, ReadsTitleLinksAndTheAutoplayMark) {
    const PageLinks page = PageLinks::parse(
        "<html><head><TITLE>Grenmoor &amp; Home</TITLE></head><body>\n"
        "<a id=\"r\" data-autoplay=\"1\" href=\"native://questresult/result%2Fquest%2F1/show\">See the\n result</a>\n"
        "<A HREF='native://bgm/50'><b>Music</b> 50%</A>\n"
        "<a href=native://top/1>Top</a>\n"
        "<a name=\"anchor\">no link</a>\n"
        "<a href=\"https://game.example/gacha/index?a=1&amp;b=2\" data-autoplay=\"0\">Gacha</a>\n"
        "</body></html>",
        kPage);
    EXPECT_EQ(page.title(), "Grenmoor & Home");
    // Five anchors give four links, since the one with a name and no href is left out. The assert
    // guards the indexes below.
    ASSERT_EQ(page.links().size(), 4u);
    EXPECT_EQ(page.links()[0].href, "native://questresult/result%2Fquest%2F1/show");
    EXPECT_EQ(page.links()[0].text, "See the result");
    EXPECT_TRUE(page.links()[0].autoplay);
    EXPECT_EQ(page.links()[1].href, "native://bgm/50");
    EXPECT_EQ(page.links()[1].text, "Music 50%");
    EXPECT_EQ(page.links()[2].href, "native://top/1");
    EXPECT_EQ(page.links()[3].href, "https://game.example/gacha/index?a=1&b=2");
    EXPECT_FALSE(page.links()[3].autoplay);
    EXPECT_EQ(page.nativeLinkCount(), 3u);
    ASSERT_NE(page.autoplayLink(), nullptr);
    EXPECT_EQ(page.autoplayLink()->href, page.links()[0].href);
}

TEST(PageLinks, PageWithoutAutoplayLinkOffersNone) {
    // The abbr tag starts with the same letter as a link's tag and must not be counted as one.
    const PageLinks page = PageLinks::parse("<a href=\"native://top/1\">Top</a><abbr>x</abbr>", kPage);
    EXPECT_EQ(page.links().size(), 1u);
    EXPECT_EQ(page.autoplayLink(), nullptr);
}

TEST(PageLinks, BrokenMarkupIsSkippedNotFatal) {
    for (const char* html : {"", "<a", "<a href=", "<a href=\"native://x", "<<<>>>", "<a href='native://y'>unclosed",
                             "&#xZZ; &#0; &unknown; &", "<title>only a title"}) {
        const PageLinks page = PageLinks::parse(html, kPage);
        // How many links survive is left open here; one that does must have an address.
        for (const PageLink& link : page.links()) EXPECT_FALSE(link.href.empty()) << html;
    }
    EXPECT_EQ(PageLinks::parse("<a href='native://y'>unclosed", kPage).links().at(0).href, "native://y");
}

TEST(PageLinks, EntitiesDecodeToText) {
    EXPECT_EQ(PageLinks::decodeEntities("a&amp;b&lt;c&gt;&quot;&#39;&#x41;&#66;"), "a&b<c>\"'AB");
    EXPECT_EQ(PageLinks::decodeEntities("&#233;"), "\xC3\xA9");
    // Whatever is not a complete, known entity stays as written, including an amp without its
    // semicolon.
    EXPECT_EQ(PageLinks::decodeEntities("&nbsp; &#; & &amp"), "&nbsp; &#; & &amp");
}

struct ResolveCase {
    const char* href;
    const char* expected;
};

TEST(PageLinks, RelativeLinksResolveAgainstThePage) {
    // The page's own query is dropped and its last path part replaced: detail?id=3 lands beside
    // index under /mypage/.
    const ResolveCase cases[] = {
        {"native://top/1", "native://top/1"},
        {"https://other.example/x", "https://other.example/x"},
        {"/quest/result/1", "https://game.example/quest/result/1"},
        {"detail?id=3", "https://game.example/mypage/detail?id=3"},
        {"//cdn.example/p", "https://cdn.example/p"},
    };
    for (const ResolveCase& c : cases)
        EXPECT_EQ(PageLinks::resolve(c.href, "https://game.example/mypage/index?bgm=2"), c.expected) << c.href;
}

}  // namespace
