// The developer roads (development builds; a release build plays the refusals): the title's
// developer menu, its resets, and the developer shorthands of the command line.

#include "RoadFixture.h"

#include "app/data/SaveDataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#ifdef VQ_DEV_TOOLS
#include "devtools/TestBattleCharacterMainLayer.h"
#endif

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A settings file as the host's settings store writes it: key -> {type, value}.
struct Seeded {
    const char* key;
    const char* type;
    // Null stands for the account's token, which only the fixture knows; seedPlayer fills it in.
    const char* value;
};

// Seeds the data directory with a player's settings and battle files before the host runs, then
// reads the same files back to see what the run changed. Development and release builds play the
// same roads, and the preprocessor branches pick which outcome is expected.
class DeveloperRoadTest : public RoadTest {
protected:
    // What a player who has played a while leaves behind: versions, volumes, flags, a battle;
    // with the tutorial's flags the web hub would open the tutorial, so only a reset that
    // writes them gets them.
    void seedPlayer(bool tutorialFlags) {
        std::vector<Seeded> settings = {
            {"preRequestData", "string", nullptr},  // the account's token
            {"dataVersion", "string", "01.20.03"}, {"gachaVersion", "string", "3.0.1"},
            {"eventVersion", "string", "2.1.0"},   {"dataDlFinishCount", "int", "3"},
            {"bgmVolume", "float", "0.25"},        {"seVolume", "float", "0.5"},
            {"push1", "bool", "false"},
            {"userData", "string", "ud-seeded"},   {"numKey", "string", "111"},
            {"strKey", "string", "sk-seeded"},     {"userId", "string", "u-seeded"},
            {"battleContinueCount", "int", "2"},   {"makedBattleData", "bool", "true"},
        };
        if (tutorialFlags) {
            settings.push_back({"tutoClearFlg", "bool", "true"});
            settings.push_back({"tutoBattleFLg", "bool", "true"});
        }
        // The property list is put together as plain text with no escaping, so seeded keys and
        // values must hold no XML special characters.
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
        for (const Seeded& s : settings) {
            // Each setting becomes a dictionary of two strings, whatever its type: bgmVolume is
            // stored with type "float" and value "0.25". That is why the tests compare settings as
            // text.
            text += "\t<key>" + std::string(s.key) + "</key>\n\t<dict>\n\t\t<key>type</key>\n\t\t<string>" + s.type +
                    "</string>\n\t\t<key>value</key>\n\t\t<string>" + (s.value ? s.value : token_) +
                    "</string>\n\t</dict>\n";
        }
        text += "</dict>\n</plist>\n";
        std::ofstream(work_ + "/data/settings.plist") << text;
        // The content is a mere placeholder, as the tests here only ask whether these files still
        // exist.
        for (const char* file : kBattleFiles) std::ofstream(work_ + "/data/" + file) << "battle";
    }
    // Reads the file anew on every call, so after runHost it gives what the run left, not what was
    // seeded.
    std::string setting(const std::string& key) const {
        return storedValue(readFile(work_ + "/data/settings.plist"), key);
    }
    bool battleFile(const char* file) const { return std::filesystem::exists(work_ + "/data/" + file); }
    void playShorthandInARelease(const std::vector<std::string>& shorthand, const std::string& refusal);

    // Seeding and checking share this list, so a name added here is both written by seedPlayer and
    // looked for by the tests.
    static constexpr const char* kBattleFiles[] = {"battle_data_json.plist", "sv_battle_stage.plist",
                                                   "sv_battle_units_fast.plist"};
};

}  // namespace

