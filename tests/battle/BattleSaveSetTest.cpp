/*
 * Checks which battle a restarted game resumes when its save files are whole, torn or damaged. The
 * files form a full set and a quick set, and the files of one save share a generation mark that
 * the next save renews. A test typically starts a battle from a stored JSON, saves, spoils files
 * on disk by killing writes, editing dictionaries or overwriting bytes, and then calls
 * killAndResume. The result is read from the data manager, the marks on disk and the log. The kill
 * hook is shared by all writes, so a test that sets it must clear it before resuming.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <functional>
#include <string>
#include <vector>

#include "BattleSystemTestSupport.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleUnit.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {

using engine::RefDict;
using engine::StringValue;
using M = BattleDataManager;
using S = BattleSystem;

const int kFullIds[] = {M::SAVE_DATA_ID_STAGE, M::SAVE_DATA_ID_UNITS, M::SAVE_DATA_ID_BATTLES,
                        M::SAVE_DATA_ID_COMMANDS_MASTER};
// The commands master has no quick counterpart here, so a resumed quick save still depends on the
// full set for it.
const int kFastIds[] = {M::SAVE_DATA_ID_STAGE_FAST, M::SAVE_DATA_ID_UNITS_FAST, M::SAVE_DATA_ID_BATTLES_FAST};

class BattleSaveSetTest : public BattleSystemTest {
protected:
    // Reads through a separate manager, so the result shows what landed on disk and not what the
    // running battle holds. It can be null, which both callers check for.
    RefDict* saved(int id) {
        engine::RefPtr<SaveDataManager> saves = SaveDataManager::create();
        return saves->loadPlist(data()->savePathOfID(id));
    }
    std::string markOf(int id) {
        RefDict* d = saved(id);
        auto* mark = d ? d->getAs<StringValue>(M::SAVE_GENERATION_KEY) : nullptr;
        return mark ? mark->value() : "<none>";
    }
    // Rewrites a save file with a change made to its dictionary.
    void rewrite(int id, const std::function<void(RefDict*)>& change) {
        // The asserts leave only this helper: a failed rewrite marks the test as failed, but the
        // caller carries on.
        RefDict* d = saved(id);
        ASSERT_NE(d, nullptr) << id;
        change(d);
        engine::RefPtr<SaveDataManager> saves = SaveDataManager::create();
        ASSERT_TRUE(saves->saveAsPlist(d, data()->savePathOfID(id)));
    }
    // Every write after the first `allowed` renames dies before its rename.
    void killWritesAfter(const std::vector<std::string>& allowed) {
        // The hook goes by file name, not by order: true kills the write, and a path whose last
        // part is in the list gets through. The list is captured by value because the hook is
        // called long after this function has returned.
        VQFileUtils::setKillBeforeRenameForTests([allowed](const std::string& path) {
            for (const std::string& name : allowed)
                if (VQFileUtils::getFileNameFromPath(path) == name) return false;
            return true;
        });
    }
    std::vector<std::string> temporaryFiles() {
        std::vector<std::string> found;
        DIR* dir = opendir(data()->getSaveDirPath().c_str());
        // A directory that cannot be opened gives the same empty list as one without leftovers.
        if (!dir) return found;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.find(".tmp") != std::string::npos) found.push_back(name);
        }
        closedir(dir);
        return found;
    }
    // The battle as the stored JSON starts it: first wave, every unit at full HP.
    void expectFreshBattle() {
        EXPECT_EQ(data()->getRunningBattleDataIndex(), 0);
        EXPECT_EQ(data()->getStageData()->getBattleCount(), 3);
        ASSERT_EQ(data()->getUnits()->count(), 6u);
        EXPECT_EQ(data()->getUnitByNumber(1)->getHP(), 1200);
        EXPECT_FALSE(data()->getCommandsMaster()->empty());
        // Reaching the run phase shows that the reloaded battle can be played and not merely
        // loaded.
        ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN)) << "stopped in " << system()->getPhase();
    }
};

TEST_F(BattleSaveSetTest, EveryFileOfASetCarriesOneMarkAndTheNextSetAnother) {
    startBattle(fixture("battle_normal.json"));
    data()->saveAllFast();
    const std::string full = markOf(M::SAVE_DATA_ID_STAGE);
    const std::string fast = markOf(M::SAVE_DATA_ID_STAGE_FAST);
    // Without this check, files that all lack a mark would pass the comparisons below.
    ASSERT_NE(full, "<none>");
    for (int id : kFullIds) EXPECT_EQ(markOf(id), full) << id;
    for (int id : kFastIds) EXPECT_EQ(markOf(id), fast) << id;
    EXPECT_NE(full, fast);

    data()->saveAll();
    EXPECT_NE(markOf(M::SAVE_DATA_ID_STAGE), full);
    // A new process continues above the marks on disk, so its first set never matches a torn one.
    const std::string before = markOf(M::SAVE_DATA_ID_STAGE);
    killAndResume();
    // The marks are compared as numbers because as text "10" would sort before "9".
    EXPECT_GT(std::stoull(markOf(M::SAVE_DATA_ID_STAGE)), std::stoull(before));
}

TEST_F(BattleSaveSetTest, AFullSaveTornByAKillIsNotResumedAsOneBattle) {
    startBattle(fixture("battle_normal.json"));
    // The next full save stands in the second wave; the kill lets only its stage file land.
    data()->getStageData()->addNextStageIndex();
    // Wave 1 and HP 77 both differ from the wave 0 and HP 1200 that expectFreshBattle wants, so a
    // value leaking in from either half of the torn set is noticed.
    data()->getUnitByNumber(1)->setHP(77);
    killWritesAfter({"sv_battle_stage.plist"});
    data()->saveAll();
    // With the hook still in place, the files written during the resume would be killed too and no
    // whole set could form.
    VQFileUtils::setKillBeforeRenameForTests(nullptr);
    // Confirms that the set really is torn: the stage file has the new mark while the units file
    // kept the one from the save before.
    ASSERT_NE(markOf(M::SAVE_DATA_ID_STAGE), markOf(M::SAVE_DATA_ID_UNITS));
    // Cleared so that the message found later can only come from the resume.
    engine::Log::clear();

    killAndResume();
    expectFreshBattle();
    EXPECT_TRUE(engine::Log::contains("suspend save not resumed"));
    // A write killed before its rename can leave its temporary file behind, and none may remain
    // after the resume. The message is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(temporaryFiles().empty()) << temporaryFiles().front();
    for (int id : kFullIds) EXPECT_EQ(markOf(id), markOf(M::SAVE_DATA_ID_STAGE)) << "a whole set again";
}

TEST_F(BattleSaveSetTest, AQuickSaveTornByAKillIsLeftOutAndTheFullSaveResumed) {
    startBattle(fixture("battle_normal.json"));
    // HP 500 goes into a complete quick save first. Its units file stays on disk with the older
    // mark when the next quick save is torn.
    data()->getUnitByNumber(2)->setHP(500);
    data()->saveAllFast();
    // The next quick save stands in the second wave; only its stage file lands.
    data()->getStageData()->addNextStageIndex();
    killWritesAfter({"sv_battle_stage_fast.plist"});
    data()->saveAllFast();
    VQFileUtils::setKillBeforeRenameForTests(nullptr);
    engine::Log::clear();

    killAndResume();
    EXPECT_EQ(data()->getRunningBattleDataIndex(), 0) << "the torn quick save's wave is not mixed in";
    // The units file alone was intact, but a torn set is dropped as a whole, so its 500 must not
    // come back either.
    EXPECT_NE(data()->getUnitByNumber(2)->getHP(), 500);
    EXPECT_TRUE(engine::Log::contains("quick save is damaged"));
    for (int id : kFastIds) EXPECT_FALSE(engine::Files::shared().exists(data()->savePathOfID(id))) << id;
}

TEST_F(BattleSaveSetTest, SetsWrittenBeforeTheMarkResumeAsWhole) {
    startBattle(fixture("battle_normal.json"));
    data()->getStageData()->addNextStageIndex();
    data()->getUnitByNumber(3)->setHP(432);
    data()->saveAll();
    // The full save holds 432 and the quick save 321, so the HP after the resume tells whether the
    // quick save was applied on top.
    data()->getUnitByNumber(3)->setHP(321);
    data()->saveAllFast();
    // Removing the key from every file leaves no marks to compare, and such sets must count as
    // whole rather than torn.
    for (int id : kFullIds) rewrite(id, [](RefDict* d) { d->remove(M::SAVE_GENERATION_KEY); });
    for (int id : kFastIds) rewrite(id, [](RefDict* d) { d->remove(M::SAVE_GENERATION_KEY); });

    killAndResume();
    EXPECT_EQ(data()->getRunningBattleDataIndex(), 1);
    EXPECT_EQ(data()->getUnitByNumber(3)->getHP(), 321);
}

// A full save whose files are there but whose battle cannot be played.
struct DamagedSave {
    const char* what;
    int id;
    std::function<void(RefDict*)> change;  // null: the file's bytes are destroyed
};

TEST_F(BattleSaveSetTest, ADamagedFullSaveFallsBackToTheBattleData) {
    // Builds a change for one stage key: a null value removes the key, any other text replaces it.
    // Only the pointers are captured, which works because the callers pass string literals.
    auto stage = [](const char* key, const char* value) {
        return [key, value](RefDict* d) {
            if (value) d->set(key, StringValue::create(value));
            else d->remove(key);
        };
    };
    // The limits follow from the fixture's three waves: a count of 4 promises a wave that is not
    // there, and index 3 is one past the last valid index, 2.
    const std::vector<DamagedSave> cases = {
        {"unreadable stage", M::SAVE_DATA_ID_STAGE, nullptr},
        {"unreadable units", M::SAVE_DATA_ID_UNITS, nullptr},
        {"unreadable waves", M::SAVE_DATA_ID_BATTLES, nullptr},
        {"unreadable commands", M::SAVE_DATA_ID_COMMANDS_MASTER, nullptr},
        {"no stage key", M::SAVE_DATA_ID_STAGE, stage("key", nullptr)},
        {"battle count 0", M::SAVE_DATA_ID_STAGE, stage("battle_count", "0")},
        {"battle count above the waves", M::SAVE_DATA_ID_STAGE, stage("battle_count", "4")},
        {"running wave at the count", M::SAVE_DATA_ID_STAGE, stage("battle_stage_index", "3")},
        {"empty party", M::SAVE_DATA_ID_UNITS, [](RefDict* d) { d->set("mys", engine::RefArray::create()); }},
        {"empty command master", M::SAVE_DATA_ID_COMMANDS_MASTER,
         [](RefDict* d) { d->set("commands", engine::RefArray::create()); }},
    };
    for (const DamagedSave& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new system and an empty save directory, or files from the case before
        // could decide the result. The new system has no battle layer yet, so it is set again
        // before the start.
        BattleSystem::Destroy();
        system()->getLayerManager()->setBattleLayer(&views);
        data()->deleteAll();
        startBattle(fixture("battle_normal.json"));
        // The save stands in wave 1, so a damaged save that was accepted would show up as a
        // running index other than 0.
        data()->getStageData()->addNextStageIndex();
        data()->saveAll();
        if (c.change) {
            rewrite(c.id, c.change);
        } else {
            // Written directly instead of through SaveDataManager, so the file exists but its
            // content cannot be loaded.
            FILE* f = std::fopen(data()->savePathOfID(c.id).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("not a save", f);
            std::fclose(f);
        }
        engine::Log::clear();
        killAndResume();
        expectFreshBattle();
        EXPECT_TRUE(engine::Log::contains("suspend save not resumed"));
    }
}

TEST_F(BattleSaveSetTest, AWaveAtOrPastTheBattleCountIsTheLast) {
    startBattle(fixture("battle_normal.json"));
    EXPECT_FALSE(data()->isLastStage());
    // Passing the saved dictionary through restoredLoadData gives a complete stage in the form
    // setupWithData reads, so the loop only has to change the index.
    RefDict* stage = data()->getStageData()->restoredLoadData(data()->getStageData()->saveData()->getDataDictionary());
    // With a battle count of 3 the last index is 2. The values 3 and 7 lie past it and must still
    // count as the last wave, which an equality test would miss.
    for (const char* index : {"2", "3", "7"}) {
        stage->set("battle_stage_index", engine::IntValue::create(std::stoi(index)));
        data()->getStageData()->setupWithData(stage);
        EXPECT_TRUE(data()->isLastStage()) << index;
    }
}

}  // namespace
