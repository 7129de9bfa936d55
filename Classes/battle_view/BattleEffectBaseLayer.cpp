/*
 * Sizes and places a layer from a rectangle and starts effects by passing itself to execute() as
 * their node; an effect must be set up before play().
 */
#include "battle_view/BattleEffectBaseLayer.h"

#include "battle_view/BattleEffect.h"
#include "engine/core/Guard.h"

BattleEffectBaseLayer* BattleEffectBaseLayer::create(const engine::Rect& rect) {
    auto* layer = engine::createWith<BattleEffectBaseLayer>();
    if (!layer) return nullptr;
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layer->setContentSize(rect.size);
    layer->setPosition(rect.origin);
    return layer;
}

void BattleEffectBaseLayer::play(BattleEffect* effect) {
    if (effect) effect->execute(this);
}
