/*
 * Shows one scene file with a Back button laid over it, so that the file can be looked at and left
 * again.
 */
#include "devtools/TestCCBuilderScene.h"

#include "app/framework/SceneManager.h"
#include "app/framework/VQCCBuilder.h"
#include "devtools/DevToolsControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"

TestCCBuilderScene* TestCCBuilderScene::create() { return engine::createWith<TestCCBuilderScene>(); }

bool TestCCBuilderScene::init() {
    if (!VQScene::init()) return false;
    engine::Button* back = engine::Button::create("Back", "Helvetica-Bold", 32 * DevToolsControls::designScale());
    back->setZoomOnTouchDown(false);
    back->setAnchorPoint(engine::Vec2());
    // With the anchor at the lower left corner, x is the visible width less the button's: 640 and
    // 100 give 540.
    back->setPosition(engine::Vec2(getVisibleSize().width - back->getContentSize().width, 10));
    back->addTarget([](engine::RefObject*, engine::ControlEvent) { SceneManager::sharedManager()->pop(); },
                    engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    // The button is a child of the loaded node, so without the file it is not shown either.
    if (engine::Node* node = VQCCBuilder::setCcNode(kFile)) {
        node->addChild(back);
        addChild(node);
    }
    return true;
}
