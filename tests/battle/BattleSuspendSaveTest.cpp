/*
 * Checks that a battle interrupted by the app's death resumes in the state of its last save. The
 * common path is to play a battle frame by frame, save it, capture its state, call killAndResume
 * and compare the state of the rebuilt battle with the captured one. Variations cover a full save
 * without a quick one, the change of waves, a decimal comma locale, a granted continue and a
 * suspend in the middle of an action. A scripted action director stands in for the views and
 * decides what each action does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BattleSystemTestSupport.h"
#include "app/GermanLocale.h"
#include "app/data/GameSettings.h"
#include "app/data/SaveDataManager.h"
#include "battle/ATManager.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleUnit.h"
#include "battle/BattleStageData.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/testing/Fixtures.h"

namespace {

using engine::RefArray;
using engine::RefDict;
using S = BattleSystem;

struct CharacterState {
    unsigned number;
    int hp;
    float wait;
    float mp;
};

// Holds plain copies instead of pointers, so a snapshot taken before killAndResume can still be
// compared after the battle has been rebuilt.
struct BattleState {
    int wave = 0;
    double totalWait = 0;
    float totalTime = 0;
    std::vector<CharacterState> characters;
};

BattleState capture() {
    BattleState state;
    // The system is looked up on every call, so a capture after a resume reads the resumed battle
    // and not the old one.
    BattleSystem* system = BattleSystem::sharedSystem();
    BattleDataManager* data = system->getDataManager();
    state.wave = data->getRunningBattleDataIndex();
    state.totalWait = system->getATManager()->getTotalProgressWait();
    state.totalTime = system->getEndMonitor()->getElapsedTimeTotal();
    for (engine::RefObject* o : *data->getAllCharactersOfStage()) {
        auto* c = static_cast<BattleCharacter*>(o);
        state.characters.push_back({c->getCharacterNumber(), c->getHP(), c->getWait(), c->getMP()});
    }
    return state;
}

void expectSameState(const BattleState& a, const BattleState& b) {
    EXPECT_EQ(a.wave, b.wave);
    EXPECT_DOUBLE_EQ(a.totalWait, b.totalWait);
    // Wave, numbers and HP must match exactly, while time, wait and MP get a small tolerance
    // because fractions pass through text in the saves.
    EXPECT_NEAR(a.totalTime, b.totalTime, 1e-4);
    // Stops here on different sizes, since the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.characters.size(), b.characters.size());
    for (size_t i = 0; i < a.characters.size(); ++i) {
        EXPECT_EQ(a.characters[i].number, b.characters[i].number);
        EXPECT_EQ(a.characters[i].hp, b.characters[i].hp) << "character " << a.characters[i].number;
        EXPECT_NEAR(a.characters[i].wait, b.characters[i].wait, 1e-4) << "character " << a.characters[i].number;
        EXPECT_NEAR(a.characters[i].mp, b.characters[i].mp, 1e-4) << "character " << a.characters[i].number;
    }
}

class BattleSuspendSaveTest : public BattleSystemTest {
protected:
    // Fetched through the system each time, because a resume may replace the director. The cast
    // relies on the fixture's factory having built a SteppingDirector.
    SteppingDirector* director() const { return static_cast<SteppingDirector*>(system()->getActionDirector()); }
    // Frames of the running battle until n actions have been played.
    void playActions(size_t n) {
        // The target counts from the actions already logged, so calls add up: after two played
        // actions, playActions(1) waits for the third.
        size_t target = director()->executors.size() + n;
        // The limit of 5000 frames turns a stuck battle into a failed assert below instead of an
        // endless loop.
        for (int i = 0; i < 5000 && director()->executors.size() < target; ++i) step();
        ASSERT_GE(director()->executors.size(), target);
        // The last action may still be finishing, so the battle runs on until it is between
        // actions, where it can be saved or played further.
        ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
    }
};

TEST_F(BattleSuspendSaveTest, AResumedBattleHasTheStateOfItsQuickSave) {
    startBattle(fixture("battle_normal.json"));
    playActions(2);
    // The next action ends the first wave: the party moves on and the battle quick-saves.
    director()->onAction = [this](unsigned, bool) { data()->killEnemyOfAll(); };
    playActions(1);
    // Left in place, the hook would win the second wave with the next action as well.
    director()->onAction = nullptr;
    ASSERT_EQ(data()->getRunningBattleDataIndex(), 1);
    playActions(3);
    // Changed after the wave's own quick save, so only the suspend save below can carry this HP
    // into the resumed battle.
    data()->getUnitByNumber(2)->setHP(321);
    for (int i = 0; i < 7; ++i) step();
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));

    system()->saveForSuspend();
    BattleState saved = capture();
    EXPECT_TRUE(data()->isSaveDataOfBattle());
    // Rules out a comparison of zero with zero, which would pass even if the times were not saved.
    EXPECT_GT(saved.totalWait, 0.0);
    EXPECT_GT(saved.totalTime, 0.0f);

    killAndResume();
    expectSameState(saved, capture());
}

TEST_F(BattleSuspendSaveTest, WithoutQuickSavesTheFullSaveAloneIsResumed) {
    startBattle(fixture("battle_normal.json"));
    data()->getUnitByNumber(1)->setHP(77);
    data()->saveAll();
    BattleState saved = capture();
    killAndResume();
    expectSameState(saved, capture());
}

TEST_F(BattleSuspendSaveTest, SavesAreByteInvertedAtRestAndReadableAgain) {
    startBattle(fixture("battle_normal.json"));
    data()->saveAllFast();
    // Starting the battle writes the full save and the call above the quick one, so each of the
    // seven IDs must have a file by now.
    for (int id = 1; id <= 7; ++id) {
        std::string path = data()->savePathOfID(id);
        std::string raw = engine::Fixtures::readFile(path);
        ASSERT_FALSE(raw.empty()) << id;
        // The plist tag must not be readable in the raw bytes, while loadPlist undoes the
        // inversion and finds a dictionary.
        EXPECT_EQ(raw.find("<plist"), std::string::npos) << id;
        engine::RefPtr<SaveDataManager> saves = SaveDataManager::create();
        EXPECT_NE(saves->loadPlist(path), nullptr) << id;
    }
}

TEST_F(BattleSuspendSaveTest, QuickListsMergeAsFarAsBothReachAndKeepFullEntriesOtherwise) {
    // A full entry holds typed values and fields such as hp that the quick entry below does not
    // carry.
    auto entry = [](const char* wait) {
        RefDict* d = RefDict::create();
        d->set("wait", engine::FloatValue::create(std::stof(wait)));
        d->set("hp", engine::IntValue::create(10));
        return d;
    };
    // A quick entry holds its wait as text, as it is read from a quick save, and the merge has to
    // convert it.
    auto quick = [](const char* wait) {
        RefDict* d = RefDict::create();
        d->set("wait", engine::StringValue::create(wait));
        return d;
    };
    RefArray* full = RefArray::create();
    for (const char* w : {"100", "200", "300"}) full->append(entry(w));
    RefArray* fast = RefArray::create();
    fast->append(quick("150.5"));
    // An entry that is not a dictionary cannot be merged and must leave the full entry beside it
    // untouched.
    fast->append(engine::StringValue::create("not a save"));

    RefArray* merged = data()->restoreLoadDataOfUnitsFast(fast, full);
    ASSERT_EQ(merged->count(), 3u) << "no unit is lost when the quick list is shorter";
    // Traced by position: 100 is replaced by the quick 150.5, 200 stays because its quick entry is
    // unusable, and 300 stays because the quick list has ended.
    EXPECT_FLOAT_EQ(merged->atAs<RefDict>(0)->getAs<engine::FloatValue>("wait")->value(), 150.5f);
    EXPECT_FLOAT_EQ(merged->atAs<RefDict>(1)->getAs<engine::FloatValue>("wait")->value(), 200.0f);
    EXPECT_FLOAT_EQ(merged->atAs<RefDict>(2)->getAs<engine::FloatValue>("wait")->value(), 300.0f);
    // Without a quick list the full list itself is returned, not a copy.
    EXPECT_EQ(data()->restoreLoadDataOfUnitsFast(nullptr, full), full);

    RefArray* longer = RefArray::create();
    for (const char* w : {"1", "2", "3", "4"}) longer->append(quick(w));
    // Quick entries past the end of the full list are dropped, since there is no full entry to
    // complete them.
    EXPECT_EQ(data()->restoreLoadDataOfBattlesFast(longer, RefArray::create())->count(), 0u);
}

TEST_F(BattleSuspendSaveTest, SuspendWritesOnlyDuringANormalBattleWithAFullSave) {
    startBattle(fixture("battle_normal.json"));
    std::string stageFast = data()->savePathOfID(BattleDataManager::SAVE_DATA_ID_STAGE_FAST);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, true);
    system()->saveForSuspend();
    EXPECT_FALSE(engine::Files::shared().exists(stageFast)) << "never in the tutorial";
    // Each condition is restored before the next one is tried, so only one of them can be holding
    // back the save at a time.
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, false);
    system()->setInBattleFlag(false);
    system()->saveForSuspend();
    EXPECT_FALSE(engine::Files::shared().exists(stageFast)) << "never outside a battle";
    system()->setInBattleFlag(true);
    system()->saveForSuspend();
    // With both conditions met the file appears, which shows that its earlier absence came from
    // the flags.
    EXPECT_TRUE(engine::Files::shared().exists(stageFast));
}

TEST_F(BattleSuspendSaveTest, TheSaveMadeAsTheNextWaveIsChosenLeavesThatWaveItsFullLimits) {
    // The limits are pasted in as raw JSON, so the caller has to pass complete key and value
    // pairs.
    auto wave = [](const char* limits, const char* enemy) {
        return std::string("{\"vs_num\":1,") + limits + ",\"vss\":[" + character(enemy, 200) + "]}";
    };
    // The two waves have different limits, so a value carried over from the first wave can be told
    // from the second wave's own.
    const std::string wave1 = wave("\"battle_end_wait\":3000,\"battle_end_time\":50", "e");
    const std::string wave2 = wave("\"battle_end_wait\":5000,\"battle_end_time\":100", "f");
    startBattle(battleJSON({{"battle_count", "2"}, {"battles", "[" + wave1 + "," + wave2 + "]"}}));
    // The first wave's limits run down while its unit waits for its first action, which wins the wave.
    director()->onAction = [this](unsigned, bool) { data()->killEnemyOfAll(); };
    // Stops at the first action, before the won wave has been left.
    for (int i = 0; i < 5000 && director()->executors.empty(); ++i) step();
    // Confirms that the first wave has used up part of its limits, or there would be nothing to
    // carry over by mistake.
    ASSERT_LT(system()->getEndMonitor()->getCurrentWait(), 3000.0f);
    ASSERT_LT(system()->getEndMonitor()->getRemainingTimeInSeconds(), 50.0f);
    // The quick save of the next-wave phase is the last one before the app dies.
    ASSERT_TRUE(stepUntil(S::PHASE_NEXT_STAGE));
    ASSERT_EQ(data()->getRunningBattleDataIndex(), 1);

    killAndResume();
    BattleData* second = data()->getRunningBattleData();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(data()->getRunningBattleDataIndex(), 1);
    // Here -1 and TIME_INVALID mean that no remaining limit was saved, so the wave starts from the
    // limits in its own data.
    EXPECT_EQ(second->getBattleEndWaitSave(), -1) << "the first wave's wait left is not the second's";
    EXPECT_EQ(second->getBattleEndTimeSave(), BattleData::TIME_INVALID);
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN)) << "stopped in " << system()->getPhase();
    // Some wait may pass before the run phase is reached, so a little less than 5000 is accepted;
    // the first wave's remainder would lie below 3000.
    EXPECT_GT(system()->getEndMonitor()->getCurrentWait(), 4990.0f);
    EXPECT_EQ(system()->getEndMonitor()->getRemainingTimeInSeconds(), 100.0f);

    // Once the second wave runs, its quick save carries its own limits again.
    for (int i = 0; i < 60; ++i) step();
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN)) << "stopped in " << system()->getPhase();
    float waitLeft = system()->getEndMonitor()->getCurrentWait();
    system()->saveForSuspend();
    killAndResume();
    // The wait left is saved as a whole number with its fraction cut off: 4321.7 would come back
    // as 4321.
    EXPECT_EQ(data()->getRunningBattleData()->getBattleEndWaitSave(), static_cast<int>(waitLeft));
    EXPECT_LT(data()->getRunningBattleData()->getBattleEndTimeSave(), 100.0f);
    // The remaining limits belong to the running wave only, so the finished first wave must still
    // have none.
    EXPECT_EQ(data()->getBattleDataByIndex(0)->getBattleEndWaitSave(), -1);
}

TEST_F(BattleSuspendSaveTest, SavesWrittenAndReadUnderADecimalCommaLocaleResumeTheSameBattle) {
    startBattle(fixture("battle_normal.json"));
    playActions(2);
    // 37.5 and 187.25 need a decimal separator, so a number written by the rules of a comma locale
    // would change the file.
    data()->getUnitByNumber(1)->addAbnormalEffect(poison(3, 12, 37.5f));
    data()->getUnitByNumber(2)->setWait(187.25f);
    // The bytes of every save apart from its set's mark, which each save renews.
    auto files = [this] {
        std::vector<std::string> bytes;
        for (int id = 1; id <= 7; ++id) {
            // The bytes are inverted back to plain text first, or the key could not be found in
            // them.
            std::string text = SaveDataManager::invertedBytes(engine::Fixtures::readFile(data()->savePathOfID(id)));
            const std::string key = std::string("<key>") + BattleDataManager::SAVE_GENERATION_KEY + "</key>";
            size_t at = text.find(key);
            // If the key is missing, end stays npos and nothing is erased. Otherwise the text from
            // the key up to the closing string tag goes, and what remains is the same for each
            // mark.
            size_t end = at == std::string::npos ? at : text.find("</string>", at);
            if (end != std::string::npos) text.erase(at, end - at);
            bytes.push_back(text);
        }
        return bytes;
    };
    data()->saveAll();
    system()->saveForSuspend();
    const std::vector<std::string> inC = files();
    BattleState saved = capture();

    // Created only after the first saves, so those were written under the locale the test started
    // with. Where the locale is not installed, the test is skipped.
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no German locale";
    data()->saveAll();
    system()->saveForSuspend();
    // No frame has run between the two rounds of saves, so the same state must give the same
    // bytes.
    EXPECT_EQ(files(), inC) << "every number is written as in the C locale";
    // The resume also reads under the comma locale; a parser that stopped at the point would turn
    // 187.25 into 187.
    killAndResume();
    expectSameState(saved, capture());
    BattleAbnormalEffect* back = data()->getUnitByNumber(1)->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getEffectiveTurn(), 3);
    EXPECT_EQ(back->getEffectValue(), 12);
    EXPECT_EQ(back->getPercentage(), 37.5f);
    EXPECT_EQ(data()->getUnitByNumber(2)->getWait(), 187.25f);
}

}  // namespace

namespace {

TEST_F(BattleSuspendSaveTest, AResumeAfterAGrantedContinueKeepsThePartyRevived) {
    startBattle(fixture("battle_normal.json"));
    // A unit falls (the unit change quick-saves the fallen party), then the whole party does.
    int actions = 0;
    // The first action fells only unit 1, the second the whole party. The damage of 100000 is far
    // above the HP of the units, so one hit is enough.
    director()->onAction = [this, &actions](unsigned, bool) {
        if (++actions == 1) {
            data()->getUnitByNumber(1)->receiveDamage(100000);
        } else if (actions == 2) {
            for (engine::RefObject* o : *data()->getUnits()) static_cast<BattleCharacter*>(o)->receiveDamage(100000);
        }
    };
    // Has to be set before the party falls, as the battle goes on to the resurrection phase only
    // if the continue is granted.
    grantContinue = true;
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_CHANGE_UNIT_INIT));
    ASSERT_TRUE(stepUntil(S::PHASE_RESURRECTION_INIT));
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
    director()->onAction = nullptr;
    for (engine::RefObject* o : *data()->getUnits()) ASSERT_TRUE(static_cast<BattleCharacter*>(o)->isAlive());

    // The quick save made at the unit change still describes a fallen unit 1. If it were laid over
    // the revived party, that unit would be dead again.
    killAndResume();
    for (engine::RefObject* o : *data()->getUnits()) {
        auto* unit = static_cast<BattleCharacter*>(o);
        EXPECT_TRUE(unit->isAlive()) << "unit " << unit->getCharacterNumber() << " fell again on resume";
    }
}

// Plays an action as the views do: its hit lands on one frame, and only on the next does the
// executor go back to charging and the action complete.
class LandingDirector : public BattleActionDirectorInterface {
public:
    // Public so that the test can tell the frame after the hit from the frame that completes the
    // action.
    bool landed = false;
    bool init() { return true; }
    // Takes the next action off the queue and reports false when there is none. Resetting landed
    // gives each action its own hit frame.
    bool executeAction() override {
        action_ = BattleSystem::sharedSystem()->getDataManager()->getActionQueue()->dequeue();
        landed = false;
        return action_ != nullptr;
    }
    void update(float) override {
        BattleDataManager* data = BattleSystem::sharedSystem()->getDataManager();
        // Between actions there is nothing to play, so the frame is ignored.
        if (!action_) return;
        if (!landed) {
            // Set before the loop, so the action completes on the next frame even if no enemy is
            // alive to be hit.
            landed = true;
            for (engine::RefObject* o : *data->getEnemiesByAliveOfStage()) {
                static_cast<BattleCharacter*>(o)->receiveDamage(10);
                // Only the first living enemy takes the hit.
                break;
            }
            // Returning here keeps the phase unchanged for one frame, the half-done moment in
            // which the test suspends.
            return;
        }
        // The executor's wait rises only on this second frame. After the first frame the enemy has
        // lost HP while the executor has not yet paid for the action.
        if (BattleCharacter* executor = data->getCharacterByNumber(action_->getActionCharaNumber())) {
            executor->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
            executor->setWait(executor->getWait() + 250.0f);
        }
        // Dropped before the phase changes, so a further update cannot complete the same action
        // twice.
        action_.reset();
        BattleSystem::sharedSystem()->changePhase(BattleSystem::PHASE_BATTLE_FINISH_ACTION);
    }

private:
    // Keeps the action alive between the frame that lands its hit and the frame that completes it.
    engine::RefPtr<BattleActionData> action_;
};

// Differs from its base only in the director, so the rest of the battle is set up as in the other
// tests.
class LandingFactory : public SteppingFactory {
public:
    BattleActionDirectorInterface* createActionDirector() override { return engine::createWith<LandingDirector>(); }
};

class BattleSuspendDuringActionTest : public BattleSystemTest {
protected:
    LandingFactory landingFactory;
    LandingDirector* director() const { return static_cast<LandingDirector*>(system()->getActionDirector()); }
};

TEST_F(BattleSuspendDuringActionTest, ASuspendDuringAnActionNeitherRepeatsNorLosesIt) {
    startBattle(fixture("battle_normal.json"));
    // The second pass goes on with the battle resumed by the first, so it also shows that a
    // resumed battle can be suspended again.
    for (bool pausedInAction : {false, true}) {
        SCOPED_TRACE(pausedInAction ? "paused during the action" : "in the action");
        ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
        // Saved between two actions; this is the state a later suspend inside an action has to
        // fall back to.
        system()->saveForSuspend();
        BattleState between = capture();
        // The first frame of the action lands its hit; it completes on the next.
        ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_IN_ACTION_RUN, 5000));
        // The hit has landed and the phase is unchanged, so a save written now would hold the
        // damage without the executor's wait.
        ASSERT_TRUE(director()->landed);
        ASSERT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_IN_ACTION_RUN) << "the action has not completed";
        if (pausedInAction) {
            ASSERT_TRUE(system()->pause());
            // Two frames would be enough to complete the action, so they show that a paused battle
            // does not move on.
            step();
            step();
            ASSERT_TRUE(system()->isPause());
        }
        system()->saveForSuspend();

        killAndResume();
        // The resume returns to the moment before the action: the enemy has its 10 HP back and the
        // executor has not gained 250 wait, so the action can be played once, as a whole.
        expectSameState(between, capture());
    }
}

}  // namespace
