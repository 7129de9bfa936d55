#pragma once

#include <map>
#include <string>

#include "engine/core/Geometry.h"

class BattleCharacter;
class BattleCharacterLayer;
class BattleLayerEffect;

// Makes every battle effect, by id or by the name direction files write; builds the
// ready-made effects the battle shows without a direction entry. Each answer is new and
// autoreleased, or null.
class BattleEffectCreator {
public:
    // 2-29 here, 30-37 particles, above 37 scene files; anything else none.
    static BattleLayerEffect* createEffectByID(int id);
    // Ids 0-33, 36, 38-42, 44, 45 with their names.
    static std::map<int, std::string> effectNames();
    // "" for an id without a name.
    static std::string getEffectName(int id);
    // 0 for a name outside the table.
    static int effectIDByName(const std::string& name);
    static BattleLayerEffect* createEffectByName(const std::string& name);

    // A balloon (id 8) that never waits.
    static BattleLayerEffect* createCharacterSerifEffect(BattleCharacter* character, float delay, float duration,
                                                         const std::string& text);
    // Drop type 1 heart, 2 crystal over the layer's character (id 41); else none.
    static BattleLayerEffect* createRecoveryEffectOfDropItem(BattleCharacterLayer* layer, int type, float delay,
                                                             float duration);
    // Drop type 3 coin, 4 mana, 5 box on the stage (id 42); else none.
    static BattleLayerEffect* createCollectedEffectOfDropItem(int type, float delay, float duration);
    // Figures of ids 6 and 7 at point.
    static BattleLayerEffect* createHPRecoveryValueOfDropItem(int value, const engine::Vec2& point, float delay,
                                                              float duration);
    static BattleLayerEffect* createMPChargeValueOfDropItem(int value, const engine::Vec2& point, float delay,
                                                            float duration);
};
