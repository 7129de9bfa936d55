/*
 * Tests how game state is written to plist files and read back. A save turns a dictionary into
 * plist bytes, inverts them, writes them to a temporary name beside the target and puts that in
 * place of the old file, so a failed write leaves the previous save readable. Loading accepts both
 * the inverted form and a plain plist. The tests look at the raw bytes and at the folder's listing
 * as well as at the loaded values, so leftover or vanished files are noticed too.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/FileSizeLimit.h"
#include "app/GermanLocale.h"
#include "app/data/SaveDataManager.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/platform/Plist.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Returns the raw bytes, without undoing the inversion. A file that cannot be opened gives an
// empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted because a directory iterator promises no order. The list names everything in the folder,
// so comparing it also catches a forgotten temporary file.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps only the permission bits, without the file type. A failed stat gives 0, which cannot be
// mistaken for the expected 0600.
unsigned modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
}

// Builds a save with the shapes that need care: a text full of quotes and "<&>", which XML must
// escape, a number, and a dictionary that holds a boolean and a list. The marker tells one version
// of a save from another.
RefDict* stageSave(const std::string& marker) {
    RefDict* dict = RefDict::create();
    dict->set("stage_data_dic", StringValue::create(R"({"key":"s3cr3t","waves":[1,2,3],"note":"<&>"})"));
    dict->set("marker", StringValue::create(marker));
    dict->set("hp", IntValue::create(1200));
    RefDict* nested = RefDict::create();
    nested->set("flag", BoolValue::create(true));
    RefArray* list = RefArray::create();
    list->append(StringValue::create("a"));
    nested->set("list", list);
    dict->set("nested", nested);
    return dict;
}

class SaveDataManagerTest : public EngineTest {
protected:
    std::string savePath(const std::string& name) const { return env.writableRoot() + name; }
    SaveDataManager* saves = nullptr;
    void SetUp() override {
        // The base set-up runs first, so the manager is created inside a prepared environment.
        EngineTest::SetUp();
        saves = SaveDataManager::create();
    }
};

TEST_F(SaveDataManagerTest, SaveRestsInvertedOwnerOnlyAndReadsBack) {
    const std::string path = savePath("sv_battle_stage.plist");
    RefDict* saved = stageSave("one");
    ASSERT_TRUE(saves->saveAsPlist(saved, path));

    std::string plain;
    ASSERT_TRUE(Plist::dictToBytes(saved, plain));
    const std::string onDisk = readFile(path);
    // Equal sizes are required before the loop, which uses one index for both strings. Each byte
    // rests as 255 minus its value, so "<" (60) is stored as 195.
    ASSERT_EQ(onDisk.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(onDisk[i]), 255 - static_cast<unsigned char>(plain[i])) << i;
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(filesIn(env.writableRoot()), std::vector<std::string>{"sv_battle_stage.plist"});

    RefDict* loaded = saves->loadPlist(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->keys(), saved->keys());
    EXPECT_EQ(loaded->getAs<StringValue>("stage_data_dic")->value(),
              saved->getAs<StringValue>("stage_data_dic")->value());
    // Types are not kept: numbers and booleans come back as texts, here 1200 as "1200" and true as
    // "true". Code that reads a loaded save has to ask for a StringValue.
    EXPECT_EQ(loaded->getAs<StringValue>("hp")->value(), "1200");
    EXPECT_EQ(loaded->getAs<RefDict>("nested")->getAs<StringValue>("flag")->value(), "true");
}

// A plain plist is recognised and read as it is. Loading must not rewrite it in inverted form or
// leave a second file beside it.
TEST_F(SaveDataManagerTest, PlainPlistReadsAndStaysPlainWithNothingElseWritten) {
    const std::string path = savePath("post.plist");
    ASSERT_TRUE(Plist::dictToFile(stageSave("plain"), path));
    const std::string before = readFile(path);
    RefDict* loaded = saves->loadPlist(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getAs<StringValue>("marker")->value(), "plain");
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(filesIn(env.writableRoot()), std::vector<std::string>{"post.plist"});
}

// Two loads in a row, because the first one must not remove or rename the file when its path lacks
// the usual ending.
TEST_F(SaveDataManagerTest, ReadingAPathWithoutPlistInItKeepsTheFile) {
    const std::string path = savePath("quicksave");
    ASSERT_TRUE(saves->saveAsPlist(stageSave("kept"), path));
    ASSERT_NE(saves->loadPlist(path), nullptr);
    ASSERT_NE(saves->loadPlist(path), nullptr);
    EXPECT_EQ(filesIn(env.writableRoot()), std::vector<std::string>{"quicksave"});
}

TEST_F(SaveDataManagerTest, SaveSurvivesFailedWrite) {
    const std::string path = savePath("sv_battle_units.plist");
    ASSERT_TRUE(saves->saveAsPlist(stageSave("old"), path));
    RefDict* bigger = stageSave("new");
    // 64 KiB of padding alone is far more than the 4096 bytes allowed below, so the write is bound
    // to stop early.
    bigger->set("padding", StringValue::create(std::string(64 * 1024, 'x')));
    {
        FileSizeLimit limit(4096);  // the write stops part-way through
        EXPECT_FALSE(saves->saveAsPlist(bigger, path));
    }
    // The limit ended with its block. The old save is still complete, and the listing shows that
    // the broken temporary file was cleared away.
    RefDict* loaded = saves->loadPlist(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getAs<StringValue>("marker")->value(), "old");
    EXPECT_EQ(filesIn(env.writableRoot()), std::vector<std::string>{"sv_battle_units.plist"});

    // A temporary name that cannot be created fails the same way.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(saves->saveAsPlist(bigger, path));
    EXPECT_EQ(saves->loadPlist(path)->getAs<StringValue>("marker")->value(), "old");
}

// Saves and deletions must take effect in the order of the calls, with none put off. A late
// deletion would remove the second save, and a late write would bring back the first one after its
// removal.
TEST_F(SaveDataManagerTest, SaveDeleteAndSaveInOneFrameLeaveTheLastState) {
    const std::string path = savePath("sv_battle_stage_fast.plist");
    RefDict* first = stageSave("first");
    RefDict* second = stageSave("second");

    ASSERT_TRUE(saves->saveAsPlist(first, path));
    saves->deleteAsPlist(first, path);
    ASSERT_TRUE(saves->saveAsPlist(second, path));
    EXPECT_EQ(saves->loadPlist(path)->getAs<StringValue>("marker")->value(), "second");

    ASSERT_TRUE(saves->saveAsPlist(first, path));
    saves->deleteAsPlist(first, path);
    EXPECT_EQ(saves->loadPlist(path), nullptr);
    EXPECT_TRUE(filesIn(env.writableRoot()).empty());
}

// The dictionary is required even for a deletion, where only the path seems to matter: without
// one, the file stays. The record variants follow the same rule.
TEST_F(SaveDataManagerTest, NullDictionaryNeitherSavesNorDeletes) {
    const std::string path = savePath("sv_command.plist");
    EXPECT_FALSE(saves->saveAsPlist(nullptr, path));
    EXPECT_TRUE(filesIn(env.writableRoot()).empty());
    ASSERT_TRUE(saves->saveAsPlist(stageSave("x"), path));
    saves->deleteAsPlist(nullptr, path);
    EXPECT_NE(saves->loadPlist(path), nullptr);

    // This record has a path but no dictionary, so it can neither delete the existing save nor
    // write a new one.
    SaveData* record = SaveData::create();
    record->setSavePath(path);
    saves->deleteAsPlistWithData(record);  // no dictionary: nothing deleted
    EXPECT_NE(saves->loadPlist(path), nullptr);
    EXPECT_FALSE(saves->saveAsPlistWithData(record));
}

TEST_F(SaveDataManagerTest, RecordSavesACopyOfItsDictionary) {
    RefDict* source = stageSave("record");
    SaveData* record = SaveData::create();
    record->setSavePath(savePath("sv_battle_battles.plist"));
    record->setData(source);
    // Changes the source after it was handed over. The record must have copied it by then, so the
    // file holds "record" and not "changed later".
    source->set("marker", StringValue::create("changed later"));
    EXPECT_NE(record->getDataDictionary(), source);
    ASSERT_TRUE(saves->saveAsPlistWithData(record));
    EXPECT_EQ(saves->loadPlist(record->getSavePath())->getAs<StringValue>("marker")->value(), "record");
    saves->deleteAsPlistWithData(record);
    EXPECT_EQ(saves->loadPlist(record->getSavePath()), nullptr);
}

TEST_F(SaveDataManagerTest, UnreadableFilesGiveNull) {
    env.writeWritable("garbage.plist", "definitely not a plist");
    env.writeWritable("empty.plist", "");
    // Has the opening bytes of a binary plist, a form the loader does not accept; the result is
    // null, as for the text that is no plist.
    env.writeWritable("binary.plist", std::string("bplist00\x01\x02", 10));
    for (const char* name : {"garbage.plist", "empty.plist", "binary.plist", "missing.plist"})
        EXPECT_EQ(saves->loadPlist(savePath(name)), nullptr) << name;
}

TEST_F(SaveDataManagerTest, MasterLookupTwiceInARowFindsItBothTimes) {
    RefDict* masters = RefDict::create();
    RefDict* record = RefDict::create();
    record->set("name", StringValue::create("Runner"));
    masters->set("40063", record);
    const std::string path = savePath("character_master.plist");
    ASSERT_TRUE(saves->saveAsPlist(masters, path));
    // The second round fails if the first lookup moved or used up the file.
    for (int lookup = 0; lookup < 2; ++lookup) {
        RefDict* loaded = saves->loadPlistFromAppDirectory(path);
        ASSERT_NE(loaded, nullptr) << lookup;
        EXPECT_EQ(loaded->getAs<RefDict>("40063")->getAs<StringValue>("name")->value(), "Runner");
    }
    EXPECT_EQ(filesIn(env.writableRoot()), std::vector<std::string>{"character_master.plist"});

    // A packaged plain master, reached by its relative name.
    ASSERT_TRUE(Plist::dictToFile(masters, env.assetRoot() + "character_master.plist"));
    // A relative name is found among the assets, while the lookups above used a full path. The
    // same function serves both, and an unknown name gives null.
    EXPECT_NE(saves->loadPlistFromAppDirectory("character_master.plist"), nullptr);
    EXPECT_NE(saves->loadPlistFromAppDirectory("character_master.plist"), nullptr);
    EXPECT_EQ(saves->loadPlistFromAppDirectory("no_such_master.plist"), nullptr);
}

TEST_F(SaveDataManagerTest, RealsRoundTripUnderAGermanLocale) {
    // German uses a decimal comma, so number formatting that follows the locale would write "1,5",
    // which a plist reader does not take as 1.5.
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no German locale on this machine";
    RefDict* dict = RefDict::create();
    // Both values are exact in binary, so their texts can be compared without rounding.
    dict->set("speed", FloatValue::create(1.5f));
    dict->set("rate", DoubleValue::create(0.25));
    const std::string path = savePath("sv_units.plist");
    ASSERT_TRUE(saves->saveAsPlist(dict, path));
    RefDict* loaded = saves->loadPlist(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getAs<StringValue>("speed")->value(), "1.5");
    EXPECT_EQ(loaded->getAs<StringValue>("rate")->value(), "0.25");
}

}  // namespace
