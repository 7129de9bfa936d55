/*
 * Checks the request body that PostData builds from key and value pairs, and the plist file that
 * carries it over to a later load. Values go in as plain text or as base64, description() renders
 * them in order, and dump() gives a form with secrets masked. The file tests save through one
 * object and read back through a new one, so they see what reached the disk and not what is still
 * in memory. All of them use the one path from getWritePath().
 */
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

#include "app/GermanLocale.h"
#include "app/server/Base64.h"
#include "app/server/PostData.h"
#include "app/data/VQFileUtils.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Plist.h"
#include "support/EngineTest.h"

namespace {

class PostDataTest : public EngineTest {
protected:
    // The caller owns the object that create() or createWithLoadData() returns, so a unique_ptr
    // deletes it at the end of its scope or statement.
    static std::unique_ptr<PostData> fresh() { return std::unique_ptr<PostData>(PostData::create()); }
    static std::unique_ptr<PostData> loaded() { return std::unique_ptr<PostData>(PostData::createWithLoadData()); }
    static std::string fileText() { return engine::Files::shared().readBytes(PostData::getWritePath()); }
};

}  // namespace

TEST_F(PostDataTest, BodyRendersPairsInOrderWithoutEncoding) {
    auto body = fresh();
    EXPECT_EQ(body->description(), "");
    body->addValueWithKey(1, "result");
    EXPECT_EQ(body->description(), "result=1");
    // Separators inside a value are not escaped, so "&" and "=" appear in the body exactly as
    // given.
    body->addValueWithKey("a&b=c d%", "memo");
    body->addValueWithKey("2", "result");  // overwrite keeps the place
    EXPECT_EQ(body->description(), "result=2&memo=a&b=c d%");
}

TEST_F(PostDataTest, EncodedValuesAreBase64OfTheirText) {
    auto body = fresh();
    body->addEncodingValueWithKey(std::string("abc"), "s");
    body->addEncodingValueWithKey(12, "i");
    body->addEncodingValueWithKey(1.5f, "f");
    body->addEncodingValueWithKey(1.5f, "g", "%.1f");
    body->addEncodingValueWithKey(0.25, "d");
    body->addEncodingValueWithKey(std::string("\xff\xfe"), "p");  // "+", "/" and "=" go in as they are
    // Numbers become text first: 12 is "12", hence "MTI=". A float without a format gets six
    // decimals, "1.500000", while "%.1f" gives "1.5" and the shorter "MS41".
    EXPECT_EQ(body->description(), "s=YWJj&i=MTI=&f=MS41MDAwMDA=&g=MS41&d=MC4yNTAwMDA=&p=//4=");
}

TEST_F(PostDataTest, EncodedNumbersUseADecimalPointUnderAGermanLocale) {
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no German locale on this machine";
    auto body = fresh();
    body->addEncodingValueWithKey(1.5f, "f");
    body->addEncodingValueWithKey(1.5f, "g", "%.1f");
    body->addEncodingValueWithKey(0.25, "d");
    std::string f, g, d;
    // Decoded before comparing, so a failure shows the number's text. With the locale's decimal
    // comma it would read "1,500000".
    ASSERT_TRUE(base64DecodeText(body->getPostDatas()->getAs<engine::StringValue>("f")->value(), f));
    ASSERT_TRUE(base64DecodeText(body->getPostDatas()->getAs<engine::StringValue>("g")->value(), g));
    ASSERT_TRUE(base64DecodeText(body->getPostDatas()->getAs<engine::StringValue>("d")->value(), d));
    EXPECT_EQ(f, "1.500000");
    EXPECT_EQ(g, "1.5");
    EXPECT_EQ(d, "0.250000");
}

TEST_F(PostDataTest, DumpMasksSecretsButTheBodyCarriesThem) {
    auto body = fresh();
    // The pair named "key" is masked in the dump, while "turn" stays readable there.
    body->addValueWithKey("k-123", "key");
    body->addValueWithKey(3, "turn");
    EXPECT_EQ(body->description(), "key=k-123&turn=3");
    EXPECT_EQ(body->dump().find("k-123"), std::string::npos);
    EXPECT_NE(body->dump().find("turn=3"), std::string::npos);
}

TEST_F(PostDataTest, FileLiesInTheUserDirectoryAsAPlainOwnerOnlyPlist) {
    EXPECT_EQ(PostData::getWritePath(), VQFileUtils::writablePathForUser() + "post.plist");
    auto body = fresh();
    body->addValueWithKey(1, "result");
    ASSERT_TRUE(body->savePostDatas());
    EXPECT_NE(fileText().find("<key>result</key>"), std::string::npos);  // not byte-inverted
    struct stat st {};
    ASSERT_EQ(::stat(PostData::getWritePath().c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(loaded()->description(), "result=1");
}

TEST_F(PostDataTest, RoundTripKeepsOrderAndValues) {
    auto body = fresh();
    // The keys are added out of alphabetical order, so a file that sorted them would fail the
    // comparison.
    body->addValueWithKey("x", "zeta");
    body->addEncodingValueWithKey(std::string("hi"), "alpha");
    // "&" has a meaning of its own in XML, so the value must be escaped in the file and come back
    // unchanged.
    body->addValueWithKey("1&2", "mid");
    ASSERT_TRUE(body->savePostDatas());
    EXPECT_EQ(loaded()->description(), body->description());
}

TEST_F(PostDataTest, SavingAnEmptyBodyLeavesTheOlderFileOnlyFlushEmptiesIt) {
    auto older = fresh();
    older->addValueWithKey(1, "result");
    ASSERT_TRUE(older->savePostDatas());
    const std::string before = fileText();

    // Saving a body without pairs must not wipe a request kept earlier. The return value is left
    // open; the check is that the file text stays the same.
    fresh()->savePostDatas();
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(loaded()->description(), "result=1");

    ASSERT_TRUE(PostData::flushData());
    auto after = loaded();
    // After a flush the loaded body still has a dictionary with no entries, so callers need not
    // handle null here.
    ASSERT_NE(after->getPostDatas(), nullptr);
    EXPECT_EQ(after->getPostDatas()->count(), 0u);
    EXPECT_EQ(after->description(), "");
    // Flushing empties the file but does not delete it.
    EXPECT_TRUE(engine::Files::shared().exists(PostData::getWritePath()));
}

TEST_F(PostDataTest, MissingOrBrokenFileReadsAsAnEmptyBody) {
    // Nothing was saved yet in this test, so this is the case of the missing file.
    EXPECT_EQ(loaded()->description(), "");
    env.writeWritable("post.plist", "<plist><dict><key>a</key>");  // cut short
    EXPECT_EQ(loaded()->description(), "");
    EXPECT_EQ(loaded()->getPostDatas()->count(), 0u);
}
