/*
 * Checks that a battle counts as ended only once its result body is stored. The tests make the
 * write fail by putting a folder at the body's path, run the ending phases or the battle skip, and
 * then look at the files on disk: the ended mark in the stage save, the quick save and the body.
 * Removing the folder lets the next try succeed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "BattleSystemTestSupport.h"
#include "app/data/SaveDataManager.h"
#include "app/server/PostData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {

using M = BattleDataManager;
using S = BattleSystem;

class BattleResultWriteTest : public BattleSystemTest {
protected:
    // A folder where "post.plist" belongs: every write of the body fails.
    void blockBody() { ASSERT_EQ(::mkdir(PostData::getWritePath().c_str(), 0700), 0); }
    // Works only on an empty folder that blockBody made, so the two calls must be paired.
    void unblockBody() { ASSERT_EQ(::rmdir(PostData::getWritePath().c_str()), 0); }
    // Loads the file through a manager of its own, so the answer comes from the disk and not from
    // the running battle. A missing file or mark counts as not ended.
    bool stageEndedOnDisk() {
        engine::RefPtr<SaveDataManager> saves = SaveDataManager::create();
        engine::RefDict* stage = saves->loadPlist(data()->savePathOfID(M::SAVE_DATA_ID_STAGE));
        auto* ended = stage ? stage->getAs<engine::StringValue>("battle_ended") : nullptr;
        return ended && ended->value() == "true";
    }
    // The stage file stands for the whole quick save.
    bool quickSaveOnDisk() { return engine::Files::shared().exists(data()->savePathOfID(M::SAVE_DATA_ID_STAGE_FAST)); }
    std::string storedResult() {
        std::unique_ptr<PostData> body(PostData::createWithLoadData());
        auto* result = body->getPostDatas()->getAs<engine::StringValue>("result");
        return result ? result->value() : "<none>";
    }
    // Searches all phases since the last clear, so a loop over several battles must empty the list
    // between them.
    bool reached(int phase) const { return std::find(phases.begin(), phases.end(), phase) != phases.end(); }
};

// A phase that stores a result, the phase it leads to when the write succeeds, and the result text
// that belongs to it.
struct TerminalPhase {
    int phase;
    int next;
    const char* result;
};
const TerminalPhase kTerminalPhases[] = {
    {S::PHASE_CLEAR_INIT, S::PHASE_CLEAR, "1"},
    {S::PHASE_GAME_OVER_INIT, S::PHASE_GAME_OVER, "9"},
    {S::PHASE_DRAW_INIT, S::PHASE_DRAW, "2"},
};

TEST_F(BattleResultWriteTest, AResultThatCannotBeStoredLeavesTheBattleResumableAndGoesToTheTitle) {
    for (const TerminalPhase& t : kTerminalPhases) {
        SCOPED_TRACE(t.result);
        // Each round needs a new system, which has to be given the views again. Old saves and
        // phases must go too, or the previous round could answer this round's checks.
        BattleSystem::Destroy();
        system()->getLayerManager()->setBattleLayer(&views);
        data()->deleteAll();
        phases.clear();
        startBattle(fixture("battle_normal.json"));
        // Makes the quick save whose survival is checked below.
        system()->saveForSuspend();
        blockBody();
        engine::Log::clear();
        system()->changePhase(t.phase);
        // Stops one try short of the limit, so the phase must still be waiting. The few steps
        // after it use up the last try.
        for (int i = 0; i < S::RESULT_WRITE_ATTEMPTS - 1; ++i) step();
        EXPECT_EQ(system()->getPhase(), t.phase) << "the write is tried again on the next frames";
        EXPECT_FALSE(stageEndedOnDisk());
        EXPECT_TRUE(quickSaveOnDisk());
        ASSERT_TRUE(stepUntil(S::PHASE_GOTO_TITLE, 3));
        EXPECT_FALSE(reached(t.next));
        EXPECT_FALSE(reached(S::PHASE_GOTO_WEB)) << "the web hub would delete the battle";
        EXPECT_TRUE(engine::Log::contains("result cannot be stored"));
        unblockBody();

        // Drops everything held in memory, so the checks below are answered by a new system from
        // the files alone.
        BattleSystem::Destroy();
        EXPECT_TRUE(data()->isSaveData()) << "the battle can be resumed";
        EXPECT_FALSE(data()->isSaveDataOfNoClearConnect());
    }
}

TEST_F(BattleResultWriteTest, ABodyStoredOnALaterFrameEndsTheBattleThen) {
    startBattle(fixture("battle_normal.json"));
    system()->saveForSuspend();
    blockBody();
    system()->changePhase(S::PHASE_CLEAR_INIT);
    // Two tries fail here. This must stay below RESULT_WRITE_ATTEMPTS, or the battle would already
    // be on its way to the title.
    step();
    step();
    unblockBody();
    ASSERT_TRUE(stepUntil(S::PHASE_CLEAR, 3));
    EXPECT_EQ(storedResult(), "1");
    EXPECT_TRUE(stageEndedOnDisk());
    EXPECT_FALSE(quickSaveOnDisk());
    EXPECT_FALSE(system()->getInBattleFlag());
    // The counterpart of the failed case above, where this is false and the battle can be resumed.
    EXPECT_TRUE(data()->isSaveDataOfNoClearConnect());
}

TEST_F(BattleResultWriteTest, TheBattleSkipStoresTheBodyBeforeEndingTheBattle) {
    startBattle(fixture("battle_normal.json"));
    blockBody();
    // No frame is stepped in this test: only the requested phase is looked at. A failed write asks
    // for the clear phase, while the second call with a free path goes straight to the web.
    system()->skipBattleAsClear();
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_CLEAR_INIT) << "the clear retries the body";
    EXPECT_FALSE(stageEndedOnDisk());
    unblockBody();

    system()->skipBattleAsClear();
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_GOTO_WEB);
    EXPECT_EQ(storedResult(), "1");
    EXPECT_TRUE(stageEndedOnDisk());
}

TEST_F(BattleResultWriteTest, AKilledBodyWriteLeavesNoCopyOfTheKeyForGood) {
    startBattle(fixture("battle_normal.json"));
    // A write killed before its rename, as an earlier process left it.
    const std::string stale = PostData::getWritePath() + ".tmp";
    // Plants the leftover by hand. The next successful write has to make it disappear while
    // storing its own body.
    FILE* f = std::fopen(stale.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<plist>key</plist>", f);
    std::fclose(f);
    system()->changePhase(S::PHASE_CLEAR_INIT);
    ASSERT_TRUE(stepUntil(S::PHASE_CLEAR, 3));
    EXPECT_FALSE(engine::Files::shared().exists(stale));
    EXPECT_EQ(storedResult(), "1");
}

}  // namespace
