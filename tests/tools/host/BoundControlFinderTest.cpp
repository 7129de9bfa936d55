/*
 * Tests how a control is located on a running screen from a scene file and a selector name, and
 * whether a touch could reach it. The first fixture writes a small scene file, loads it through
 * the registered root class and enters the scene; the finder then reads the same file and matches
 * its description against the live nodes. A failed search returns null and leaves its reason in
 * problem(). The last test builds a scene under the Director instead, because a modal layer
 * decides there which buttons can be pressed.
 */
#include <gtest/gtest.h>

#include "BoundControlFinder.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/VQScene.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/ui/Button.h"
#include "engine/core/Guard.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/ui/Control.h"
#include "support/EngineTest.h"

namespace {

// The file's root class; binds every control selector to a no-op.
class FinderTitle : public engine::Layer, public engine::SelectorResolver {
public:
    static FinderTitle* create() { return engine::createWith<FinderTitle>(); }
    // The test file binds its buttons with the kind "control", so no menu callback is needed.
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) override {
        return nullptr;
    }
    // Every selector gets the same empty callback. The tests look at which node is found and not
    // at what pressing it does.
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) override {
        return [](engine::RefObject*, engine::ControlEvent) {};
    }
};

// Two buttons share a position and differ by tag, as the title's social buttons do; the
// start button sits inside a plain node that is moved.
const char* const kFile = R"({
  "format": "vq-scene", "version": 1,
  "root": { "base": "Layer", "class": "FinderTitle", "size": [640, 960], "children": [
    { "base": "Button", "title": "Log in", "preferredSize": [160, 60], "position": [100, 80], "tag": 3,
      "selector": { "name": "onLogin", "kind": "control" } },
    { "base": "Button", "title": "Log out", "preferredSize": [160, 60], "position": [100, 80], "tag": 4,
      "selector": { "name": "onLogout", "kind": "control" } },
    { "base": "Node", "position": [20, 10], "children": [
      { "base": "Button", "title": "START", "preferredSize": [280, 88], "position": [300, 330],
        "selector": { "name": "onStart", "kind": "control" } } ] }
  ] }
})";

