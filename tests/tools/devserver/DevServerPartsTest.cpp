/*
 * Checks the text helpers on their own, with no server running: Base64, form bodies, page
 * templates and path rules. The tests feed literal input to a helper and compare the result, so
 * none depends on another. Base64 output is also read back with the game's decoder, since both
 * sides must agree on the encoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base64Codec.h"
#include "FormBody.h"
#include "PageTemplate.h"
#include "PathRules.h"
#include "app/server/Base64.h"

using namespace devserver;

TEST(DevServerBase64, EncodingIsWhatTheGameDecodes) {
    // The inputs need no padding, one "=" or two. The last one passes its length of 4, because it
    // starts with a zero byte that would otherwise end the string at once.
    const std::string inputs[] = {"", "a", "ab", "abc", "{\"error_cd\":0}", std::string("\0\xff\x80 ", 4)};
    for (const auto& input : inputs) {
        std::string encoded = encodeBase64(input);
        std::string decoded;
        ASSERT_TRUE(base64DecodeText(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, input);
        std::string again;
        ASSERT_TRUE(decodeBase64(encoded, again));
        EXPECT_EQ(again, input);
    }
    EXPECT_EQ(encodeBase64("abc"), "YWJj");
    EXPECT_EQ(encodeBase64("a"), "YQ==");
}

TEST(DevServerBase64, DecodingRefusesWhatIsNotBase64) {
    const char* bad[] = {"YQ=", "Y", "YW J", "%%%%", "YQ==YQ==", "YWJj="};
    for (const char* text : bad) {
        // Starts non-empty, so the check below proves that a refused text clears the output.
        std::string out = "x";
        EXPECT_FALSE(decodeBase64(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

TEST(DevServerFormBody, PairsSplitAtTheFirstEqualsAndAreNotDecoded) {
    // The empty piece between "&&" is dropped, while "flag" and the nameless "=x" both count,
    // which makes 5 pairs.
    FormBody form = FormBody::parse("ldata=eyJh==&ver=0.0.0&&flag&q=a+b%20c&=x");
    ASSERT_EQ(form.pairs().size(), 5u);
    EXPECT_EQ(form.value("ldata"), "eyJh==");
    EXPECT_EQ(form.value("ver"), "0.0.0");
    EXPECT_TRUE(form.has("flag"));
    EXPECT_EQ(form.value("flag"), "");
    EXPECT_EQ(form.value("q"), "a+b%20c");
    EXPECT_EQ(form.value(""), "x");
    EXPECT_EQ(form.value("missing"), "");
    EXPECT_TRUE(FormBody::parse("").pairs().empty());
}

TEST(DevServerPageTemplate, SectionsFollowFlagsAndVariablesAreEscaped) {
    PageTemplate::Flags flags{{"on", true}, {"off", false}};
    PageTemplate::Vars vars{{"name", "A&B <x>"}};
    struct Case {
        const char* text;
        const char* expected;
    };
    // In the fifth case "on" nests in itself, so the first {{/on}} closes only the inner section:
    // 1, nothing for "off", 3 and 4 give "134".
    const Case cases[] = {
        {"a{{#on}}b{{/on}}c", "abc"},
        {"a{{#off}}b{{/off}}c", "ac"},
        {"a{{^off}}b{{/off}}c", "abc"},
        {"a{{^missing}}b{{/missing}}c", "abc"},
        {"{{#on}}1{{#off}}2{{/off}}3{{#on}}4{{/on}}{{/on}}", "134"},
        {"hi {{name}}", "hi A&amp;B &lt;x&gt;"},
        {"{{unknown}}.", "."},
        {"{{#on}}never closed", "{{#on}}never closed"},
        {"stray {{/on}} close", "stray {{/on}} close"},
        {"open {{ brace", "open {{ brace"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageTemplate::render(c.text, flags, vars), c.expected) << c.text;
}

TEST(DevServerPathRules, PathsAreNormalisedAndOnlySafeSegmentsNameFiles) {
    EXPECT_EQ(normalisePath("//mypage//index/"), "mypage/index");
    EXPECT_EQ(normalisePath("/"), "");
    EXPECT_TRUE(isSafeSegment("input_code"));
    EXPECT_TRUE(isSafeSegment("01.20.03"));
    for (const char* bad : {"", ".", "..", "a b", "a\\b", "%2e", "a?b"}) EXPECT_FALSE(isSafeSegment(bad)) << bad;
    // A plain "+" stays a plus, and the broken escapes "%zz" and "%4" pass through unchanged.
    EXPECT_EQ(decodePercentEscapes("a%2Bb+c%2fd%zz%4"), "a+b+c/d%zz%4");
    EXPECT_TRUE(pathHasPrefix("result/quest/1", "result"));
    EXPECT_TRUE(pathHasPrefix("result", "result"));
    // A prefix has to end at a segment border, so sharing the letters "result" is not enough.
    EXPECT_FALSE(pathHasPrefix("results/1", "result"));
}
