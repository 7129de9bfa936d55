/*
 * Hands out the creators that turn names and ids into motions and effects. Callers go through
 * current(), which answers the installed object or a shared default whose virtual methods forward
 * to the static motion and effect creators. A subclass that overrides one method keeps the
 * forwarding of the others.
 */
#include "battle_view/BattleDirectionCreators.h"

#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/BattleEffectCreator.h"
#include "battle_view/BattleLayerEffect.h"

namespace {
BattleDirectionCreators* g_installed = nullptr;
}  // namespace

BattleDirectionCreators& BattleDirectionCreators::current() {
    static BattleDirectionCreators defaults;
    return g_installed ? *g_installed : defaults;
}

// Only the pointer is stored, so the installed object has to stay alive until another one, or
// null, is installed.
void BattleDirectionCreators::install(BattleDirectionCreators* creators) { g_installed = creators; }

BattleCharacterMotion* BattleDirectionCreators::createMotionByName(const std::string& name) {
    return BattleCharacterMotionCreator::createByName(name);
}

BattleLayerEffect* BattleDirectionCreators::createEffectByName(const std::string& name) {
    return BattleEffectCreator::createEffectByName(name);
}

BattleLayerEffect* BattleDirectionCreators::createEffectByID(int id) { return BattleEffectCreator::createEffectByID(id); }

BattleLayerEffect* BattleDirectionCreators::createCharacterSerifEffect(BattleCharacter* character, float delay,
                                                                       float duration, const std::string& text) {
    return BattleEffectCreator::createCharacterSerifEffect(character, delay, duration, text);
}