class BoundControlFinderTest : public EngineTest {
protected:
    // The asset and the loader must both be in place before read(), since the file names
    // FinderTitle as the class of its root. The scene is entered by hand because no Director runs
    // it here.
    void SetUp() override {
        EngineTest::SetUp();
        env.writeAsset("ccbi/title.ccbi", kFile);
        engine::LoaderRegistry::shared().registerLoader("FinderTitle", engine::NodeLoaderFor<FinderTitle>::loader());
        scene = engine::Scene::create();
        engine::Node* root = engine::SceneFileReader::create()->read("ccbi/title.ccbi");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        scene->onEnter();
    }
    void TearDown() override {
        // This pairs with the onEnter() of SetUp. The registry is shared between tests, so the
        // loader is taken out again as well.
        scene->onExit();
        engine::LoaderRegistry::shared().unregisterLoader("FinderTitle");
        EngineTest::TearDown();
    }
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(BoundControlFinderTest, FindsTheBoundButtonAndItsCentreOnScreen) {
    host::BoundControlFinder finder("ccbi/title.ccbi", "onStart");
    engine::Node* button = finder.find(scene.get());
    ASSERT_NE(button, nullptr) << finder.problem();
    EXPECT_TRUE(host::BoundControlFinder::isPressable(button));
    const engine::Vec2 centre = host::BoundControlFinder::centreOf(button);
    // The button's own position is (300, 330), but its parent node sits at (20, 10), so the centre
    // on screen is (320, 340). A finder that ignored the parent would answer 300 and 330.
    EXPECT_FLOAT_EQ(centre.x, 320);
    EXPECT_FLOAT_EQ(centre.y, 340);
}

// Both buttons sit at (100, 80) with the same size, so position alone would give the same node
// twice. The tags 3 and 4 from the file show that each selector led to its own button.
TEST_F(BoundControlFinderTest, ButtonsAtOnePositionAreToldApartByTag) {
    host::BoundControlFinder login("ccbi/title.ccbi", "onLogin");
    host::BoundControlFinder logout("ccbi/title.ccbi", "onLogout");
    ASSERT_NE(login.find(scene.get()), nullptr);
    ASSERT_NE(logout.find(scene.get()), nullptr);
    EXPECT_EQ(login.find(scene.get())->getTag(), 3);
    EXPECT_EQ(logout.find(scene.get())->getTag(), 4);
}

TEST_F(BoundControlFinderTest, DisabledOrHiddenButtonsAreNotPressable) {
    host::BoundControlFinder finder("ccbi/title.ccbi", "onStart");
    auto* button = dynamic_cast<engine::Control*>(finder.find(scene.get()));
    ASSERT_NE(button, nullptr);
    button->setEnabled(false);
    EXPECT_FALSE(host::BoundControlFinder::isPressable(button));
    // Enabling the button again leaves the hidden parent as the one reason for the next refusal.
    // The button's own visibility is not touched, so the check has to look at its ancestors too.
    button->setEnabled(true);
    button->getParent()->setVisible(false);
    EXPECT_FALSE(host::BoundControlFinder::isPressable(button));
}

// Each case fails at a later stage: the file cannot be read, then the file is read but lacks the
// selector, and last the selector exists but the given scene holds no FinderTitle.
TEST_F(BoundControlFinderTest, MissingFileSelectorOrRootClassIsExplained) {
    host::BoundControlFinder noFile("ccbi/none.ccbi", "onStart");
    EXPECT_EQ(noFile.find(scene.get()), nullptr);
    EXPECT_NE(noFile.problem().find("cannot read"), std::string::npos);

    host::BoundControlFinder noSelector("ccbi/title.ccbi", "onNothing");
    EXPECT_EQ(noSelector.find(scene.get()), nullptr);
    EXPECT_NE(noSelector.problem().find("binds nothing"), std::string::npos);

    host::BoundControlFinder elsewhere("ccbi/title.ccbi", "onStart");
    engine::RefPtr<engine::Scene> other(engine::Scene::create());
    EXPECT_EQ(elsewhere.find(other.get()), nullptr);
    EXPECT_NE(elsewhere.problem().find("no FinderTitle on screen"), std::string::npos);
}

}  // namespace

namespace {

// A fixture of its own, since this test needs the Director and a view but neither the title file
// nor its loader.
class BoundControlFinderModal : public EngineTest {};

// A modal over a scene: what lies beneath waits for it, unless the dispatcher asks it first.
TEST_F(BoundControlFinderModal, ButtonsBeneathAShownModalAreNotPressableUntilItGoes) {
    {
        engine::View* view = engine::View::create();
        view->setFrameSize(640, 960);
        engine::Director::shared().setView(view);
        VQScene* scene = VQScene::create();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
        engine::Button* beneath = engine::Button::create("Back", "Helvetica-Bold", 20);
        scene->getContentsLayer()->addChild(beneath);
        engine::Button* first = engine::Button::create("Alert", "Helvetica-Bold", 20);
        // A lower number is asked earlier by the touch dispatcher, so 10 below the modal's
        // priority puts this button ahead of the modal.
        first->setTouchPriority(ModalLayer::TOUCH_PRIORITY - 10);
        scene->getContentsLayer()->addChild(first);
        // Checked before the modal appears, so the refusal further down can come only from the
        // modal.
        EXPECT_TRUE(host::BoundControlFinder::isPressable(beneath));

        ModalLayer* modal = ModalLayer::create();
        engine::Button* inside = engine::Button::create("OK", "Helvetica-Bold", 20);
        modal->addContentsNode(inside);
        scene->displayModalLayer(modal);
        // The button beneath keeps its place and state; what changes is that the modal now takes
        // touches before it. The one with the earlier priority and the one inside the modal stay
        // pressable.
        EXPECT_FALSE(host::BoundControlFinder::isPressable(beneath));
        EXPECT_TRUE(host::BoundControlFinder::isPressable(first));
        EXPECT_TRUE(host::BoundControlFinder::isPressable(inside));

        scene->dismissModalLayer();
        EXPECT_TRUE(host::BoundControlFinder::isPressable(beneath));
        engine::Director::shared().end();
        engine::Director::shared().step(0);
    }
}

}  // namespace
