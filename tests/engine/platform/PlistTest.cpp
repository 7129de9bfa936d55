
/*
 * Checks property lists from both ends: what is written, what comes back, and what happens when
 * either fails. Most tests build a dictionary, pass it through bytes or a file, and compare the
 * values read back as text, because the reader returns scalars as strings whatever element held
 * them. Input that is broken or has the wrong root must give null, and a failed write must leave
 * the earlier file readable. The remaining tests read from several threads and write numbers under
 * a locale with a decimal comma.
 */
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>

#include "GermanLocale.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "FileSizeLimit.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Threads.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

const char* kBattleJson =
    "{\"stage_data_dic\":{\"key\":\"a&b<c>\",\"waves\":[{\"hp\":1.5e3,\"name\":\"\\u30b9\\\\x\"}]},"
    "\"text\":\"line1\\r\\nline2\",\"empty\":\"\",\"list\":[1,2,3]}";

// A null pointer or another kind of object gives a marker and no crash, so a missing key shows up
// as an ordinary failed comparison.
std::string text(RefObject* o) {
    auto* s = dynamic_cast<StringValue*>(o);
    return s ? s->value() : std::string("<not a string>");
}

// Flips every bit, so '<' (0x3C) becomes 0xC3 and nothing of the XML is left to recognise. The
// inner cast keeps the complement within one byte's range before it is stored.
std::string inverted(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

}  // namespace

class PlistTest : public EngineTest {
protected:
    std::string path(const char* name) { return env.writableRoot() + name; }
    // Lives as long as the test's fixture, so the objects the tests create and read back are not
    // released by hand.
    PoolScope pool;
};

// The key doubles as the label printed when its value differs.
struct StringCase {
    const char* key;
    std::string value;
};

TEST_F(PlistTest, StringsAndKeysRoundTripExactlyInOrder) {
    // An XML parser turns a raw CR or CR LF into LF, so the carriage returns survive only if they
    // are written as character references. The text "&amp;" must have its ampersand escaped again,
    // or it would come back as "&". The bell literal is split because the 'e' of "end" would
    // otherwise be read as part of the hex escape.
    const StringCase cases[] = {
        {"plain", "hello"},
        {"markup", "a & b < c > d &amp; &#13;"},
        {"crlf", "line1\r\nline2"},
        {"cr only", "\r"},
        {"blank", "   \t "},
        {"newlines", "\n\nx\n"},
        {"empty", ""},
        {"utf8", "\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9 \xf0\x9f\x8e\xae"},
        {"quotes", "\"'"},
        {"control", "bell\x07" "end"},
        {"k&<>\xc3\xa9", "key needs escaping"},
        {"battle_data_json", kBattleJson},
        {"zz first of the tail", "order is insertion, not sorted"},
        {"a last", "!"},
    };
    RefDict* dict = RefDict::create();
    for (const auto& c : cases) dict->set(c.key, StringValue::create(c.value));
    ASSERT_TRUE(Plist::dictToFile(dict, path("strings.plist")));

    RefDict* back = Plist::dictFromFile(path("strings.plist"));
    ASSERT_NE(back, nullptr);
    // Fatal on a mismatch, since the loop below indexes the cases by position and must not run
    // past them.
    ASSERT_EQ(back->count(), std::size(cases));
    size_t i = 0;
    for (const auto& entry : *back) {
        // Comparing by position, not by lookup, is what proves that insertion order was kept.
        EXPECT_EQ(entry.first, cases[i].key);
        EXPECT_EQ(text(entry.second), cases[i].value) << cases[i].key;
        ++i;
    }
}

