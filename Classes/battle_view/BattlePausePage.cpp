/*
 * Gives the pause pages their common start: entering the scene asks for set-up, and a flag lets it
 * through once.
 */
#include "battle_view/BattlePausePage.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"

void BattlePausePage::onEnter() {
    engine::Layer::onEnter();
    setupForLoadedCCB();
}

bool BattlePausePage::beginSetup() {
    if (configured_) return false;
    // Set before the work begins, so a nested call is refused too.
    configured_ = true;
    return true;
}

void BattlePausePage::setupButtons(std::initializer_list<PageButton> buttons, const engine::ControlCallback& action) {
    for (const PageButton& entry : buttons) {
        SOFT_ASSERT(entry.button, std::string(entry.member) + " is missing");
        // One missing button must not keep the others from working.
        if (!entry.button) continue;
        entry.button->setTag(entry.tag);
        entry.button->setTouchPriority(TOUCH_PRIORITY);
        entry.button->addTarget(action, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    }
}
