/*
 * Compares each frame's scene id and battle phase with the previous ones and turns the differences
 * into trace lines, a seeding of the battle, an outcome and a suspend flag. afterFrame handles
 * entering and leaving a battle scene, lets the autoplay take its step, then passes the current
 * phase to observePhase, which acts only on a change. lastScene_ and lastPhase_ carry the
 * comparison from call to call, so the calls must come in frame order.
 */
#include "BattleWatcher.h"

#include <sstream>

#include "app/framework/SceneDef.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"

namespace host {

BattleWatcher::BattleWatcher(Settings settings, std::function<void(const std::string&)> trace)
    : settings_(settings), trace_(std::move(trace)), autoplay_(settings.policy) {
    autoplay_.setContinueChoice(settings.continueChoice);
    autoplay_.setGiveUpAfter(settings.giveUpAfter);
}

namespace {

// The boss case test plays its cases as normal battles.
bool isBattleScene(int id) { return id == scene_def::BATTLE_SCENE || id == scene_def::TEST_BATTLE_BOSS_SCENE; }

}  // namespace

void BattleWatcher::afterFrame(int sceneId) {
    const bool battle = isBattleScene(sceneId);
    if (!battle) {
        // lastScene_ still holds the previous frame's scene here, so the line is traced once, on
        // the frame of the change.
        if (isBattleScene(lastScene_) && sceneId == scene_def::WEB_SCENE)
            trace_("battle leaves for the web hub");
        lastScene_ = sceneId;
        // Forgets the phase, so the next battle reports its first phase even when this one ended
        // in the same phase.
        lastPhase_ = -1;
        return;
    }
    // Right after the frame on which the scene came to run, as the simulator does.
    if (!isBattleScene(lastScene_) && settings_.seed >= 0) BattleAutoplay::seedBattle(settings_.seed);
    // Must follow the seed check, which needs the previous scene to tell the first battle frame
    // from the later ones.
    lastScene_ = sceneId;

    const BattleAutoplay::Tap tap = autoplay_.step();
    if (tap.kind == BattleAutoplay::Tap::COMMAND) {
        std::ostringstream line;
        line << "battle tap unit " << tap.command.unit << " slot " << tap.command.slot << " at (" << tap.point.x << ", "
             << tap.point.y << ")";
        trace_(line.str());
    } else if (tap.kind == BattleAutoplay::Tap::OVERLAY) {
        trace_("battle tap overlay " + tap.overlay);
    } else if (tap.kind == BattleAutoplay::Tap::PAUSE || tap.kind == BattleAutoplay::Tap::CONTINUE) {
        std::ostringstream line;
        line << "battle tap " << tap.control << " at (" << tap.point.x << ", " << tap.point.y << ")";
        trace_(line.str());
    }
    if (BattleSystem* system = BattleSystem::existingSystem()) observePhase(system->getPhase());
}

void BattleWatcher::observePhase(int phase) {
    if (phase == lastPhase_) return;
    lastPhase_ = phase;
    BattleSystem* system = BattleSystem::existingSystem();
    switch (phase) {
        case BattleSystem::PHASE_SETUP_STAGE: {
            BattleDataManager* data = system->getDataManager();
            BattleStageData* stage = data ? data->getStageData() : nullptr;
            // The stage index counts from 0: index 0 of 1 stage is traced as "1/1".
            if (stage)
                trace_("battle wave " + std::to_string(stage->getStageIndex() + 1) + "/" +
                       std::to_string(stage->getBattleCount()));
            break;
        }
        case BattleSystem::PHASE_CLEAR_INIT:
            outcome_ = "clear";
            trace_("battle clear");
            break;
        case BattleSystem::PHASE_GAME_OVER_INIT:
            outcome_ = "gameover";
            trace_("battle game over");
            break;
        case BattleSystem::PHASE_RESURRECTION_INIT:
            trace_("battle revived");
            break;
        case BattleSystem::PHASE_DRAW_INIT:
            outcome_ = "draw";
            trace_("battle draw");
            break;
        default: break;
    }
    // The flag is never cleared, so a second battle that reaches the phase neither traces nor asks
    // again.
    if (settings_.suspendAtPhase >= 0 && phase == settings_.suspendAtPhase && !suspendDue_) {
        suspendDue_ = true;
        trace_("battle suspended at phase " + std::to_string(phase));
    }
}

}  // namespace host
