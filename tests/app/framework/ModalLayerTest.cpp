/*
 * Drives modal layers through a running scene and the shared touch dispatcher, then checks who got
 * the touches, who was told about the close and who still holds a reference. A modal can be closed
 * by the scene, by itself, by its button or by a newer modal, and each way has to end in one
 * callback with the scene's reference cleared. A recording layer beneath the modal shows whether
 * touches leak through, and a listener keeps the closes in order. The listener can also act from
 * inside the callback, which is how the reentrant cases are built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TouchRecordingLayer.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/VQScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/ColorLayer.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Counts closed callbacks by modal, and can act from inside one.
class ClosedListener : public RefObject {
public:
    // The object is handed to the autorelease pool, so the fixture has to hold it in a RefPtr to
    // keep it past the next drain.
    static ClosedListener* create() { return autoreleased(new ClosedListener()); }
    // The close is recorded before onClosed runs, so closes triggered from inside the callback
    // land after this one. The cast holds because this callback is set on modals only.
    void modalClosed(Node* node) {
        closed.push_back(node);
        if (onClosed) onClosed(static_cast<ModalLayer*>(node));
    }
    // These pointers are not retained; they serve to compare identity and order, so do not reach
    // through them.
    std::vector<Node*> closed;
    std::function<void(ModalLayer*)> onClosed;
};

class ModalLayerTest : public EngineTest {
protected:
    void SetUp() override {
        // The base class sets up the environment first, because the scene and layers below are
        // built on top of it.
        EngineTest::SetUp();
        scene = VQScene::create();
        below = TouchRecordingLayer::create();
        listener = ClosedListener::create();
        scene->getContentsLayer()->addChild(below.get());
        Director::shared().runWithScene(scene.get());
        // One frame runs here so that the scene is up and its layer takes touches, since tests tap
        // straight away.
        Director::shared().step();
    }
    // The modal is returned without a lasting reference. A test that looks at it after it has been
    // dismissed keeps its own RefPtr.
    ModalLayer* makeModal() {
        ModalLayer* modal = ModalLayer::create();
        modal->setActionOfClosedModal(listener.get(), &ClosedListener::modalClosed);
        return modal;
    }

    RefPtr<VQScene> scene;
    RefPtr<TouchRecordingLayer> below;
    RefPtr<ClosedListener> listener;
};

TEST_F(ModalLayerTest, FillsTheVisibleAreaOverAHalfDarkBackground) {
    ModalLayer* modal = ModalLayer::create();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getContentSize(), Size(640, 960));
    EXPECT_EQ(modal->getTouchPriority(), -138);
    EXPECT_TRUE(modal->isTouchEnabled());
    EXPECT_TRUE(modal->isSwallowsTouches());
    ColorLayer* background = modal->getBGColorLayer();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getRgba(), (Rgba8{0, 0, 0, 128}));
    EXPECT_EQ(background->getContentSize(), Size(640, 960));
    // Children are drawn in order, so the background has to come first or it would cover the
    // contents.
    EXPECT_EQ(modal->getChildren().at(0), background);
    EXPECT_EQ(modal->getChildren().at(1), modal->getContentsNode());

    // The second argument is the opacity; 0 makes the background invisible but leaves its colour
    // set.
    modal->setBGColor(Rgb8{10, 20, 30}, 0);
    EXPECT_EQ(background->getRgba(), (Rgba8{10, 20, 30, 0}));
    Node* content = Node::create();
    modal->addContentsNode(content);
    // Adding null is ignored and does not disturb the node added before.
    modal->addContentsNode(nullptr);
    EXPECT_EQ(content->getParent(), modal->getContentsNode());
}

TEST_F(ModalLayerTest, SwallowsEveryTouchBeforeTheLayersBelow) {
    // A first tap without a modal shows that the layer below does receive touches, so its
    // unchanged count later means something.
    TouchDispatcher::shared().tap(Vec2(10, 10));
    EXPECT_EQ(below->touches, 1);

    ModalLayer* modal = makeModal();
    scene->displayModalLayer(modal);
    EXPECT_EQ(scene->getChildren().back(), modal);
    EXPECT_EQ(TouchDispatcher::shared().priorityOf(modal), -138);
    // The points lie near both ends of the 640 by 960 area and at its centre, since swallowing
    // must not depend on where the finger lands.
    for (const Vec2& p : {Vec2(10, 10), Vec2(320, 480), Vec2(639, 959)}) TouchDispatcher::shared().tap(p);
    EXPECT_EQ(below->touches, 1);

    scene->dismissModalLayer();
    TouchDispatcher::shared().tap(Vec2(10, 10));
    EXPECT_EQ(below->touches, 2);
}

TEST_F(ModalLayerTest, DismissedThroughTheSceneCallsBackOnceAndIsForgotten) {
    ModalLayer* modal = makeModal();
    // This reference keeps the modal alive once the scene lets go, so that its state can be
    // examined.
    RefPtr<ModalLayer> keep(modal);
    scene->displayModalLayer(modal);
    scene->dismissModalLayer();
    EXPECT_EQ(listener->closed, (std::vector<Node*>{modal}));
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(modal->getParent(), nullptr);
    EXPECT_EQ(modal->getChildrenCount(), 0u);
    EXPECT_EQ(modal->getDisplayingScene(), nullptr);

    scene->dismissModalLayer();
    // A second dismissal, whether through the scene or on the modal, has to do nothing; otherwise
    // the callback would run twice.
    modal->dismissAndFinalize();
    EXPECT_EQ(listener->closed.size(), 1u);
    EXPECT_FALSE(TouchDispatcher::shared().isRegistered(modal));
}

TEST_F(ModalLayerTest, OwnDismissalClearsTheScenesReference) {
    ModalLayer* modal = makeModal();
    RefPtr<ModalLayer> keep(modal);
    scene->displayModalLayer(modal);
    modal->dismissAndFinalize();
    // The modal has to tell its scene when it closes itself, or the scene would dismiss it again
    // in the next call.
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
    scene->dismissModalLayer();
    EXPECT_EQ(listener->closed.size(), 1u);
}

TEST_F(ModalLayerTest, NewModalDismissesAndReleasesThePreviousOne) {
    ModalLayer* first = makeModal();
    RefPtr<ModalLayer> keepFirst(first);
    // Taken after keepFirst but before the display, so the later comparison shows exactly what
    // displaying added and dismissing gave back.
    const unsigned alone = first->refCount();
    scene->displayModalLayer(first);
    ModalLayer* second = makeModal();
    scene->displayModalLayer(second);

    EXPECT_EQ(listener->closed, (std::vector<Node*>{first}));
    EXPECT_EQ(scene->getDisplayedModalLayer(), second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->refCount(), alone);  // scene, parent and touch dispatcher let go
    scene->displayModalLayer(second);        // already displayed: nothing happens
    EXPECT_EQ(listener->closed.size(), 1u);

    scene->dismissModalLayer();
    EXPECT_EQ(listener->closed, (std::vector<Node*>{first, second}));
}

TEST_F(ModalLayerTest, ClosedCallbackMayDisplayTheNextModal) {
    ModalLayer* first = makeModal();
    RefPtr<ModalLayer> next(makeModal());
    // The scene must have cleared its reference before this runs, otherwise the modal shown from
    // here would be taken for a replacement. The check on closed stops next from being displayed
    // again when it is closed itself.
    listener->onClosed = [this, &next](ModalLayer* closed) {
        EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
        if (next && closed != next.get()) scene->displayModalLayer(next.get());
    };
    scene->displayModalLayer(first);
    first->dismissAndFinalize();
    // What remains of the first modal's dismissal after the callback must not take down the modal
    // just displayed.
    EXPECT_EQ(scene->getDisplayedModalLayer(), next.get());
    EXPECT_EQ(next->getParent(), scene.get());
    EXPECT_EQ(listener->closed.size(), 1u);
}

TEST_F(ModalLayerTest, ReplacingAModalWhoseCallbackShowsAnotherStillShowsOnlyTheNewOne) {
    ModalLayer* first = makeModal();
    RefPtr<ModalLayer> fromCallback(makeModal());
    RefPtr<ModalLayer> second(makeModal());
    // Displaying second dismisses first, and this callback then slips another modal in. The scene
    // has to dismiss that one as well before it adds second, so a single check for a previous
    // modal would not be enough.
    listener->onClosed = [this, first, &fromCallback](ModalLayer* closed) {
        if (closed == first) scene->displayModalLayer(fromCallback.get());
    };
    scene->displayModalLayer(first);
    scene->displayModalLayer(second.get());

    EXPECT_EQ(scene->getDisplayedModalLayer(), second.get());
    EXPECT_EQ(listener->closed, (std::vector<Node*>{first, fromCallback.get()}));
    EXPECT_EQ(fromCallback->getParent(), nullptr);
    EXPECT_EQ(fromCallback->getDisplayingScene(), nullptr);
    int modalsOnScene = 0;
    // Counts the modals actually attached, because a forgotten one could stay on the scene without
    // being the displayed one.
    for (Node* child : scene->getChildren()) modalsOnScene += dynamic_cast<ModalLayer*>(child) != nullptr;
    EXPECT_EQ(modalsOnScene, 1);

    scene->dismissModalLayer();
    EXPECT_EQ(listener->closed.size(), 3u);
}

TEST_F(ModalLayerTest, NullOrDismissedModalIsNotDisplayed) {
    scene->displayModalLayer(nullptr);
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
    ModalLayer* modal = makeModal();
    modal->dismissAndFinalize();
    // A dismissed modal is used up: it has lost its children and cannot be shown again.
    scene->displayModalLayer(modal);
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(modal->getParent(), nullptr);

    ModalLayer* elsewhere = makeModal();
    scene->getContentsLayer()->addChild(elsewhere);
    // A modal that already has a parent is refused, and it must not be left believing that this
    // scene displays it.
    scene->displayModalLayer(elsewhere);
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(elsewhere->getDisplayingScene(), nullptr);
}

TEST_F(ModalLayerTest, SceneTeardownReleasesTheModalWithoutACallback) {
    RefPtr<ModalLayer> modal(makeModal());
    {
        // Declared before the scene so that it is destroyed after it: the RefPtr lets go first,
        // then the pool drops its pending references, and the scene is gone by the end of the
        // block.
        PoolScope pool;
        RefPtr<VQScene> other(VQScene::create());
        other->displayModalLayer(modal.get());
    }
    EXPECT_EQ(modal->getDisplayingScene(), nullptr);
    // Tearing down the scene is not a close by the user, so it clears the modal's link to the
    // scene but calls nobody. The modal can still be dismissed later and then reports once.
    EXPECT_TRUE(listener->closed.empty());
    modal->dismissAndFinalize();  // the scene is gone; nothing reaches it
    EXPECT_EQ(listener->closed.size(), 1u);
}

TEST_F(ModalLayerTest, CloseButtonSitsTopRightAboveTheModalsOwnPriority) {
    ModalLayer* modal = makeModal();
    Button* close = modal->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(modal->getChildren().back(), close);
    EXPECT_EQ(close->getTag(), 100);
    EXPECT_EQ(close->getCurrentTitle(), "CLOSE");
    auto* title = dynamic_cast<TextLabel*>(close->getTitleLabel());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontName(), "Helvetica-Bold");
    EXPECT_FLOAT_EQ(title->getFontSize(), 24);
    const Size button = close->getContentSize();
    // The position is one full button size in from the top right corner of the 640 by 960 area.
    EXPECT_EQ(close->getPosition(), Vec2(640 - button.width, 960 - button.height));
    // Lower values are asked first. At -148 the button comes ahead of its own modal at -138, which
    // would otherwise swallow the tap.
    EXPECT_EQ(close->getTouchPriority(), -148);
}

TEST_F(ModalLayerTest, TapOnCloseDismissesOnceAndTheSceneForgetsTheModal) {
    ModalLayer* modal = makeModal();
    RefPtr<ModalLayer> keep(modal);
    scene->displayModalLayer(modal);
    // Read before the tap, because dismissing the modal removes its children.
    const Vec2 closeAt = modal->getCloseButton()->getPosition();
    TouchDispatcher::shared().tap(closeAt);

    EXPECT_EQ(listener->closed, (std::vector<Node*>{modal}));
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(modal->getParent(), nullptr);
    // The tap that closes the modal must not also reach the layer below.
    EXPECT_EQ(below->touches, 0);

    scene->dismissModalLayer();
    scene->displayModalLayer(makeModal());  // nothing left over to dismiss twice
    EXPECT_EQ(listener->closed.size(), 1u);
    // The new modal has the same layout, so the same point hits its close button.
    TouchDispatcher::shared().tap(closeAt);
    EXPECT_EQ(listener->closed.size(), 2u);
}

TEST_F(ModalLayerTest, HiddenCloseButtonLeavesEveryTouchToTheModalBody) {
    ModalLayer* modal = makeModal();
    modal->setCloseButtonEnable(false);
    scene->displayModalLayer(modal);
    // With the button hidden its spot belongs to the modal body, which swallows the tap without
    // closing.
    TouchDispatcher::shared().tap(modal->getCloseButton()->getPosition());
    EXPECT_EQ(scene->getDisplayedModalLayer(), modal);
    EXPECT_TRUE(listener->closed.empty());
    EXPECT_EQ(below->touches, 0);

    modal->setCloseButtonEnable(true);
    EXPECT_TRUE(modal->getCloseButton()->isVisible());
    TouchDispatcher::shared().tap(modal->getCloseButton()->getPosition());
    EXPECT_EQ(listener->closed.size(), 1u);
}

TEST_F(ModalLayerTest, TapHandlerIgnoresOtherSenders) {
    ModalLayer* modal = makeModal();
    scene->displayModalLayer(modal);
    Button* other = Button::create("X", "Helvetica-Bold", 20);
    other->setTag(5);
    Node* notAButton = Node::create();
    notAButton->setTag(100);
    // Only a button with tag 100 closes the modal. The three senders each miss that in one way: a
    // button with another tag, a plain node with the right tag, and null.
    modal->tapped(other, ControlEvent::TOUCH_UP_INSIDE);
    modal->tapped(notAButton, ControlEvent::TOUCH_UP_INSIDE);
    modal->tapped(nullptr, ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(scene->getDisplayedModalLayer(), modal);
    EXPECT_TRUE(listener->closed.empty());
}

}  // namespace
