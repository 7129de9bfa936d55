/*
 * Maps an effect id to a newly created particle effect; an unknown id gives null, so a caller has
 * to check the result before using it.
 */
#include "battle_view/BattleParticleEffectCreator.h"

#include "battle_view/BattleEffectIDs.h"
#include "battle_view/ParticleSystemEffect.h"

BattleLayerEffect* BattleParticleEffectCreator::createByID(int id) {
    switch (id) {
        case EFFECT_ID_ATTACK_NORMAL_SLASH: return ParticleEffectSlash::create();
        case EFFECT_ID_EXPLOSION_DOME: return ParticleEffectExplosion::create();
        case EFFECT_ID_FLARE_WIDE: return ParticleEffectFlareWide::create();
        case EFFECT_ID_POISON: return ParticlePoison::create();
        default: return nullptr;
    }
}
