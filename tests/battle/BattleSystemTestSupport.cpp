#include "BattleSystemTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/ATManager.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleCharacter.h"
#include "engine/platform/Files.h"
#include "engine/testing/Fixtures.h"

BattleAbnormalEffect* poison(int turns, int value, float percentage) {
    BattleAbnormalEffect* effect = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    effect->setEffectiveTurn(turns);
    effect->setEffectValue(value);
    effect->setPercentage(percentage);
    return effect;
}

// The name is pasted in without escaping, so it must not contain quotes or backslashes.
std::string character(const std::string& name, int hp) {
    return "{\"name\":\"" + name + "\",\"hp\":" + std::to_string(hp) +
           ",\"atk\":100,\"def\":50,\"spd\":50,\"attribute\":1,\"m_command_id1\":1}";
}

// Values are raw JSON text, so a string needs its own quotes, as in "\"k-1\"". An override
// replaces the value of a key in place, and an unknown key is added at the end. When a key is
// given twice, the later one wins.
std::string battleJSON(const Keys& overrides) {
    Keys keys = {{"key", "\"k-1\""},
                 {"battle_count", "1"},
                 {"commands", "[{\"id\":1,\"name\":\"Hit\",\"type\":1,\"target\":1,\"wait\":120}]"},
                 {"mys", "[" + character("a", 300) + "]"},
                 {"battles", "[{\"vss\":[" + character("e", 200) + "]}]"}};
    for (const auto& o : overrides) {
        bool replaced = false;
        for (auto& k : keys) {
            if (k.first == o.first) {
                k.second = o.second;
                replaced = true;
            }
        }
        if (!replaced) keys.push_back(o);
    }
    std::string text = "{";
    for (const auto& k : keys) {
        if (!k.second) continue;
        // Tests what has been written, not the position in the list, so leaving out the first key
        // does not produce a leading comma.
        if (text.size() > 1) text += ",";
        text += "\"" + k.first + "\":" + *k.second;
    }
    return text + "}";
}

// Returns false and records nothing when the queue is empty. Otherwise one entry goes into each of
// the three logs, so the same index describes the same action in all of them. The executor is
// already charging with its longer wait when onAction runs, so the callback sees, and may change,
// that later state.
bool SteppingDirector::executeAction() {
    BattleDataManager* data = BattleSystem::sharedSystem()->getDataManager();
    BattleActionData* action = data->getActionQueue()->dequeue();
    if (!action) return false;
    unsigned number = action->getActionCharaNumber();
    executors.push_back(number);
    forcing.push_back(action->isForcing());
    forcedIds.push_back(action->getForceCommandIDs());
    runningForced_ = action->isForcing();
    // The number may no longer belong to a character; the action is still logged and completed
    // then.
    if (BattleCharacter* executor = data->getCharacterByNumber(number)) {
        executor->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
        executor->setWait(executor->getWait() + 250.0f);
    }
    if (onAction) onAction(number, runningForced_);
    running_ = true;
    return true;
}

void SteppingDirector::update(float) {
    if (!running_) return;
    // Cleared before the request, so each action asks for its finish phase only once.
    running_ = false;
    BattleSystem::sharedSystem()->changePhase(runningForced_ ? BattleSystem::PHASE_FORCE_ACTION_FINISH
                                                             : BattleSystem::PHASE_BATTLE_FINISH_ACTION);
}

BattleActionDirectorInterface* SteppingFactory::createActionDirector() { return engine::createWith<SteppingDirector>(); }

BattleLogics* SteppingFactory::createLogics() { return engine::createWith<TestLogics>(); }

int TestLogics::hpPerItem = 0;
float TestLogics::mpPerItem = 0.0f;

void BattleSystemTest::SetUp() {
    EngineTest::SetUp();
    // These values are static and outlast a test, so without the reset one test's drop rules would
    // carry over into the next.
    TestLogics::hpPerItem = 0;
    TestLogics::mpPerItem = 0.0f;
    // The factory member installed itself when the fixture was constructed, so a system first
    // created by this call gets the stepping director and the test rules.
    system()->getLayerManager()->setBattleLayer(&views);
}

BattleDataManager* BattleSystemTest::data() const { return system()->getDataManager(); }

std::string BattleSystemTest::fixture(const std::string& name) {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    // Without the environment variable the directory is cut from the path of this source file, so
    // .../tests/battle/BattleSystemTestSupport.cpp gives .../tests/battle.
    std::string root = dir ? std::string(dir) + "/tests/battle" : std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/'));
    return engine::Fixtures::readFile(root + "/fixtures/" + name);
}

// The data must be stored before the first loading phase is requested. A failed assertion returns
// only from here, not from the calling test.
void BattleSystemTest::startBattle(const std::string& json) {
    ASSERT_TRUE(data()->saveBattleDataWithString(json));
    system()->changePhase(BattleSystem::PHASE_BATTLE_INIT);
    ASSERT_TRUE(stepUntil(BattleSystem::PHASE_BATTLE_RUN)) << "stopped in " << system()->getPhase();
}

