#include "battle_view/BattleDirectionCreators.h"

#include "battle_view/BattleCharacterMotionCreator.h"

namespace {
BattleDirectionCreators* g_installed = nullptr;
}  // namespace

BattleDirectionCreators& BattleDirectionCreators::current() {
    static BattleDirectionCreators defaults;
    return g_installed ? *g_installed : defaults;
}

void BattleDirectionCreators::install(BattleDirectionCreators* creators) { g_installed = creators; }

BattleCharacterMotion* BattleDirectionCreators::createMotionByName(const std::string& name) {
    return BattleCharacterMotionCreator::createByName(name);
}

BattleLayerEffect* BattleDirectionCreators::createEffectByName(const std::string&) { return nullptr; }

BattleLayerEffect* BattleDirectionCreators::createEffectByID(int) { return nullptr; }

BattleLayerEffect* BattleDirectionCreators::createCharacterSerifEffect(BattleCharacter*, float, float,
                                                                       const std::string&) {
    return nullptr;
}
