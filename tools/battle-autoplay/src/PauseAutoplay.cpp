/*
 * Leads a running battle to surrender, one tap per frame at most. Each call reads the battle
 * phase, counts finished actions, and once enough are played looks at what is on screen to pick
 * the next button: stop, give-up, surrender. No stage of the sequence is stored, so a tap that had
 * no effect is simply made again on a later call.
 */
#include "PauseAutoplay.h"

#include "AutoplayNodes.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleMenuLayer.h"
#include "battle_view/BattlePausingLayer.h"
#include "battle_view/BattleProgressController.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/Button.h"
#include "result/BattleContinueLayer.h"

PauseAutoplay::Tap PauseAutoplay::step() {
    Tap tap;
    BattleSystem* system = BattleSystem::existingSystem();
    if (giveUpAfter_ <= 0 || done_ || !system) return tap;
    const int phase = system->getPhase();
    // Counts entries into the phase, not frames spent in it: 22, 23, 23, 20, 23 adds two.
    if (phase != lastPhase_) {
        lastPhase_ = phase;
        if (phase == BattleSystem::PHASE_BATTLE_FINISH_ACTION) ++actions_;
    }
    if (actions_ < giveUpAfter_ || !engine::TouchDispatcher::shared().isDispatchEnabled()) return tap;

    engine::Node* scene = engine::Director::shared().runningScene();
    auto* overlay = autoplay::findUnder<BattlePausingLayer>(scene);
    // A hidden overlay counts as none, so the stop button is tried again.
    if (!autoplay::isShown(overlay)) overlay = nullptr;
    engine::Control* button = nullptr;
    if (!overlay) {
        // Pressed again while the pause was refused or has not opened yet.
        const bool idle = (phase == BattleSystem::PHASE_BATTLE_RUN || phase == BattleSystem::PHASE_BATTLE_IN_ACTION_RUN) &&
                          system->getRequestedPhase() == phase;
        if (!idle) return tap;
        auto* controller = autoplay::findUnder<BattleProgressController>(scene);
        button = controller ? controller->getStopButton() : nullptr;
        tap.what = "stop";
    } else if (BattleContinueLayer* confirm = autoplay::findUnder<BattleContinueLayer>(
                   overlay, [](const BattleContinueLayer* s) { return s->isGiveupMode(); })) {
        button = confirm->getSurrenderButton();
        tap.what = "pressToSurrender";
    } else {
        // The cast gives null when the bottom layer is no menu, and the call then ends without a
        // tap.
        auto* menu = dynamic_cast<BattleMenuLayer*>(overlay->getLayerStack()->at(0));
        button = menu ? menu->getGiveupButton() : nullptr;
        tap.what = "menu give-up";
    }
    // A fresh Tap, because what may already be filled in though nothing was pressed.
    if (!autoplay::isPressable(button)) return Tap();
    tap.point = autoplay::centreOf(button);
    tap.made = true;
    done_ = tap.what == "pressToSurrender";
    engine::TouchDispatcher::shared().tap(tap.point);
    return tap;
}
