#pragma once

#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Layer.h"

class BattleAbnormalEffect;
class BattleAddedEffectIcon;
class BattleBuffEffect;
class BattleCharacter;

// A character's buff and ailment icons in a fixed order of kinds, each gliding to its slot.
// A kind without a picture (the recovery buff) gets no icon and leaves no gap.
class BattleAddedEffectsLayer : public engine::Layer {
public:
    static BattleAddedEffectsLayer* create();
    bool init() override;

    // Full refresh from the character's effects; nothing without a character.
    virtual void updateWithCharacter(BattleCharacter* character);
    BattleAddedEffectIcon* getIcon(int category, int type) const;
    void removeEffectIcon(int category, int type);
    void addBuffIcon(BattleBuffEffect* effect);
    void addAbnormalIcon(BattleAbnormalEffect* effect);
    // A buff that changes sign gets a new icon.
    void updateBuffIconWithEffect(BattleBuffEffect* effect);
    void updateAbnormalIconWithEffect(BattleAbnormalEffect* effect);
    void updateIconsPosition();
    // Slot n at (14 + 30 n, 18), n = 0-8.
    static std::vector<engine::Vec2> getIconPositions();
    // Under a stage character: scaled 0.6, mirrored for an enemy.
    virtual void setupForCharacterLayer(BattleCharacter* character);
    void setupForUnitStatusLayer(BattleCharacter* character) { (void)character; }
    virtual engine::RefArray* getIcons() const { return icons_.get(); }

private:
    void addIcon(BattleAddedEffectIcon* icon);

    engine::RefPtr<engine::RefArray> icons_;
};
