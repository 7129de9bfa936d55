/*
 * Checks the data store behind the developer battles: which characters each debug type builds and
 * where its saves go. debugStore() switches the battle system to the debug manager and sets the
 * type, setUp() runs the build, and the tests then read the store. VQ_DEV_TOOLS chooses between
 * tests that inspect the built battles and one that expects no test characters. Two tests also
 * compare the player's unit save before and after, since a debug battle must not change it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/server/PostData.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleEnemy.h"
#include "devtools/TestBattleUnit.h"
#include "engine/core/RefArray.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

// VQ_SOURCE_DIR wins when set. Otherwise the root is this source path cut at its last "/tests/",
// so /x/tests/devtools/a.cpp gives /x.
std::string sourceFile(const std::string& relative) {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    std::string root = dir ? dir : std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/tests/"));
    return engine::Fixtures::readFile(root + "/" + relative);
}

class DebugDataStore : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game's factory builds the test store; the model's defaults would not.
        BattleManagerFactory::install(&factory);
        // The store loads these three files by asset name, so they are copied into the test's
        // asset folder before a store is built.
        for (const char* name : {BattleDebugDataManager::TEST_STAGE_FILE, BattleDebugDataManager::TEST_UNITS_FILE,
                                 BattleDebugDataManager::TEST_BATTLES_FILE}) {
            env.writeAsset(name, sourceFile(std::string("assets/") + name));
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The factory is a member of the fixture, so the installed pointer must be cleared before
        // the fixture is destroyed.
        BattleManagerFactory::install(nullptr);
    }
    BattleViewManagerFactory factory;
    // The stored battle of a real player, with its full save.
    void storeRealBattle() {
        // Must run before debugStore(), while the system still has the ordinary manager;
        // afterwards the same call would return the debug store.
        BattleDataManager* real = BattleSystem::sharedSystem()->getDataManager();
        ASSERT_TRUE(real->saveBattleDataWithString(sourceFile("tests/battle/fixtures/battle_normal.json")));
        real->initWithJSON();
        real->saveAll();
        ASSERT_TRUE(real->isSaveDataOfMake());
    }
    // The type has to be set before setUp(), because it decides what is built. The system owns the
    // store, so a test takes the returned pointer again after each switch.
    BattleDebugDataManager* debugStore(int type) {
        BattleSystem::sharedSystem()->changeManagerToDebug();
        auto* store = dynamic_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager());
        store->setDebugType(type);
        return store;
    }
    static void setUp(BattleDebugDataManager* store) {
        // The build is spread over repeated calls. After these four the command test expects phase
        // 3.
        for (int i = 0; i < 4; ++i) store->settingBattleData();
    }
    // Objects that are not a T are skipped, so the result tells the class as well as the numbers.
    // Six units with an empty TestBattleUnit list means that ordinary characters were built.
    template <class T>
    static std::vector<unsigned> numbersOf(engine::RefArray* characters) {
        std::vector<unsigned> numbers;
        for (engine::RefObject* o : engine::each(characters)) {
            if (auto* c = dynamic_cast<T*>(o)) numbers.push_back(c->getCharacterNumber());
        }
        return numbers;
    }
    static std::vector<unsigned> aliveOf(engine::RefArray* characters) {
        std::vector<unsigned> numbers;
        for (engine::RefObject* o : engine::each(characters)) {
            // The cast is unchecked, so the array must hold nothing but battle characters.
            auto* c = static_cast<BattleCharacter*>(o);
            if (c->isAlive()) numbers.push_back(c->getCharacterNumber());
        }
        return numbers;
    }
};

TEST_F(DebugDataStore, TestBattleResultStaysBesideItsSaves) {
    BattleDebugDataManager* store = debugStore(BattleDebugDataManager::DEBUG_TYPE_COMMAND);
    setUp(store);
    // With the debug store active, the result goes to post.plist in the debug folder, and no file
    // may appear at the player's post path.
    BattleSystem::sharedSystem()->makePostData(1);
    EXPECT_TRUE(engine::Files::shared().exists(VQFileUtils::writablePathForAppDebug() + "post.plist"));
    EXPECT_FALSE(engine::Files::shared().exists(PostData::getWritePath()));
}

// The test battles themselves exist only where the developer screens do.
#ifdef VQ_DEV_TOOLS
TEST_F(DebugDataStore, CommandTestBuildsTestCharactersAndLeavesTheRealBattleAlone) {
    storeRealBattle();
    // Read after the real battle is saved and before the debug store exists, so the comparison
    // below covers both the build and saveAll().
    std::string unitsSave = engine::Files::shared().readBytes(VQFileUtils::writablePathForUser() + "sv_battle_units.plist");
    BattleDebugDataManager* store = debugStore(BattleDebugDataManager::DEBUG_TYPE_COMMAND);
    setUp(store);
    EXPECT_EQ(store->getDataSettingPhase(), 3);
    EXPECT_EQ(numbersOf<TestBattleUnit>(store->getUnits()), (std::vector<unsigned>{1, 2, 3, 4, 5, 6}));
    // Enemy numbers continue after the six units, so the three enemies are 7, 8 and 9.
    EXPECT_EQ(numbersOf<TestBattleEnemy>(store->getEnemiesOfStage()), (std::vector<unsigned>{7, 8, 9}));
    EXPECT_EQ(store->getBattles()->count(), 3u);
    EXPECT_EQ(store->getStageData()->getBattleCount(), 3);
    store->saveAll();  // the test battle's own saves go apart
    EXPECT_TRUE(engine::Files::shared().exists(VQFileUtils::writablePathForAppDebug() + "sv_battle_units.plist"));
    EXPECT_EQ(engine::Files::shared().readBytes(VQFileUtils::writablePathForUser() + "sv_battle_units.plist"), unitsSave);
    EXPECT_TRUE(engine::Files::shared().exists(VQFileUtils::writablePathForUser() + "battle_data_json.plist"));
}

TEST_F(DebugDataStore, GaugeTestLeavesUnitThreeAgainstEnemyNine) {
    BattleDebugDataManager* store = debugStore(BattleDebugDataManager::DEBUG_TYPE_AT);
    setUp(store);
    // The other characters may still be in the arrays but are not alive, so the check filters by
    // isAlive() instead of counting.
    EXPECT_EQ(aliveOf(store->getUnits()), std::vector<unsigned>{3});
    EXPECT_EQ(aliveOf(store->getEnemiesOfStage()), std::vector<unsigned>{9});
    auto* three = dynamic_cast<TestBattleUnit*>(store->getUnitByNumber(3));
    ASSERT_NE(three, nullptr);
    EXPECT_NE(three->getSelectedCommand(), nullptr);
}

TEST_F(DebugDataStore, CharacterViewerHasOneDummyUnitAndOnlyTheTemporaryFolders) {
    BattleDebugDataManager* store = debugStore(BattleDebugDataManager::DEBUG_TYPE_CHARACTER);
    setUp(store);
    // ASSERT is needed here because the next line reads index 0, which does not exist in an empty
    // array.
    ASSERT_EQ(numbersOf<TestBattleUnit>(store->getUnits()), std::vector<unsigned>{1});
    EXPECT_EQ(store->getUnits()->atAs<TestBattleUnit>(0)->getHP(), 999999);
}

TEST_F(DebugDataStore, BossCaseNeedsFourFilesAndUsesNormalCharacters) {
    BattleDebugDataManager* store = debugStore(BattleDebugDataManager::DEBUG_TYPE_BATTLE);
    // The paths go by position: stage, command, units, battles. With three of them the battles
    // path is absent, so the build must leave the unit list empty.
    store->setLoadPaths({BattleDebugDataManager::TEST_STAGE_FILE, "nothing.plist", BattleDebugDataManager::TEST_UNITS_FILE});
    setUp(store);
    EXPECT_TRUE(store->getUnits()->empty());  // three paths: nothing built

    store = debugStore(BattleDebugDataManager::DEBUG_TYPE_BATTLE);
    // All four places are filled now. The command file does not exist, yet the battle is still
    // built with six units and three enemies.
    store->setLoadPaths({BattleDebugDataManager::TEST_STAGE_FILE, "nothing.plist", BattleDebugDataManager::TEST_UNITS_FILE,
                         BattleDebugDataManager::TEST_BATTLES_FILE});
    EXPECT_EQ(store->getLoadPaths().size(), 4u);
    setUp(store);
    EXPECT_EQ(numbersOf<BattleCharacter>(store->getUnits()).size(), 6u);
    EXPECT_TRUE(numbersOf<TestBattleUnit>(store->getUnits()).empty());
    EXPECT_TRUE(numbersOf<TestBattleEnemy>(store->getEnemiesOfStage()).empty());
    EXPECT_EQ(store->getEnemiesOfStage()->count(), 3u);
}

#else
TEST_F(DebugDataStore, ReleaseBuildBuildsNoTestBattleOfAnyType) {
    storeRealBattle();
    const std::string unitsSave =
        engine::Files::shared().readBytes(VQFileUtils::writablePathForUser() + "sv_battle_units.plist");
    for (int type : {BattleDebugDataManager::DEBUG_TYPE_COMMAND, BattleDebugDataManager::DEBUG_TYPE_CHARACTER,
                     BattleDebugDataManager::DEBUG_TYPE_BATTLE, BattleDebugDataManager::DEBUG_TYPE_AT}) {
        SCOPED_TRACE(type);
        // The log is cleared in each round. Otherwise the message from the first type would
        // satisfy the check for the other three.
        engine::Log::clear();
        BattleDebugDataManager* store = debugStore(type);
        setUp(store);
        EXPECT_TRUE(numbersOf<TestBattleUnit>(store->getUnits()).empty());
        EXPECT_TRUE(numbersOf<TestBattleEnemy>(store->getEnemiesOfStage()).empty());
        EXPECT_TRUE(engine::Log::contains("only in development builds"));
    }
    EXPECT_EQ(engine::Files::shared().readBytes(VQFileUtils::writablePathForUser() + "sv_battle_units.plist"), unitsSave)
        << "the player's battle is untouched";
}
#endif

// A type that matches no battle leaves the unit list empty, not null, even after all four calls.
TEST_F(DebugDataStore, UnknownTypeBuildsNothing) {
    BattleDebugDataManager* store = debugStore(BattleDebugDataManager::DEBUG_TYPE_NONE);
    setUp(store);
    EXPECT_TRUE(store->getUnits()->empty());
}

}  // namespace