// Returns the phase that was in force during this frame; the answer given below takes effect in
// the next one.
int BattleSystemTest::step(float dt) {
    BattleSystem* s = system();
    int phase = s->updateSystem(dt);
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    // A held phase is still logged, but gets no answer and stays until the model or the test moves
    // it.
    if (std::find(holdPhases.begin(), holdPhases.end(), phase) != holdPhases.end()) return phase;
    BattleDataManager* d = s->getDataManager();
    switch (phase) {
        case BattleSystem::PHASE_BATTLE_INIT_START:
            s->changePhase(BattleSystem::PHASE_BATTLE_INIT_RUN);
            break;
        case BattleSystem::PHASE_BATTLE_INIT_RUN:
            // Loading is spread over several frames, and the answer waits until the data setting
            // reaches 3.
            if (d->getDataSettingPhase() == 3) s->changePhase(BattleSystem::PHASE_BATTLE_INIT_FINISH);
            break;
        case BattleSystem::PHASE_BATTLE_INIT_FINISH:
            s->changePhase(BattleSystem::PHASE_SETUP_STAGE);
            break;
        case BattleSystem::PHASE_FIRST_CHANGE_UNIT_RUN:
            s->changePhase(BattleSystem::PHASE_PARTY_STATUS_INIT);
            break;
        case BattleSystem::PHASE_PARTY_STATUS_INIT:
            s->changePhase(BattleSystem::PHASE_STAGE_INFO_INIT);
            break;
        case BattleSystem::PHASE_STAGE_INFO_RUN:
            s->changePhase(BattleSystem::PHASE_STAGE_INFO_FINISH);
            break;
        case BattleSystem::PHASE_TALK_RUN:
            s->changePhase(BattleSystem::PHASE_BATTLE_START_INIT);
            break;
        case BattleSystem::PHASE_END_TALK_RUN:
            s->changePhase(BattleSystem::PHASE_BATTLE_DEAD_INIT);
            break;
        case BattleSystem::PHASE_BATTLE_DEAD_RUN:
            s->changePhase(BattleSystem::PHASE_BATTLE_DROP_COLLECT_INIT);
            break;
        case BattleSystem::PHASE_BATTLE_CHANGE_UNIT_RUN:
            s->getATManager()->finishAction();
            s->changePhase(BattleSystem::PHASE_BATTLE_RUN);
            break;
        case BattleSystem::PHASE_STAGE_WIN_RUN:
            s->changePhase(BattleSystem::PHASE_NEXT_STAGE);
            break;
        case BattleSystem::PHASE_CLEAR:
            s->changePhase(d->getStageData()->isSetBattleAfterEffect() ? BattleSystem::PHASE_BATTLE_AFTER_EFFECT_INIT
                                                                       : BattleSystem::PHASE_GOTO_WEB);
            break;
        case BattleSystem::PHASE_CONTINUE:
            if (grantContinue) {
                s->changePhase(BattleSystem::PHASE_RESURRECTION_INIT);
            } else {
                // With grantContinue at its default of false, a lost battle is given up and runs
                // on through game over to the web phase.
                d->setGiveUpFlag(true);
                s->changePhase(BattleSystem::PHASE_GAME_OVER_INIT);
            }
            break;
        case BattleSystem::PHASE_GAME_OVER:
        case BattleSystem::PHASE_BATTLE_AFTER_EFFECT_RUN:
            s->changePhase(BattleSystem::PHASE_GOTO_WEB);
            break;
        case BattleSystem::PHASE_RESURRECTION:
            s->changePhase(BattleSystem::PHASE_BATTLE_START_INIT);
            break;
        // Phases without a case are left to the model, which moves on by itself.
        default:
            break;
    }
    return phase;
}

// Runs at least one frame, even if the phase is already in force. On success the answer to that
// phase has already been requested, so a test that wants to stay in it must hold it. The default
// of 2000 frames at 0.04 is 80 seconds of battle time.
bool BattleSystemTest::stepUntil(int phase, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (step() == phase) return true;
    }
    return false;
}

// Saves nothing itself, so the new system finds only what was stored before. The views must be set
// again because the layer manager went with the old system. The phase log is not cleared and
// continues across the restart. On return the stage setup has been requested but has not started,
// unless the last phase is held.
void BattleSystemTest::killAndResume() {
    BattleSystem::Destroy();
    system()->getLayerManager()->setBattleLayer(&views);
    system()->changePhase(BattleSystem::PHASE_BATTLE_INIT);
    ASSERT_TRUE(stepUntil(BattleSystem::PHASE_BATTLE_INIT_FINISH));
}
