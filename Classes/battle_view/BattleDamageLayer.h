#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/RefDict.h"
#include "engine/node/RgbaNode.h"

// A free-standing damage counter: each display adds to the total and shows the hit and the
// total (or the recovery) over its centre. Nothing in the battle makes one.
class BattleDamageLayer : public engine::RgbaNode {
public:
    using Callback = void (engine::RefObject::*)(BattleDamageLayer*);

    static BattleDamageLayer* create() { return engine::createWith<BattleDamageLayer>(); }
    bool init() override;

    int getLastDamage() const { return lastDamage_; }
    int getTotalDamage() const { return totalDamage_; }

    // Moves to point; the dictionary gets "damage_value_total".
    void displayDamage(const engine::Vec2& point, engine::RefDict* dictionary);
    // Fades out in 1 s and removes itself.
    void fadeOutDamage();
    void resetParameters();
    // Not retained.
    void setCallBackFunction(engine::RefObject* target, Callback selector);
    void finishNotification();

private:
    int lastDamage_ = 0;
    int totalDamage_ = 0;
    engine::RefObject* target_ = nullptr;
    Callback selector_ = nullptr;
};
