/*
 * Pops a single picture open 150 units above a point, holds it and flattens it again. Setup places
 * the effect and loads the picture, and play animates it before handing over to the base class, so
 * setup must run first.
 */
#include "battle_view/CriticalEffect.h"

#include "app/data/ResourcesManager.h"
#include "battle_view/BattleEffectIDs.h"
#include "engine/action/Delay.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/Sprite.h"

CriticalEffect::~CriticalEffect() = default;

void CriticalEffect::setup(engine::RefDict* dictionary, const engine::Vec2& point) {
    id_ = EFFECT_ID_CRITICAL;
    filepath_ = "critical";
    waitFinish_ = false;
    duration_ = 1.5f;
    setPosition(point);
    BattleLayerEffect::setup(dictionary);
    sprite_ = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", "critical_2.png"));
    if (sprite_) {
        sprite_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        sprite_->setPosition(engine::Vec2(0, 150));
        addChild(sprite_.get());
    }
}

void CriticalEffect::play(engine::Node* node) {
    if (!sprite_) {
        finish();
        return;
    }
    // The resting scale is read before the picture is flattened, because the sequence returns to
    // it. The steps take 1.2 s of the 1.5 s duration.
    float sx = sprite_->getScaleX();
    float sy = sprite_->getScaleY();
    sprite_->setScaleY(0);
    sprite_->runAction(engine::Sequence::create(
        {engine::Scale::createTo(0.1f, sx * 1.5f, sy * 1.5f), engine::Scale::createTo(0.1f, sx, sy),
         engine::Delay::create(0.9f), engine::Scale::createTo(0.1f, sx, 0.0f)}));
    BattleLayerEffect::play(node);
}