// Types exist only in the written form: the elements are typed, but reading gives every scalar
// back as a string.
TEST_F(PlistTest, TypedValuesAreWrittenTypedAndReadAsText) {
    RefDict* inner = RefDict::create();
    inner->set("deep", IntValue::create(7));
    RefArray* list = RefArray::create();
    list->append(StringValue::create("s"));
    list->append(inner);
    // An empty array and an empty dictionary must keep their kinds, so both are checked again
    // after reading.
    list->append(RefArray::create());
    list->append(RefDict::create());
    RefDict* dict = RefDict::create();
    dict->set("int", IntValue::create(-42));
    // This is 2^53 + 1, which a double cannot hold, so it comes back intact only if integers are
    // never passed through one.
    dict->set("big", IntValue::create(9007199254740993LL));
    // Widened to double, 0.1f would print as 0.10000000149 or so; the text must be the short form
    // that fits a float.
    dict->set("float", FloatValue::create(0.1f));
    dict->set("double", DoubleValue::create(0.1));
    dict->set("yes", BoolValue::create(true));
    dict->set("no", BoolValue::create(false));
    dict->set("list", list);

    std::string bytes;
    ASSERT_TRUE(Plist::dictToBytes(dict, bytes));
    // Searching backwards from position 0 can match only at the start, which makes this a "begins
    // with" test.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC", 0), 0u);
    for (const char* element : {"<integer>-42</integer>", "<real>0.1</real>", "<true/>", "<false/>", "<dict/>",
                                "<array/>", "<plist version=\"1.0\">"})
        EXPECT_NE(bytes.find(element), std::string::npos) << element;

    RefDict* back = Plist::dictFromBytes(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->keys(), (std::vector<std::string>{"int", "big", "float", "double", "yes", "no", "list"}));
    EXPECT_EQ(text(back->get("int")), "-42");
    EXPECT_EQ(text(back->get("big")), "9007199254740993");
    EXPECT_EQ(text(back->get("float")), "0.1");
    EXPECT_EQ(text(back->get("double")), "0.1");
    EXPECT_EQ(text(back->get("yes")), "true");
    EXPECT_EQ(text(back->get("no")), "false");
    auto* backList = back->getAs<RefArray>("list");
    ASSERT_NE(backList, nullptr);
    ASSERT_EQ(backList->count(), 4u);
    EXPECT_EQ(text(backList->at(0)), "s");
    ASSERT_NE(backList->atAs<RefDict>(1), nullptr);
    EXPECT_EQ(text(backList->atAs<RefDict>(1)->get("deep")), "7");
    EXPECT_EQ(backList->atAs<RefArray>(2)->count(), 0u);
    EXPECT_EQ(backList->atAs<RefDict>(3)->count(), 0u);
}

// Reads a document the writer would not produce, with CR LF line ends, a comment, CDATA, numeric
// entities and a repeated key.
TEST_F(PlistTest, ForeignDocumentsDecodeEntitiesAndKeepElementText) {
    const char* doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\r\n"
        "<plist version=\"1.0\">\r\n<!-- a comment -->\r\n<dict>\r\n"
        "  <key>ents</key><string>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</string>\r\n"
        "  <key>cdata</key><string><![CDATA[<raw & text>]]></string>\r\n"
        "  <key>real</key><real>1.50</real>\r\n"
        "  <key>int</key><integer> 12 </integer>\r\n"
        "  <key>date</key><date>2024-01-02T03:04:05Z</date>\r\n"
        "  <key>data</key><data>AAEC</data>\r\n"
        "  <key>t</key><true/><key>f</key><false></false>\r\n"
        "  <key>dup</key><string>1</string><key>dup</key><string>2</string>\r\n"
        "</dict>\r\n</plist>\r\n";
    env.writeAsset("localize/strings.plist", doc);
    RefDict* d = Plist::dictFromFile("localize/strings.plist");  // resolved through the asset root
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(text(d->get("ents")), "<&>\"'AB");
    EXPECT_EQ(text(d->get("cdata")), "<raw & text>");
    EXPECT_EQ(text(d->get("real")), "1.50");
    // The blanks around the number are kept, so a caller that parses it has to cope with them.
    EXPECT_EQ(text(d->get("int")), " 12 ");
    EXPECT_EQ(text(d->get("date")), "2024-01-02T03:04:05Z");
    EXPECT_EQ(text(d->get("data")), "AAEC");
    EXPECT_EQ(text(d->get("t")), "true");
    // An open and close pair counts the same as the self-closing form used for the key before it.
    EXPECT_EQ(text(d->get("f")), "false");
    // On a repeated key the later value wins.
    EXPECT_EQ(text(d->get("dup")), "2");
    EXPECT_EQ(d->keys().front(), "ents");

    // Neither the XML declaration nor the document type is required.
    env.writeAsset("list.plist", "<plist><array><string>a</string><integer>2</integer></array></plist>");
    RefArray* a = Plist::arrayFromFile("list.plist");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count(), 2u);
    EXPECT_EQ(text(a->at(1)), "2");
}

