/*
 * Lets the player leave a won battle with a tap once the closing animation is over. A finishing
 * timeline sets the complete flag and restarts the particles, and tapTaken() then chooses the next
 * battle phase.
 */
#include "result/BattleClearLayerForCCB.h"

#include "app/sound/SoundFiles.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "engine/gfx/ParticleEmitter.h"

BattleClearLayerForCCB* BattleClearLayerForCCB::createFromCcbi() {
    return readOverlay<BattleClearLayerForCCB, BattleClearLayerForCCBLoader>(
        fileForBattle(kFile, kPvPFile, kPvPTimeUpFile));
}

BattleClearLayerForCCB* BattleClearLayerForCCB::create() { return engine::createWith<BattleClearLayerForCCB>(); }

bool BattleClearLayerForCCB::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) {
    return false;
}

void BattleClearLayerForCCB::completedAnimationSequenceNamed(const std::string& name) {
    // Other timelines ending do not count, so the overlay is not complete after them.
    if (name != "Default Timeline copy" && name != "Default Timeline2") return;
    setCompleteFlag();
    resetParticleByChildren();
}

void BattleClearLayerForCCB::resetParticleByChildren() {
    for (engine::Node* child : getChildren()) {
        // The type check must come before the static_cast, which verifies nothing itself.
        if (engine::ParticleEmitter::isEmitter(child)) static_cast<engine::ParticleEmitter*>(child)->resetSystem();
    }
}

void BattleClearLayerForCCB::tapTaken(BattleSystem* system) {
    BattleStageData* stage = system->getDataManager() ? system->getDataManager()->getStageData() : nullptr;
    if (stage && stage->isSetBattleAfterEffect()) {
        system->changePhase(BattleSystem::PHASE_BATTLE_AFTER_EFFECT_INIT);
        // Comes last because it can destroy this layer; no member may be used afterwards.
        removeFromParent(true);
        return;
    }
    system->soundEffectPlayWithDelayAndFilepath(0.0f, sound_files::kDecide);
    system->changePhase(BattleSystem::PHASE_GOTO_WEB);
}
