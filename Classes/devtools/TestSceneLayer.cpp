/*
 * Offers a menu for trying out the scene manager's stack operations. Each item carries a tag, and
 * callbackMenuAction picks the operation by that tag alone. The layer does not ask the manager how
 * deep it is: whoever opens a scene tells it through setStackLevel, so the level passes from the
 * old layer to the new scene. The random background makes it easier to see that a different scene
 * has arrived.
 */
#include "devtools/TestSceneLayer.h"

#include <cstdio>

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestScene.h"
#include "engine/node/ColorLayer.h"
#include "engine/platform/Random48.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TextMenuItem.h"

namespace {

unsigned char randomComponent() { return static_cast<unsigned char>(engine::Random48::shared().nextIndex(255)); }

}  // namespace

TestSceneLayer* TestSceneLayer::create() { return engine::createWith<TestSceneLayer>(); }

bool TestSceneLayer::init() {
    if (!VQLayer::init()) return false;
    // -1 stands for a level not yet given; the label then reads "Stack Level" without a number,
    // and a scene pushed from here gets level 0.
    stackLevel_ = -1;
    const engine::Size visible = VQScene::getVisibleSize();
    const engine::Vec2 origin = VQScene::getVisibleOrigin();
    const unsigned char r = randomComponent();
    const unsigned char g = randomComponent();
    const unsigned char b = randomComponent();
    addChild(engine::ColorLayer::create(engine::Rgba8{r, g, b, 255}, visible.width, visible.height));

    engine::TextLabel* label = engine::TextLabel::create("Stack Level", "Arial", 24 * DevToolsControls::designScale());
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height - 10));
    // The tag is how setStackLevel finds this label again, as no pointer to it is kept.
    addChild(label, 0, TAG_LEVEL_LABEL);

    const char* const texts[] = {"Push Scene", "Replace Scene", "Pop Scene", "Pop to Root Scene",
                                 "Pop to StackLevel:3 Scene", "[Back]"};
    // Parallel to texts: entry i of both arrays describes the same item, so they must be changed
    // together, along with the loop's bound of 6.
    const int tags[] = {TAG_PUSH, TAG_REPLACE, TAG_POP, TAG_POP_TO_ROOT, TAG_POP_TO_LEVEL_3, TAG_BACK};
    engine::Menu* menu = engine::Menu::create();
    float itemHeight = 0;
    for (int i = 0; i < 6; ++i) {
        engine::TextMenuItem* item =
            engine::TextMenuItem::create(texts[i], "Arial", 24 * DevToolsControls::designScale(),
                                         {this, &TestSceneLayer::callbackMenuAction});
        item->setTag(tags[i]);
        itemHeight = item->getContentSize().height;
        menu->addChild(item);
    }
    // The padding is the height of the last item made, which leaves a gap of about one line
    // between neighbours.
    menu->alignItemsVerticallyWithPadding(itemHeight);
    menu->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    addChild(menu);
    return true;
}

void TestSceneLayer::setStackLevel(int level) {
    stackLevel_ = level;
    char text[48];
    // The longest int takes 11 characters, so the text needs at most 26 bytes with its terminator
    // and fits the buffer.
    std::snprintf(text, sizeof text, "Stack Level - %d", level);
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(TAG_LEVEL_LABEL))) label->setString(text);
}

void TestSceneLayer::callbackMenuAction(engine::RefObject* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    // The tag belongs to Node, so a sender of another kind, or null, cannot select an action.
    if (!node) return;
    SceneManager* scenes = SceneManager::sharedManager();
    switch (node->getTag()) {
        case TAG_PUSH:
            // The level is set on the scene that push returns, and the cast skips this if that is
            // not a TestScene. From level 2, the new scene shows 3.
            if (auto* scene = dynamic_cast<TestScene*>(scenes->push(scene_def::TEST_SCENE, scene_def::SLIDE_IN_RIGHT, 0.5f)))
                scene->setStackLevel(stackLevel_ + 1);
            break;
        case TAG_REPLACE:
            // A replacement takes this scene's place in the stack, so it inherits the level
            // unchanged.
            if (auto* scene = dynamic_cast<TestScene*>(scenes->replace(scene_def::TEST_SCENE, scene_def::FADE_WHITE, 0.5f)))
                scene->setStackLevel(stackLevel_);
            break;
        case TAG_POP: scenes->pop(); break;
        case TAG_POP_TO_ROOT:
        // "[Back]" and "Pop to Root Scene" deliberately share one action.
        case TAG_BACK: scenes->popToRoot(); break;
        case TAG_POP_TO_LEVEL_3: scenes->popToStackLevel(3); break;
        default: break;
    }
}