// Each case goes through both readers and also through a file, so none of these routes may return
// a partly built result.
TEST_F(PlistTest, AnyBrokenInputReadsAsNull) {
    RefDict* sample = RefDict::create();
    sample->set("k", StringValue::create("v"));
    std::string valid;
    ASSERT_TRUE(Plist::dictToBytes(sample, valid));
    // Well formed, with 2000 arrays inside each other, so only the nesting limit can refuse it.
    // Its root is an array, which makes the array reader the one that really tests that limit.
    std::string deep = "<plist>";
    for (int i = 0; i < 2000; ++i) deep += "<array>";
    for (int i = 0; i < 2000; ++i) deep += "</array>";
    deep += "</plist>";

    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"garbage", "hello, this is not xml"},
        {"inverted save", inverted(valid)},
        {"binary plist", std::string("bplist00\xd1\x01\x02Qk", 13)},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"no plist root", "<dict><key>k</key><string>v</string></dict>"},
        {"two roots", "<plist><dict/></plist><plist><dict/></plist>"},
        {"two values", "<plist><dict/><dict/></plist>"},
        {"key without value", "<plist><dict><key>k</key></dict></plist>"},
        {"value without key", "<plist><dict><string>v</string><string>w</string></dict></plist>"},
        {"unknown element", "<plist><dict><key>k</key><thing/></dict></plist>"},
        {"text between entries", "<plist><dict>stray<key>k</key><string>v</string></dict></plist>"},
        {"element inside string", "<plist><dict><key>k</key><string>a<b/></string></dict></plist>"},
        {"nested past the limit", deep},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Plist::dictFromBytes(c.second), nullptr) << c.first;
        EXPECT_EQ(Plist::arrayFromBytes(c.second), nullptr) << c.first;
        env.writeWritable("bad.plist", c.second);
        EXPECT_EQ(Plist::dictFromFile(path("bad.plist")), nullptr) << c.first;
    }
    EXPECT_EQ(Plist::dictFromFile(path("missing.plist")), nullptr);
    // The sample is sound but holds a dictionary, so here only the kind of the root can be the
    // reason for null.
    EXPECT_EQ(Plist::arrayFromBytes(valid), nullptr) << "wrong root kind";
    EXPECT_EQ(Plist::dictFromBytes("<plist><array/></plist>"), nullptr) << "wrong root kind";
    // The counterpart of the cases built from this sample: untouched it reads well, so it was the
    // damage that made them fail.
    EXPECT_NE(Plist::dictFromBytes(valid), nullptr);
}

// The first save is the file at stake. Two later writes to the same path fail, one over a value
// and one over size, and the old text must still be there at the end.
TEST_F(PlistTest, WriteFailuresAnswerFalseAndKeepTheOldFile) {
    RefDict* dict = RefDict::create();
    dict->set("k", StringValue::create("old"));
    ASSERT_TRUE(Plist::dictToFile(dict, path("save.plist")));

    EXPECT_FALSE(Plist::dictToFile(dict, path("no/dir/save.plist")));
    EXPECT_FALSE(Plist::dictToFile(nullptr, path("null.plist")));

    RefDict* odd = RefDict::create();
    odd->set("k", StringValue::create("new"));
    // A bare object is not one of the kinds with a plist element, so the whole save is refused,
    // not just this entry.
    odd->set("node", autoreleased(new RefObject()));
    EXPECT_FALSE(Plist::dictToFile(odd, path("save.plist"))) << "a value kind plists cannot hold";

    RefDict* big = RefDict::create();
    // 8192 bytes against a limit of 512: the write gets under way and then cannot finish.
    big->set("k", StringValue::create(std::string(8192, 'n')));
    bool ok;
    {
        // Confined to this block, so the limit covers the one save and not the reading that
        // follows.
        FileSizeLimit limit(512);
        // Without a limit in force the save would succeed and the test would say nothing about
        // short writes.
        ASSERT_TRUE(limit.active());
        ok = Plist::dictToFile(big, path("save.plist"));
    }
    EXPECT_FALSE(ok) << "short write";

    RefDict* back = Plist::dictFromFile(path("save.plist"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(text(back->get("k")), "old");
}

TEST_F(PlistTest, WorkersReadPlistsInTheirOwnPools) {
    RefDict* dict = RefDict::create();
    for (int i = 0; i < 50; ++i) dict->set("k" + std::to_string(i), IntValue::create(i));
    ASSERT_TRUE(Plist::dictToFile(dict, path("shared.plist")));
    std::string file = path("shared.plist");
    std::atomic<int> good{0};
    for (int w = 0; w < 8; ++w)
        Threads::startDetached([file, &good] {
            for (int n = 0; n < 20; ++n) {
                RefDict* d = Plist::dictFromFile(file);
                // Counts only a complete read: all 50 entries, with the last one holding its own
                // number.
                if (d && d->count() == 50 && text(d->get("k49")) == "49") ++good;
            }
        });
    ASSERT_TRUE(Threads::waitForWorkers(10.0));
    EXPECT_EQ(good.load(), 8 * 20);
    // The worker body opens no pool itself, so a quiet log shows that the objects it read had one
    // to go to.
    EXPECT_FALSE(Log::contains("autorelease")) << "workers must not leak outside their pools";
}

// German formatting writes 0,5 where a plist needs 0.5, so number output must not follow the
// process locale.
TEST_F(PlistTest, RealsUseTheDecimalPointUnderAGermanLocale) {
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no de_DE locale on this machine";
    RefDict* dict = RefDict::create();
    dict->set("f", FloatValue::create(0.5f));
    // Both values are exact in binary, so their text has no rounding to allow for, and the
    // thousands would show up any grouping mark.
    dict->set("d", DoubleValue::create(-1234.25));
    std::string bytes;
    ASSERT_TRUE(Plist::dictToBytes(dict, bytes));
    EXPECT_NE(bytes.find("<real>0.5</real>"), std::string::npos);
    EXPECT_NE(bytes.find("<real>-1234.25</real>"), std::string::npos);
}
