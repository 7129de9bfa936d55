/*
 * Presents three buttons that share one handler, told apart by tag. The handler does not build the
 * sound lists itself: it sets the managing scene's running layer id, and the scene acts on that.
 * Leaving goes through the scene manager instead.
 */
#include "devtools/TestSoundCategorySelectLayer.h"

#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestSoundScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"

TestSoundCategorySelectLayer* TestSoundCategorySelectLayer::create() {
    return engine::createWith<TestSoundCategorySelectLayer>();
}

bool TestSoundCategorySelectLayer::init() {
    if (!VQLayer::init()) return false;
    // Has to come before initSubLayers, which places the buttons from the content size.
    setContentSize(VQScene::getVisibleSize());
    setPosition(engine::Vec2());
    initSubLayers();
    return true;
}

void TestSoundCategorySelectLayer::initSubLayers() {
    const char* const titles[] = {"SE", "BGM", "BACK"};
    const int tags[] = {TAG_SE, TAG_BGM, TAG_BACK};
    const engine::Size size = getContentSize();
    for (int i = 0; i < 3; ++i) {
        engine::Button* button = createButton(titles[i], tags[i]);
        // Buttons sit 100, 200 and 300 below the top edge; for a height of 960 that is y = 860,
        // 760 and 660.
        button->setPosition(engine::Vec2(size.width / 2, size.height - static_cast<float>(i + 1) * 100));
        addChild(button);
    }
}

engine::Button* TestSoundCategorySelectLayer::createButton(const std::string& title, int tag) {
    engine::Button* button = engine::Button::create(title, "Helvetica-Bold", 36 * DevToolsControls::designScale());
    // buttonOfAction switches on this tag, so a new button needs a tag of its own and a case
    // there.
    button->setTag(tag);
    button->addTarget(this, &TestSoundCategorySelectLayer::buttonOfAction,
                      engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    return button;
}

void TestSoundCategorySelectLayer::buttonOfAction(engine::RefObject* sender, engine::ControlEvent /*event*/) {
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (!button) return;
    // SE and BGM do nothing when no scene manages the layer; BACK does not depend on it.
    VQScene* scene = managedScene();
    switch (button->getTag()) {
        case TAG_SE:
            if (scene) scene->changeRunningLayerId(TestSoundScene::LAYER_CREATE_SE);
            break;
        case TAG_BGM:
            if (scene) scene->changeRunningLayerId(TestSoundScene::LAYER_CREATE_BGM);
            break;
        case TAG_BACK:
            SceneManager::sharedManager()->pop();
            break;
        default:
            break;
    }
}
