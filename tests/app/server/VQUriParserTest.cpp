/*
 * Checks how a link is taken apart and how its text is unescaped, by comparing parser results with
 * literal expectations. The odd results for malformed links are pinned down as firmly as the
 * ordinary ones, so a parser change that alters them shows up here. Creation, the query dictionary
 * and percent-decoding follow different rules and are therefore tested apart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/server/VQUriParser.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

namespace {

struct SplitCase {
    const char* uri;
    const char* scheme;
    const char* host;
    const char* controller;
    const char* action;
    const char* actionOther;
    const char* query;
};

const SplitCase kSplits[] = {
    {"native://bgm/50", "native", "bgm", "50", "50", "", ""},
    {"native://battle/x/y", "native", "battle", "x", "y", "", ""},
    {"native://gacha/gacha%2Fdraw/a/b/c?x=1", "native", "gacha", "gacha%2Fdraw", "a", "b/c", "x=1"},
    {"https://h.example/tuto/index/2?bgm=9", "https", "h.example", "tuto", "index", "2", "bgm=9"},
    {"native://top?x", "native", "top?x", "top?x", "top", "", "x"},  // "?" stays in host and controller
    {"native://top", "native", "top", "top", "top", "", ""},
    {"", "", "", "", "", "", ""},
    {"ab", "ab", "", "", "", "", ""},
    {"x:", "x", "", "", "", "", ""},
    {"abcdef", "abcdef", "cdef", "cdef", "cdef", "", ""},
};

}  // namespace

TEST(UriParser, SplitsUrlsIntoTheirParts) {
    for (const auto& c : kSplits) {
        std::unique_ptr<VQUriParser> p(VQUriParser::create(c.uri, "POST", nullptr));
        EXPECT_EQ(p->scheme(), c.scheme) << c.uri;
        EXPECT_EQ(p->host(), c.host) << c.uri;
        // The port is "80" for https links too; it does not depend on the scheme.
        EXPECT_EQ(p->port(), "80") << c.uri;
        EXPECT_EQ(p->controller(), c.controller) << c.uri;
        EXPECT_EQ(p->action(), c.action) << c.uri;
        EXPECT_EQ(p->actionOther(), c.actionOther) << c.uri;
        EXPECT_EQ(p->query(), c.query) << c.uri;
        EXPECT_EQ(p->method(), "POST");
        EXPECT_EQ(p->body(), "");
    }
}

TEST(UriParser, UnescapesOnlyUpperCaseBracesAndQuotes) {
    std::unique_ptr<VQUriParser> p(VQUriParser::create("%7B%22a%22%7D", nullptr, nullptr));
    EXPECT_EQ(p->uri(), "{\"a\"}");
    std::unique_ptr<VQUriParser> q(VQUriParser::create("%7b", nullptr, nullptr));
    EXPECT_EQ(q->uri(), "%7b");
}

TEST(UriParser, QueryDictionaryKeepsOnlyWellFormedPairs) {
    engine::PoolScope pool;
    // "b" has no "=" and "c=2=3" has two, so both are dropped. The second "a" replaces the first,
    // which leaves one entry with the value "4".
    std::unique_ptr<VQUriParser> p(VQUriParser::create("native://x/y/z?a=1&b&c=2=3&a=4", nullptr, nullptr));
    engine::RefDict* d = p->queryDictionary();
    ASSERT_EQ(d->count(), 1u);
    EXPECT_EQ(d->getAs<engine::StringValue>("a")->value(), "4");
    std::unique_ptr<VQUriParser> empty(VQUriParser::create("native://x/y", nullptr, nullptr));
    EXPECT_EQ(empty->queryDictionary()->count(), 0u);
}

TEST(UriParser, PercentDecodes) {
    struct Case {
        const char* in;
        std::string out;
    };
    // CR, LF and the pair CR LF each become one "<br>", while two CRs become two. An encoded NUL
    // vanishes, and an incomplete or non-hex escape stays as written.
    const Case cases[] = {
        {"a+b%2Fc", "a b/c"},        {"100%", "100%"},       {"%zz", "%zz"},
        {"x%0D%0Ay", "x<br>y"},      {"x%0Ay", "x<br>y"},    {"x%0dy", "x<br>y"},
        {"x%0D%0Dy", "x<br><br>y"},  {"x%0d%0ay", "x<br>y"}, {"a%00b", "ab"},
        {"%2", "%2"},                {"%", "%"},             {"%41%42", "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(VQUriParser::urlToDecode(c.in), c.out) << c.in;
}

TEST(UriParser, SplitKeepsEmptyPieces) {
    EXPECT_EQ(VQUriParser::split("", "&"), std::vector<std::string>{""});
    EXPECT_EQ(VQUriParser::split("a&&b&", "&"), (std::vector<std::string>{"a", "", "b", ""}));
}
