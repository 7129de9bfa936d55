#include "battle_view/BattlePausingStandIn.h"

#include "engine/core/Guard.h"

BattlePausingStandIn* BattlePausingStandIn::create() { return engine::createWith<BattlePausingStandIn>(); }

bool BattlePausingStandIn::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void BattlePausingStandIn::setupWithRect(const engine::Rect& rect) {
    setContentSize(rect.size);
    setPosition(rect.origin);
}

bool BattlePausingStandIn::onTouchBegan(engine::Touch*) { return true; }

void BattlePausingStandIn::onTouchEnded(engine::Touch*) {
    // The root may dismiss the modal, and with it this layer, from inside the report.
    engine::RetainGuard keep(this);
    if (action_) action_(reported_);
}
