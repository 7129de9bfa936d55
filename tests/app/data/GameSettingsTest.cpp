/*
 * Checks the typed layer that GameSettings puts over the shared Settings store. Its key table
 * gives each key a type, a default and a secret mark; reads and writes go through that table, and
 * a mismatch is logged and refused. Setters change the values in memory, and flush is what carries
 * them to disk. The tests use reloadForTests to stand for a new run of the app, and the preset
 * calls to put in values that the typed setters would not store.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/GermanLocale.h"
#include "app/data/GameSettings.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "support/EngineTest.h"

using engine::Settings;

namespace {

class GameSettingsTest : public EngineTest {};

struct DefaultCase {
    const char* key;
    GameSettings::Type type;
    // One text column serves all four types; readAsText brings the typed value into the same form.
    const char* expected;  // as text: the value a read gives with nothing stored
};

const DefaultCase kDefaults[] = {
    {"CALLBACK_URL", GameSettings::Type::STRING, ""},
    {"preRequestData", GameSettings::Type::STRING, ""},
    {"userData", GameSettings::Type::STRING, ""},
    {"numKey", GameSettings::Type::STRING, ""},
    {"strKey", GameSettings::Type::STRING, ""},
    {"userId", GameSettings::Type::STRING, ""},
    {"dataVersion", GameSettings::Type::STRING, "0.0.0"},
    {"gachaVersion", GameSettings::Type::STRING, "0.0.0"},
    {"eventVersion", GameSettings::Type::STRING, "0.0.0"},
    {"dataDlFinishCount", GameSettings::Type::INTEGER, "0"},
    {"dataDlListHash", GameSettings::Type::STRING, ""},
    {"battleContinueCount", GameSettings::Type::INTEGER, "0"},
    {"mailerOpenCount", GameSettings::Type::INTEGER, "0"},
    {"bgmVolume", GameSettings::Type::FLOAT, "1"},
    {"seVolume", GameSettings::Type::FLOAT, "1"},
    {"eeafNewFlg", GameSettings::Type::BOOLEAN, "false"},
    {"makedBattleData", GameSettings::Type::BOOLEAN, "false"},
    {"tutoBattleFLg", GameSettings::Type::BOOLEAN, "false"},
    {"tutoClearFlg", GameSettings::Type::BOOLEAN, "false"},
    {"push1", GameSettings::Type::BOOLEAN, "false"},
};

// Picks the getter that matches the type, because a getter of another type would log an error and
// answer a zero value.
std::string readAsText(const char* key, GameSettings::Type type) {
    switch (type) {
        case GameSettings::Type::STRING: return GameSettings::getString(key);
        case GameSettings::Type::INTEGER: return std::to_string(GameSettings::getInteger(key));
        case GameSettings::Type::FLOAT: {
            const float v = GameSettings::getFloat(key);
            // std::to_string(1.0f) gives "1.000000", so full volume is shortened to match the "1"
            // in the table.
            return v == 1.0f ? "1" : std::to_string(v);
        }
        case GameSettings::Type::BOOLEAN: return GameSettings::getBool(key) ? "true" : "false";
    }
    return "?";
}

TEST_F(GameSettingsTest, EveryKeyReadsItsDefaultWhenNothingIsStored) {
    // The loop proves that the listed keys exist. The equal counts catch the other direction, a
    // key added to GameSettings without a row here.
    ASSERT_EQ(GameSettings::keys().size(), std::size(kDefaults));
    for (const auto& c : kDefaults) {
        const GameSettings::Key* key = GameSettings::find(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(key->type, c.type) << c.key;
        EXPECT_EQ(readAsText(c.key, c.type), c.expected) << c.key;
    }
    // Reading a missing value with the right type is normal and must stay silent.
    EXPECT_EQ(engine::Log::count(), 0u);
}

TEST_F(GameSettingsTest, ValuesSurviveANewRunOnlyAfterFlush) {
    GameSettings::setString(GameSettings::DATA_VERSION, "1.2.3");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    GameSettings::setFloat(GameSettings::BGM_VOLUME, 0.5f);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, true);
    // The reload drops what was not flushed, so the version falls back to its default.
    Settings::shared().reloadForTests();
    EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "0.0.0");

    // The values are set again because the reload has discarded them. The only difference from the
    // first half is the flush.
    GameSettings::setString(GameSettings::DATA_VERSION, "1.2.3");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    GameSettings::setFloat(GameSettings::BGM_VOLUME, 0.5f);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, true);
    ASSERT_TRUE(GameSettings::flush());
    Settings::shared().reloadForTests();
    EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "1.2.3");
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 2);
    EXPECT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 0.5f);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG));
}

TEST_F(GameSettingsTest, TheStoreHoldingTheTokenIsOwnerOnly) {
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "dG9rZW4=");
    ASSERT_TRUE(GameSettings::flush());
    struct stat st;
    ASSERT_EQ(::stat(Settings::shared().filePath().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. 0600 leaves read and write to the owner and
    // nothing to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Saving a secret value must not put it in the log either.
    EXPECT_FALSE(engine::Log::contains("dG9rZW4="));
}

TEST_F(GameSettingsTest, SecretKeysAreMarked) {
    for (const char* key : {"preRequestData", "userData", "numKey", "strKey", "userId"})
        EXPECT_TRUE(GameSettings::find(key)->secret) << key;
    EXPECT_FALSE(GameSettings::find("dataVersion")->secret);
}

// Three calls break the key table: a bool read of a float key, a read of an unknown key and a
// write to one. They account for the three log entries expected at the end, so another faulty call
// here would change that count.
TEST_F(GameSettingsTest, WrongTypeOrUnknownKeyIsLoggedAndAnswersZero) {
    Settings::shared().presetString("bgmVolume", "0.5");
    EXPECT_FALSE(GameSettings::getBool(GameSettings::BGM_VOLUME));
    EXPECT_EQ(GameSettings::getString("def_battle_skip"), "");
    GameSettings::setBool("noSuchKey", true);
    // The refused write must leave no entry behind, not just log the error.
    EXPECT_FALSE(Settings::shared().has("noSuchKey"));
    EXPECT_EQ(engine::Log::count(), 3u);
}

// An integer stored under a float key is converted but not scaled: 50 reads as 50.0, not 0.5. Code
// that wants a fraction must divide by itself.
TEST_F(GameSettingsTest, StoredPercentReadsAsItsNumber) {
    Settings::shared().presetInt("seVolume", 50);
    EXPECT_EQ(GameSettings::getFloat(GameSettings::SE_VOLUME), 50.0f);
}

// A decimal comma could break the file on either side: writing "0,25", or stopping at the point
// when reading "0.25". 0.25 is exact in binary, so the comparison needs no tolerance.
TEST_F(GameSettingsTest, VolumesRoundTripUnderAGermanLocale) {
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no German locale on this machine";
    GameSettings::setFloat(GameSettings::SE_VOLUME, 0.25f);
    ASSERT_TRUE(GameSettings::flush());
    Settings::shared().reloadForTests();
    EXPECT_EQ(GameSettings::getFloat(GameSettings::SE_VOLUME), 0.25f);
}

}  // namespace
