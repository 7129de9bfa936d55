/*
 * Tests the lookup of screen texts in a string table that is loaded on first use from the packaged
 * plist. A failed load is tried again at the next lookup, whereas a loaded table stays until the
 * end of the test. Escaped line breaks are turned into real ones.
 */
#include <gtest/gtest.h>

#include "app/data/StringTranslator.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class StringTranslatorTest : public EngineTest {
protected:
    // Adds a nested dictionary to every table, an entry that is not a text and has to be skipped.
    // ASSERT_TRUE needs a function that returns void.
    void writeTable(const std::string& root, std::initializer_list<std::pair<const char*, const char*>> texts) {
        RefDict* dict = RefDict::create();
        for (const auto& t : texts) dict->set(t.first, StringValue::create(t.second));
        dict->set("Nested", RefDict::create());
        ASSERT_TRUE(Plist::dictToFile(dict, root + "localize/strings_jp.plist"));
    }
    void writePackagedTable(std::initializer_list<std::pair<const char*, const char*>> texts) {
        // Written first so that the localize folder exists when the plist is stored in it.
        env.writeAsset("localize/.keep", "");
        writeTable(env.assetRoot(), texts);
    }
};

TEST_F(StringTranslatorTest, EscapedLineBreaksBecomeOneNewlineEach) {
    // In these literals "\\r\\n" is four characters, not a line break. The pair becomes one
    // newline, a lone "\\n" or "\\r" also one, so "\\r\\n\\n" gives two.
    writePackagedTable({{"VQAlertLayer_001", "OK"},
                        {"AttentionScene_001", "one\\r\\ntwo"},
                        {"AttentionScene_002", "a\\nb\\rc"},
                        {"AttentionScene_003", "\\r\\n\\n"}});
    StringTranslator* t = StringTranslator::sharedInstance();
    EXPECT_EQ(t->getString("VQAlertLayer_001"), "OK");
    EXPECT_EQ(t->getString("AttentionScene_001"), "one\ntwo");
    EXPECT_EQ(t->getString("AttentionScene_002"), "a\nb\nc");
    EXPECT_EQ(t->getString("AttentionScene_003"), "\n\n");
    EXPECT_EQ(t->getString("Nested"), "");  // not a text: skipped
}

TEST_F(StringTranslatorTest, MissingKeyGivesEmptyTextWithoutError) {
    writePackagedTable({{"VQAlertLayer_002", "Cancel"}});
    StringTranslator* t = StringTranslator::sharedInstance();
    EXPECT_EQ(t->getString("NoSuchKey_001"), "");
    // The two entries are VQAlertLayer_002 and the unknown key; the nested dictionary is not
    // counted.
    EXPECT_EQ(t->count(), 2u);  // kept with an empty text
    EXPECT_EQ(Log::count(), 0u);
}

TEST_F(StringTranslatorTest, MissingFileIsTriedAgainUntilItLoads) {
    StringTranslator* t = StringTranslator::sharedInstance();
    EXPECT_EQ(t->getString("VQAlertLayer_001"), "");
    // With no table loaded the key is not stored, so its empty text cannot hide the real one
    // later.
    EXPECT_EQ(t->count(), 0u);
    writePackagedTable({{"VQAlertLayer_001", "OK"}});
    EXPECT_EQ(t->getString("VQAlertLayer_001"), "OK");
}

TEST_F(StringTranslatorTest, TableIsKeptAfterTheFirstLoad) {
    writePackagedTable({{"TitleLayer_001", "Start"}});
    StringTranslator* t = StringTranslator::sharedInstance();
    EXPECT_EQ(t->getString("TitleLayer_001"), "Start");
    writePackagedTable({{"TitleLayer_001", "Changed"}});
    // Even an explicit load leaves the first table in place.
    t->loadLocalizeFile(StringTranslator::localizeFileName());
    EXPECT_EQ(t->getString("TitleLayer_001"), "Start");
}

}  // namespace