TEST_F(DeveloperRoadTest, DataVersionResetSendsTheVersionCheckFromNothingAndKeepsTokenAndBattle) {
    startServer("", "devtools");
    // No tutorial flags, because this road goes on from the title into the web hub and has to end
    // on mypage/index.
    seedPlayer(false);
    const HostRun run = runHost({}, "devreset.txt");
#ifdef VQ_DEV_TOOLS
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "tap cell 10 at"));
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> error_cd 0"));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index (no autoplay link); scenes 1,2,27,2,3"));
    // These are read after the whole road, so the versions must still be at 0.0.0 once the version
    // check has been answered.
    for (const char* key : {"dataVersion", "gachaVersion", "eventVersion"}) EXPECT_EQ(setting(key), "0.0.0") << key;
    EXPECT_EQ(setting("dataDlFinishCount"), "0");
    // The token has to outlive this reset, unlike the full reset in the next test, which empties
    // it.
    EXPECT_EQ(setting("preRequestData"), token_);
    EXPECT_EQ(setting("bgmVolume"), "0.25");  // not this reset's
    // (The battle files the reset keeps are then discarded by the web hub's first page, as
    // any page outside the hand-over does.)
    const std::vector<devserver::LoggedRequest> requests = server_->log().records();
    // Stops the test here when nothing was logged, since front() on an empty vector is undefined.
    ASSERT_FALSE(requests.empty());
    // The version check must be the first request of the run, and it must carry the reset versions
    // rather than the seeded 01.20.03, 3.0.1 and 2.1.0.
    const devserver::LoggedRequest& check = requests.front();
    EXPECT_EQ(check.path, "ver/cf");
    EXPECT_EQ(pair(check, "ver"), "0.0.0");
    EXPECT_EQ(pair(check, "ver_gacha"), "0.0.0");
    EXPECT_EQ(pair(check, "ver_event"), "0.0.0");
#else
    EXPECT_TRUE(hasLine(run, "devmenu: no developer menu in this build"));
    // The seeded version is still there, which shows that the refused menu step reset nothing.
    EXPECT_EQ(setting("dataVersion"), "01.20.03");
#endif
}

TEST_F(DeveloperRoadTest, AllDataResetWritesTheResetTableDeletesCookiesAndTheBattle) {
    startServer("", "devtools");
    // The flags are seeded as true so that the false expected below can only come from the reset.
    // The road ends on the title, so they never bring the web hub to open the tutorial.
    seedPlayer(true);
    const HostRun run = runHost({}, "alldatareset.txt");
#ifdef VQ_DEV_TOOLS
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(countLines(run, "webview cookies deleted"), 1);
    EXPECT_TRUE(hasLine(run, "road ended by the road file; scenes 1,2,27,2"));
    // The seeded volumes, versions, counts and flags all differ from the values here, so a key the
    // reset skips is caught: bgmVolume would still read 0.25 instead of 1.
    const std::vector<std::pair<const char*, const char*>> reset = {
        {"bgmVolume", "1"},        {"seVolume", "1"},      {"push1", "true"},         {"dataVersion", "0.0.0"},
        {"gachaVersion", "0.0.0"}, {"eventVersion", "0.0.0"}, {"dataDlFinishCount", "0"}, {"tutoClearFlg", "false"},
        {"preRequestData", ""},    {"userData", ""},       {"numKey", ""},            {"strKey", ""},
        {"userId", ""},            {"battleContinueCount", "0"}, {"tutoBattleFLg", "false"}, {"makedBattleData", "false"},
    };
    for (const auto& [key, value] : reset) EXPECT_EQ(setting(key), value) << key;
    for (const char* file : kBattleFiles) EXPECT_FALSE(battleFile(file)) << file;
    EXPECT_TRUE(server_->log().records().empty());  // a reset asks the server nothing
#else
    EXPECT_TRUE(hasLine(run, "devmenu: no developer menu in this build"));
    for (const char* file : kBattleFiles) EXPECT_TRUE(battleFile(file)) << file;
#endif
}

// In a release build the shorthand's developer step is refused and the main road plays on.
void DeveloperRoadTest::playShorthandInARelease(const std::vector<std::string>& shorthand, const std::string& refusal) {
    startServer();
    // A development build plays the road too but checks nothing, because there the shorthand is
    // not refused.
    const HostRun run = runHost(shorthand);
#ifdef VQ_DEV_TOOLS
    (void)run, (void)refusal;
#else
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, refusal));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index (no autoplay link); scenes 1,2,3,18,3"));
    // No player is seeded in this test, so both settings read as empty unless the run itself
    // stored them.
    EXPECT_EQ(setting("localIp"), "");
    EXPECT_EQ(setting("downloadUrl"), "");
