/*
 * Builds the skip button from its image, then sizes, places and wires it; addTo does the same and
 * attaches the result to a parent. Either step that yields null ends the creation, so callers have
 * to expect no button.
 */
#include "feature/FeatureSkipButton.h"

#include "app/data/ResourcesManager.h"
#include "app/framework/VQScene.h"
#include "engine/director/Director.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/ui/Button.h"

engine::Button* FeatureSkipButton::create(engine::ControlCallback action) {
    engine::NineSliceSprite* mark = engine::NineSliceSprite::create(ResourcesManager::makeFileUrl(kDirectory, kFile));
    if (!mark) return nullptr;
    engine::Button* button = engine::Button::create(nullptr, mark);
    if (!button) return nullptr;
    const float f = engine::Director::shared().contentScaleFactor();
    const engine::Size original = mark->getOriginalSize();
    button->setPreferredSize(engine::Size(original.width * f, original.height * f));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size visible = VQScene::getVisibleSize();
    const engine::Size sprite = mark->getContentSize();
    // The anchor is the middle, so this places the button's center 0.7 of the mark's size in from
    // the right and top edges: a mark 100 wide on a screen 640 wide gives x = 640 - 70 = 570.
    button->setPosition(engine::Vec2(visible.width - 0.7f * sprite.width, visible.height - 0.7f * sprite.height));
    button->setTouchPriority(kTouchPriority);
    button->setZoomOnTouchDown(true);
    button->addTarget(action, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    button->setTag(kTag);
    return button;
}

engine::Button* FeatureSkipButton::addTo(engine::Node* parent, engine::ControlCallback action) {
    engine::Button* button = create(std::move(action));
    if (button) parent->addChild(button, kZOrder, kTag);
    return button;
}
