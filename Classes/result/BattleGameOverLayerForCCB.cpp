/*
 * Lets the end of the lost battle's timeline open the overlay for a tap, and turns that tap into a
 * sound and a phase change. The base class reads the file and filters the touches.
 */
#include "result/BattleGameOverLayerForCCB.h"

#include "app/sound/SoundFiles.h"
#include "battle/BattleSystem.h"

BattleGameOverLayerForCCB* BattleGameOverLayerForCCB::createFromCcbi() {
    return readOverlay<BattleGameOverLayerForCCB, BattleGameOverLayerForCCBLoader>(
        fileForBattle(kFile, kPvPFile, kPvPTimeUpFile));
}

BattleGameOverLayerForCCB* BattleGameOverLayerForCCB::create() { return engine::createWith<BattleGameOverLayerForCCB>(); }

void BattleGameOverLayerForCCB::completedAnimationSequenceNamed(const std::string& name) {
    // Any other timeline name leaves the flag down, so taps still do nothing.
    if (name == "Default Timeline" || name == "Default Timeline2") setCompleteFlag();
}

// No after-battle effect branch: a lost battle always goes straight to the web hub.
void BattleGameOverLayerForCCB::tapTaken(BattleSystem* system) {
    system->soundEffectPlayWithDelayAndFilepath(0.0f, sound_files::kDecide);
    system->changePhase(BattleSystem::PHASE_GOTO_WEB);
}
