#pragma once

#include <string>

#include "engine/gfx/Sprite.h"

class BattleStatusEffect;

// One buff or ailment icon of a status row. It glides to its slot after each layout.
class BattleAddedEffectIcon : public engine::Sprite {
public:
    enum Category { CATEGORY_ABNORMAL = 1, CATEGORY_BUFF = 2 };
    // Closer than this to the slot, the slide lands.
    static constexpr float kLandingDistance = 0.5f;

    bool init() override;
    virtual void setupWithEffect(BattleStatusEffect* effect);
    void updateWithEffect(BattleStatusEffect* effect);

    // Stores the slot and starts the slide towards it.
    void setDefaultPosition(const engine::Vec2& position);
    void moveToDefaultPosition();
    void update(float dt) override;
    // The picture under "images/battle"; an empty name or a missing file changes nothing.
    void updateTexture(const std::string& fileName);

    // "" for a type without picture.
    static std::string getIconFileNameForAbnormalType(int type);
    static std::string getIconFileNameForUpBuffType(int type);
    static std::string getIconFileNameForDownBuffType(int type);

    virtual int getCategory() const { return category_; }
    virtual int getEffectType() const { return effectType_; }
    virtual int getEffectValue() const { return effectValue_; }
    virtual int getTurn() const { return turn_; }
    virtual const engine::Vec2& getDefaultPosition() const { return defaultPosition_; }

protected:
    int category_ = 0;
    int effectType_ = 0;
    int effectValue_ = 0;
    int turn_ = 0;
    engine::Vec2 defaultPosition_;
};
