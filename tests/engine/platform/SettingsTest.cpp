/*
 * Drives the process-wide settings store through its typed setters and getters and checks both
 * what callers read back and what ends up on disk. A test usually writes, may call flush(), then
 * calls reloadForTests() to stand in for a new run: values that were only in memory are gone and
 * later reads come from the file. Other tests look at the journal, the log, the file's contents
 * and its mode. The file and journal counts below hold only when a test starts with an empty
 * writable folder and an empty journal.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

#include "GermanLocale.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

class SettingsTest : public EngineTest {
protected:
    // A reference to the one shared store, not a copy, so every test in this class works on the
    // same object and must not assume a newly constructed one.
    Settings& settings = Settings::shared();
};

TEST_F(SettingsTest, EveryTypeSurvivesAFlushAndANewRun) {
    // Holds what a text format is most likely to damage: markup characters, a carriage return and
    // a two-byte UTF-8 letter. An XML parser turns a raw \r\n into \n, so the string only comes
    // back equal if the carriage return is escaped on writing.
    const std::string awkward = "tok&<en>\r\n \xc3\xa9";
    settings.setBool("tutoBattleFLg", true);
    settings.setInt("dataDlFinishCount", -7);
    // The magnitude of the smallest int does not fit in an int, so a reader that parses the digits
    // first and negates afterwards would overflow here.
    settings.setInt("min", std::numeric_limits<int>::min());
    // Neither 0.1f nor 0.1 is exact in binary, and the checks below use exact equality. The stored
    // text therefore needs enough digits to give back the same bits, up to 9 for a float and 17
    // for a double.
    settings.setFloat("bgmVolume", 0.1f);
    settings.setDouble("precise", 0.1);
    settings.setString("preRequestData", awkward);
    settings.setString("empty", "");
    ASSERT_TRUE(settings.flush());
    settings.reloadForTests();

    EXPECT_TRUE(settings.getBool("tutoBattleFLg"));
    EXPECT_EQ(settings.getInt("dataDlFinishCount"), -7);
    EXPECT_EQ(settings.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(settings.getFloat("bgmVolume"), 0.1f);
    EXPECT_EQ(settings.getDouble("precise"), 0.1);
    EXPECT_EQ(settings.getString("preRequestData"), awkward);
    // An empty string counts as a stored value: has() is true and the default is not used. The
    // last check is the opposite case, a key never written, which does give the default.
    EXPECT_TRUE(settings.has("empty"));
    EXPECT_EQ(settings.getString("empty", "default"), "");
    EXPECT_EQ(settings.getString("dataVersion", "0.0.0"), "0.0.0");
}

TEST_F(SettingsTest, AMissedFlushIsLostInTheNextRun) {
    settings.setBool("eeafNewFlg", true);
    EXPECT_TRUE(settings.getBool("eeafNewFlg")) << "visible in this process at once";
    EXPECT_TRUE(settings.hasUnflushedChanges());
    settings.reloadForTests();
    EXPECT_FALSE(settings.getBool("eeafNewFlg"));

    settings.setBool("eeafNewFlg", true);
    settings.flush();
    EXPECT_FALSE(settings.hasUnflushedChanges());
    // Leaves two kinds of pending change, an added key and a removed one. The reload must drop
    // both and bring back exactly the state of the last flush.
    settings.setInt("unflushed", 3);
    settings.remove("eeafNewFlg");
    settings.reloadForTests();
    EXPECT_TRUE(settings.getBool("eeafNewFlg")) << "the removal was not flushed either";
    EXPECT_FALSE(settings.has("unflushed"));
}

// One row of the table below: text is stored under storedAs, then read back with the getter named
// by readAs.
struct CrossTypeCase {
    SettingType storedAs;
    const char* text;
    const char* readAs;  // "bool", "int", "float", "double", "string"
    double expected;     // for string reads: ignored, see expectedText
    // Must be set in each row that reads as "string", because the check compares a std::string
    // with this pointer and may not be given null.
    const char* expectedText = nullptr;
};

TEST_F(SettingsTest, ReadingUnderAnotherTypeParsesTheStoredText) {
    const double kDefault = -99;  // every getter below is given this default
    // An expected value of kDefault means the stored text must be refused as a whole: "12abc"
    // gives the default, not 12, while the blanks around " 12 " are accepted. Conversion to int
    // drops the fraction towards zero, so -2.75 gives -2 and not -3, and 1e20 stops at the largest
    // int, 2147483647.
    const CrossTypeCase cases[] = {
        {SettingType::Int, "50", "float", 50},
        {SettingType::Int, "50", "double", 50},
        {SettingType::Int, "0", "bool", 0},
        {SettingType::Int, "2", "bool", 1},
        {SettingType::Float, "0.5", "int", 0},
        {SettingType::Float, "-2.75", "int", -2},
        {SettingType::Float, "1e20", "int", 2147483647},
        {SettingType::Bool, "true", "int", 1},
        {SettingType::Bool, "false", "float", 0},
        {SettingType::String, "3.5", "double", 3.5},
        {SettingType::String, " 12 ", "int", 12},
        {SettingType::String, "12abc", "int", kDefault},
        {SettingType::String, "", "int", kDefault},
        {SettingType::String, "yes", "bool", kDefault},
        {SettingType::String, "1,5", "float", kDefault},
        {SettingType::Float, "0.5", "string", 0, "0.5"},
        {SettingType::Bool, "true", "string", 0, "true"},
    };
    for (const auto& c : cases) {
        // All rows share the key "k" and a preset reaches the disk, so this reload does not remove
        // the previous row's value. It is the preset below that replaces both the value and its
        // type.
        settings.reloadForTests();
        switch (c.storedAs) {
            // The presets take typed values, so the row's text is converted first. What the getter
            // later parses is the text the store made from that value, not c.text itself.
            case SettingType::Int: settings.presetInt("k", std::atoi(c.text)); break;
            case SettingType::Float: settings.presetFloat("k", std::strtof(c.text, nullptr)); break;
            case SettingType::Bool: settings.presetBool("k", std::string(c.text) == "true"); break;
            default: settings.presetString("k", c.text); break;
        }
        std::string label = std::string(settingTypeName(c.storedAs)) + " '" + c.text + "' as " + c.readAs;
        std::string readAs = c.readAs;
        if (readAs == "string") {
            EXPECT_EQ(settings.getString("k", "dflt"), c.expectedText) << label;
        } else if (readAs == "bool") {
            // A bool read has no room for -99: compare against both defaults.
            bool asTrue = settings.getBool("k", true);
            bool asFalse = settings.getBool("k", false);
            if (c.expected == kDefault) {
                // If the text is no bool, each read returns its own default, so the two answers
                // differ. If it is one, both reads agree whatever default they were given, which
                // the other branch checks.
                EXPECT_TRUE(asTrue && !asFalse) << label;
            } else {
                EXPECT_EQ(asTrue, c.expected != 0) << label;
                EXPECT_EQ(asFalse, c.expected != 0) << label;
            }
        } else if (readAs == "int") {
            EXPECT_EQ(settings.getInt("k", static_cast<int>(kDefault)), static_cast<int>(c.expected)) << label;
        } else if (readAs == "float") {
            EXPECT_EQ(settings.getFloat("k", static_cast<float>(kDefault)), static_cast<float>(c.expected)) << label;
        } else {
            EXPECT_EQ(settings.getDouble("k", kDefault), c.expected) << label;
        }
    }
}

TEST_F(SettingsTest, PresetKeysAreThereBeforeTheCodeRuns) {
    settings.presetString("CALLBACK_URL", "native://battle/start");
    settings.presetBool("def_high_speed", true);
    EXPECT_EQ(settings.getString("CALLBACK_URL"), "native://battle/start");
    EXPECT_TRUE(settings.getBool("def_high_speed"));

    // Stays in memory only. If the preset that follows flushed the whole store instead of its own
    // key, this value would survive the reload and the has() check would fail.
    settings.setInt("unflushed", 1);
    settings.presetInt("later", 2);  // writes only its own key to disk
    settings.reloadForTests();
    EXPECT_EQ(settings.getString("CALLBACK_URL"), "native://battle/start");
    EXPECT_EQ(settings.getInt("later"), 2);
    EXPECT_FALSE(settings.has("unflushed"));
    for (const auto& e : Journal::shared().find("settings", "set"))
        EXPECT_EQ(e.field("key"), "unflushed") << "presets are not the game's writes";
}

TEST_F(SettingsTest, JournalRecordsAccessesButNeverStringValues) {
    settings.setString("preRequestData", "SECRET-TOKEN");
    settings.setFloat("seVolume", 0.5f);
    settings.getString("preRequestData");
    // This key was never set, so the default 0 is returned. The entry shows it with stored "0",
    // which tells it apart from a stored zero.
    settings.getInt("battleContinueCount", 0);
    settings.flush();

    auto entries = Journal::shared().ofCategory("settings");
    // Two sets, two gets and one flush, in call order; the indexes below depend on that order.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].op, "set");
    EXPECT_EQ(entries[0].field("key"), "preRequestData");
    // A string is journaled by its length alone: "SECRET-TOKEN" has 12 characters. Numbers such as
    // 0.5 are written out.
    EXPECT_EQ(entries[0].field("value"), "<12 chars>");
    EXPECT_EQ(entries[1].field("value"), "0.5");
    EXPECT_EQ(entries[2].op, "get");
    EXPECT_EQ(entries[3].field("stored"), "0");
    EXPECT_EQ(entries[3].field("value"), "0");
    EXPECT_EQ(entries[4].op, "flush");
    EXPECT_EQ(entries[4].field("ok"), "1");
    // Searches the whole dump rather than one field, so the string would be found wherever an
    // entry carried it, including the entry of the get.
    EXPECT_EQ(Journal::shared().dump().find("SECRET"), std::string::npos);

    // The same five accesses as typed records. Here stored is a bool, and the result of a flush is
    // carried in value, "1" for success.
    auto typed = Settings::accesses();
    ASSERT_EQ(typed.size(), 5u);
    EXPECT_EQ(typed[1].op, "set");
    EXPECT_EQ(typed[1].key, "seVolume");
    EXPECT_EQ(typed[1].type, "float");
    EXPECT_EQ(typed[1].value, "0.5");
    EXPECT_TRUE(typed[2].stored);
    EXPECT_FALSE(typed[3].stored);
    EXPECT_EQ(typed[4].op, "flush");
    EXPECT_EQ(typed[4].value, "1");
}

TEST_F(SettingsTest, FlushReplacesTheFileAtomically) {
    settings.setInt("a", 1);
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(settings.filePath(), env.writableRoot() + Settings::fileName());
    // Opened before the dictionary is read, and the raw pointers onDisk and record are used only
    // while this pool is in scope.
    PoolScope pool;
    RefDict* onDisk = Plist::dictFromFile(settings.filePath());
    ASSERT_NE(onDisk, nullptr);
    // On disk each key maps to a small dictionary with the type name and the value, both as text.
    // The int 1 is kept as type "int" and value "1", which is what lets a getter of another type
    // parse it later.
    auto* record = onDisk->getAs<RefDict>("a");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getAs<StringValue>("type")->value(), "int");
    EXPECT_EQ(record->getAs<StringValue>("value")->value(), "1");
    // Counts everything in the folder. The settings file is the single entry expected, so a
    // leftover work file from the flush would make this 2.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(env.writableRoot())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file left behind";
}

TEST_F(SettingsTest, TheStoreFollowsItsWritablePathAndLeavesARemovedFolderAlone) {
    settings.setInt("a", 1);
    ASSERT_TRUE(settings.flush());
    // A throwaway data folder, as a simulator uses, then back and the folder removed.
    const std::string throwaway = env.writableRoot() + "throwaway/";
    std::filesystem::create_directories(throwaway);
    Files::shared().setWritablePath(throwaway);
    // No reload is called here: changing the writable path is enough to switch stores. The new
    // folder has no file yet, so "a" gives 0 although the first folder's store holds 1.
    EXPECT_EQ(settings.getInt("a"), 0) << "the store of that folder";
    settings.setInt("b", 2);
    ASSERT_TRUE(settings.flush());
    EXPECT_TRUE(std::filesystem::exists(throwaway + Settings::fileName()));

    // The path is set back before the folder is deleted, and the store is not touched in between.
    // Its next access therefore happens with the old folder already gone, and a store that wrote
    // to its former path while switching would create it again.
    Files::shared().setWritablePath(env.writableRoot());
    std::filesystem::remove_all(throwaway);
    EXPECT_EQ(settings.getInt("a"), 1);
    EXPECT_EQ(settings.getInt("b"), 0);
    settings.setInt("c", 3);
    ASSERT_TRUE(settings.flush());
    EXPECT_FALSE(std::filesystem::exists(throwaway)) << "a removed folder is not made again";
}

TEST_F(SettingsTest, AFailedFlushKeepsTheValuesAndSaysSo) {
    // A plain file takes the place of the folder, so no path below "blocker/" can be opened or
    // created. This fails for any user, while a folder with its write permission removed would
    // still accept writes from root.
    env.writeWritable("blocker", "a file where a folder should be");
    Files::shared().setWritablePath(env.writableRoot() + "blocker/");
    settings.reloadForTests();
    settings.setInt("a", 5);
    EXPECT_FALSE(settings.flush());
    // The failed flush must not discard the value in memory, so the game goes on with it and a
    // later flush can still save it.
    EXPECT_EQ(settings.getInt("a"), 5);
    EXPECT_EQ(Journal::shared().find("settings", "flush").at(0).field("ok"), "0");
}

TEST_F(SettingsTest, AnUnreadableFileStartsEmptyAndIsReplacedByTheNextFlush) {
    env.writeWritable(Settings::fileName(), "not a plist");
    // The bad file is in place before this first read, which falls back to the given default of 9
    // and leaves a line in the log instead of failing.
    EXPECT_EQ(settings.getInt("a", 9), 9);
    EXPECT_TRUE(Log::contains("unreadable settings file"));
    settings.setInt("a", 1);
    ASSERT_TRUE(settings.flush());
    settings.reloadForTests();
    EXPECT_EQ(settings.getInt("a", 9), 1);
}

TEST_F(SettingsTest, NumbersAreStoredInTheCLocaleWhateverTheProcessLocale) {
    // A German locale writes a decimal comma, so locale-dependent formatting would store 0.5 as
    // "0,5". The object stays in scope to the end of the test, which puts the writing, the reload
    // and the parsing under that locale.
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no de_DE locale on this machine";
    settings.setFloat("bgmVolume", 0.5f);
    settings.setDouble("d", 2.25);
    ASSERT_TRUE(settings.flush());
    settings.reloadForTests();
    std::string text;
    // Has no initial value; stored() fills it, and the assertion makes sure that call succeeded
    // before the type is read.
    SettingType type;
    ASSERT_TRUE(settings.stored("bgmVolume", text, type));
    EXPECT_EQ(text, "0.5");
    EXPECT_EQ(type, SettingType::Float);
    EXPECT_EQ(settings.getFloat("bgmVolume"), 0.5f);
    EXPECT_EQ(settings.getDouble("d"), 2.25);
    // Checks the parsing side alone, with text that was not formatted by the store. A parser
    // following the German locale would stop at the point and give 0 instead of 0.75.
    settings.presetString("typed", "0.75");
    EXPECT_EQ(settings.getFloat("typed"), 0.75f);
}

TEST_F(SettingsTest, StoreFileIsOwnerOnly) {
    settings.setString("preRequestData", "token");
    ASSERT_TRUE(settings.flush());
    struct stat st {};
    ASSERT_EQ(::stat(settings.filePath().c_str(), &st), 0);
    // The mask keeps only the permission bits and drops the file type. A file created with the
    // usual 0666 under a umask of 022 would show 0644, so 0600 has to be asked for explicitly.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