#endif
}

TEST_F(DeveloperRoadTest, DevMenuChangesNothingInAReleaseBuild) {
    playShorthandInARelease({"--dev-menu"}, "devmenu: no developer menu in this build");
}

TEST_F(DeveloperRoadTest, OpenSceneChangesNothingInAReleaseBuild) {
    // 27 is the id of DebugScene, which a development build does open in the developer menu test.
    playShorthandInARelease({"--open-scene", "27"}, "open-scene 27 refused: no developer scenes in this build");
}

TEST_F(DeveloperRoadTest, DeveloperMenuReachesTheSwitchesAndTheCommandTestThatTheSwitchEnds) {
    startServer("", "devtools");
    const HostRun run = runHost({}, "devmenu.txt");
#ifdef VQ_DEV_TOOLS
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    // The title (2) comes twice in the expected route 1,2,28,2,27,31,3, leading once to the
    // switches (28) and once to the debug scene (27), so the menu is logged twice.
    EXPECT_EQ(countLines(run, "  devmenu"), 2);
    for (const char* line : {"scene 28 DebugConfigScene", "scene 2 TitleScene", "scene 27 DebugScene",
                             "scene 31 TestBattleScene", "request GET battle/out_datalist/2 -> no error_cd",
                             "scene 3 WebScene",
                             "road ended on page mypage/index (no autoplay link); scenes 1,2,28,2,27,31,3"})
        EXPECT_TRUE(hasLine(run, line)) << line;
    // The switch must be kept in the settings file, not just in memory; it is what lets the
    // command test end and the road reach scene 3.
    EXPECT_EQ(setting("def_battle_skip"), "true");
    // No player was seeded, so a file found here would have been left by the test battle.
    for (const char* file : kBattleFiles) EXPECT_FALSE(battleFile(file)) << file;
#else
    EXPECT_TRUE(hasLine(run, "devmenu: no developer menu in this build"));
    EXPECT_EQ(setting("def_battle_skip"), "");
#endif
}

TEST_F(DeveloperRoadTest, ViewerFetchesTheCharacterMasterStepsAnIdAndGoesBackToTheTitle) {
    startServer("", "devtools");
    const HostRun run = runHost({}, "viewer.txt");
#ifdef VQ_DEV_TOOLS
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    for (const char* line : {"open-scene 32", "scene 32 TestBattleCharacterScene",
                             "request GET battle/out_datalist/1 -> no error_cd", "tap title Next ID at",
                             "tap title Back to Menu at",
                             "road ended on page mypage/index (no autoplay link); scenes 1,2,32,2,3"})
        EXPECT_TRUE(hasLine(run, line)) << line;
    // The master where the viewer reads it, every record of the server's kept.
    engine::PoolScope pool;
    // The file name comes from the viewer layer itself, so the test follows it if it changes. That
    // header is included only in development builds, so the release branch spells the name out.
    engine::RefDict* master = SaveDataManager::dictionaryFromSaveBytes(
        readFile(work_ + "/data/" + TestBattleCharacterMainLayer::kCharacterMasterFile));
    // The loop below calls through this pointer, so a master that fails to load has to end the
    // test here.
    ASSERT_NE(master, nullptr);
    for (const char* id : {"10011", "10012", "20031", "20045", "30002"}) {
        auto* record = master->getAs<engine::RefDict>(id);
        // An assertion, not an expectation, since the next line uses the record; the first id
        // missing ends the test, and the message names it.
        ASSERT_NE(record, nullptr) << id;
        for (const char* key : {"name", "id", "atk_type", "rare", "size", "move"}) EXPECT_TRUE(record->has(key)) << key;
    }
    // A viewer's battle saves nothing of the player's.
    for (const char* file : kBattleFiles) EXPECT_FALSE(battleFile(file)) << file;
    EXPECT_FALSE(std::filesystem::exists(work_ + "/data/post.plist"));
#else
    EXPECT_TRUE(hasLine(run, "open-scene 32 refused: no developer scenes in this build"));
    EXPECT_FALSE(std::filesystem::exists(work_ + "/data/character_master.plist"));  // the viewer's master
#endif
}
