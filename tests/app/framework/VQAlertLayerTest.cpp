/*
 * Shows alerts on a running scene and checks their layout, their callbacks and who receives a
 * touch. Taps go through the shared dispatcher to the alert's buttons, its body or the recording
 * layer underneath, and the owner notes for each callback whether the alert still had a parent. OK
 * takes the alert off the screen before calling back, the second button calls back first, and an
 * alert answers only once. A touch beside the buttons is swallowed, and closes the alert only if
 * the last requested scene id is the tutorial battle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/TouchRecordingLayer.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQAlertLayer.h"
#include "app/framework/VQScene.h"
#include "engine/core/Guard.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/ImageWriter.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Plist.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/EngineTest.h"

using namespace engine;
using Events = std::vector<std::string>;

namespace {

// The owner of an alert: notes each callback with whether the alert was still on screen.
class AlertOwner : public RefObject {
public:
    static AlertOwner* create() { return autoreleased(new AlertOwner()); }
    void onOk(Node* alert) { note("ok", alert); }
    void onClose(Node* alert) { note("close", alert); }

    Events events;
    // Runs inside the callback, after the event is noted, so a test can act while the button's
    // touch is still being handled.
    std::function<void(Node*)> then;

private:
    void note(const char* what, Node* alert) {
        // An alert without a parent has already been removed from the scene, which is how the
        // tests tell the order of removal and callback.
        events.push_back(std::string(what) + (alert->getParent() ? " shown" : " gone"));
        if (then) then(alert);
    }
};

// Puts a touch-recording layer on a running scene, so that any touch an alert lets through is
// counted. The screen measures 640 x 960, which the positions below are derived from.
class VQAlertLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePicture("images/common/loading_win.png", 60, 60);
        // The layout tests depend on this size: a button's width sets the distance between two
        // buttons, and its height sets the row and the caption's font size.
        writePicture("images/battle/btn_b.png", 200, 80);
        writePicture("images/battle/btn_r.png", 200, 80);
        // The empty file comes first so that the localize directory exists when the plist is
        // written into it.
        env.writeAsset("localize/.keep", "");
        RefDict* texts = RefDict::create();
        texts->set("VQAlertLayer_001", StringValue::create("OK"));
        texts->set("VQAlertLayer_002", StringValue::create("Cancel"));
        ASSERT_TRUE(Plist::dictToFile(texts, env.assetRoot() + "localize/strings_jp.plist"));

        scene = VQScene::create();
        below = TouchRecordingLayer::create();
        scene->getContentsLayer()->addChild(below.get());
        owner = AlertOwner::create();
        // The scene has to be running before an alert is added, and the step is what makes it so.
        Director::shared().runWithScene(scene.get());
        Director::shared().step();
    }
    void writePicture(const std::string& relative, int w, int h) {
        env.writeAsset(relative, "");
        // A failed ASSERT leaves only this helper; SetUp carries on after it.
        ASSERT_TRUE(ImageWriter::writePng(env.assetRoot() + relative, w, h, Rgba8{255, 255, 255, 255}));
    }
    VQAlertLayer* show(VQAlertLayer* alert) {
        // The scene now owns the alert, and the returned pointer is only good while it stays
        // there. Tests that read an alert after it has closed hold a RefPtr of their own.
        scene->addChild(alert);
        return alert;
    }
    static std::string caption(const MenuItem* item) {
        auto* label = dynamic_cast<TextLabel*>(item->getChildByTag(VQAlertLayer::CAPTION_TAG));
        return label ? label->getString() : "<none>";
    }
    static SceneManager* manager() { return SceneManager::sharedManager(); }
    static void tap(const Vec2& point) { TouchDispatcher::shared().tap(point); }
    // An item's position can serve as a screen point because the alert's menu sits at (0, 0).
    static void tapItem(const MenuItem* item) { tap(item->getPosition()); }

    // These references keep the objects alive across director steps. The owner needs one most,
    // since it is autoreleased and not part of the node tree.
    RefPtr<VQScene> scene;
    RefPtr<TouchRecordingLayer> below;
    RefPtr<AlertOwner> owner;
};

TEST_F(VQAlertLayerTest, WindowIsCentredAtFourFifthsByHalfTheScreen) {
    VQAlertLayer* alert = VQAlertLayer::create();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getRgba(), (Rgba8{0, 0, 0, 180}));
    NineSliceSprite* window = alert->getWindow();
    ASSERT_NE(window, nullptr);
    // 640 x 4/5 = 512 and 960 / 2 = 480.
    EXPECT_EQ(window->getContentSize(), Size(512, 480));
    EXPECT_EQ(window->getPosition(), Vec2(320, 480));
    EXPECT_EQ(window->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Without a message and callbacks there are no buttons, and so no menu at all.
    EXPECT_EQ(alert->getMenu(), nullptr);
    EXPECT_EQ(alert->getTouchPriority(), -148);
}

TEST_F(VQAlertLayerTest, OneCallbackGivesOneCentredButton) {
    VQAlertLayer* alert = VQAlertLayer::create("Retry?", owner.get(), &AlertOwner::onOk);
    MenuItem* ok = alert->getOkItem();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(alert->getCloseItem(), nullptr);
    // Row: 480 - 240 + 80 x 1.5 = 360.
    EXPECT_EQ(ok->getPosition(), Vec2(320, 360));
    EXPECT_EQ(caption(ok), "OK");
    // Lower numbers are served first: at ten below the alert's own -148, the buttons see a touch
    // before the body swallows it.
    EXPECT_EQ(alert->getMenu()->getTouchPriority(), -158);
    EXPECT_EQ(alert->getMenu()->getPosition(), Vec2(0, 0));

    TextLabel* message = alert->getMessageLabel();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "Retry?");
    EXPECT_EQ(message->getFontName(), "Helvetica-Bold");
    EXPECT_FLOAT_EQ(message->getFontSize(), 24);
    // 360 + (480 - 160) / 2 + 40.
    EXPECT_EQ(message->getPosition(), Vec2(320, 560));
}

TEST_F(VQAlertLayerTest, TwoCallbacksPutTheButtonsEitherSideOfTheCentre) {
    VQAlertLayer* alert = VQAlertLayer::create("Quit?", owner.get(), &AlertOwner::onOk, &AlertOwner::onClose);
    MenuItem* ok = alert->getOkItem();
    MenuItem* close = alert->getCloseItem();
    ASSERT_TRUE(ok && close);
    // 200 / 1.7 is about 117.6, so the centres lie near x = 202.4 and 437.6. Two buttons 200 wide
    // then keep a gap of about 35 between them.
    EXPECT_FLOAT_EQ(ok->getPositionX(), 320 - 200 / 1.7f);
    EXPECT_FLOAT_EQ(close->getPositionX(), 320 + 200 / 1.7f);
    EXPECT_FLOAT_EQ(ok->getPositionY(), 360);
    EXPECT_FLOAT_EQ(close->getPositionY(), 360);
    EXPECT_EQ(caption(close), "Cancel");
    const auto& items = alert->getMenu()->getChildren();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], ok);
    EXPECT_EQ(items[1], close);
}

TEST_F(VQAlertLayerTest, SettingACaptionTwiceReplacesTheText) {
    VQAlertLayer* alert = VQAlertLayer::create("Quit?", owner.get(), &AlertOwner::onOk, &AlertOwner::onClose);
    alert->setButtonStringToYes("Yes");
    alert->setButtonStringToYes("Sure");
    alert->setButtonStringToNo("No");
    MenuItem* ok = alert->getOkItem();
    EXPECT_EQ(caption(ok), "Sure");
    EXPECT_EQ(caption(alert->getCloseItem()), "No");
    int captions = 0;
    // Each comparison adds 0 or 1. A total of 1 shows that the second caption took the place of
    // the first and was not laid over it.
    for (Node* child : ok->getChildren()) captions += child->getTag() == VQAlertLayer::CAPTION_TAG;
    EXPECT_EQ(captions, 1);
    auto* label = dynamic_cast<TextLabel*>(ok->getChildByTag(VQAlertLayer::CAPTION_TAG));
    EXPECT_FLOAT_EQ(label->getFontSize(), 80 * 0.35f);
    // The middle of the 200 x 80 button, in the button's own coordinates.
    EXPECT_EQ(label->getPosition(), Vec2(100, 40));
}

TEST_F(VQAlertLayerTest, OkLeavesTheScreenBeforeItsCallback) {
    VQAlertLayer* alert = show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk, &AlertOwner::onClose));
    tapItem(alert->getOkItem());
    EXPECT_EQ(owner->events, (Events{"ok gone"}));
    // The alert is removed while its touch is still being handled, yet that touch must not fall
    // through to the layer below.
    EXPECT_EQ(below->touches, 0);
    EXPECT_FALSE(TouchDispatcher::shared().isRegistered(alert));
}

TEST_F(VQAlertLayerTest, SecondButtonCallsBackBeforeLeaving) {
    // The reference keeps the alert alive after it leaves the scene, so its parent can still be
    // read.
    RefPtr<VQAlertLayer> alert(
        show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk, &AlertOwner::onClose)));
    tapItem(alert->getCloseItem());
    EXPECT_EQ(owner->events, (Events{"close shown"}));
    EXPECT_EQ(alert->getParent(), nullptr);
    tap(Vec2(10, 10));  // the alert is gone: the layer below gets touches again
    EXPECT_EQ(below->touches, 1);
}

TEST_F(VQAlertLayerTest, CallbackMayOpenTheNextAlertFromInsideTheTouch) {
    VQAlertLayer* first = show(VQAlertLayer::create("first", owner.get(), &AlertOwner::onOk));
    RefPtr<VQAlertLayer> second;
    owner->then = [this, &second](Node*) {
        // The callback runs again when the second alert is answered; the check on second stops it
        // from opening a third.
        if (!second) second = show(VQAlertLayer::create("second", owner.get(), &AlertOwner::onOk));
    };
    tapItem(first->getOkItem());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getParent(), scene.get());
    tap(Vec2(10, 10));
    EXPECT_EQ(below->touches, 0);  // the second alert swallows it
    tapItem(second->getOkItem());
    EXPECT_EQ(owner->events, (Events{"ok gone", "ok gone"}));
}

TEST_F(VQAlertLayerTest, AnAlertAnswersOnceHoweverItsButtonsAreReachedAgain) {
    RefPtr<VQAlertLayer> alert(VQAlertLayer::create());
    // Buttons can also be added to an alert that was created bare, with the same result as passing
    // everything to create.
    alert->setStyle("m", owner.get(), &AlertOwner::onOk, &AlertOwner::onClose);
    show(alert.get());
    ASSERT_NE(alert->getCloseItem(), nullptr);
    tapItem(alert->getOkItem());
    // A second press reaching a button the alert kept (a stale touch, a direct call).
    alert->getOkItem()->activate();
    alert->menuAlertClose(alert->getCloseItem());
    alert->menuAlertOK(alert->getOkItem());
    EXPECT_EQ(owner->events, (Events{"ok gone"}));
    EXPECT_TRUE(alert->isAnswered());

    RefPtr<VQAlertLayer> silenced(show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk)));
    // Disabling touch silences the callback, but the button's handler still removes the alert. The
    // event count stays at the 1 left by the first alert.
    silenced->disableTouch();
    silenced->menuAlertOK(silenced->getOkItem());
    EXPECT_EQ(owner->events.size(), 1u);
    EXPECT_EQ(silenced->getParent(), nullptr);
}

TEST_F(VQAlertLayerTest, AlertWithoutTargetStillCloses) {
    // The cast gives the null pointer the owner's type, to match the callback passed with it.
    VQAlertLayer* alert = show(VQAlertLayer::create("m", static_cast<AlertOwner*>(nullptr), &AlertOwner::onOk));
    RefPtr<VQAlertLayer> keep(alert);
    tapItem(alert->getOkItem());
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_TRUE(owner->events.empty());
}

TEST_F(VQAlertLayerTest, TouchOutsideTheButtonsIsSwallowedAndTheAlertStays) {
    manager()->replace(scene_def::TITLE_SCENE);  // unregistered, but remembered
    VQAlertLayer* alert = show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk));
    // The OK button covers x 220 to 420 and y 320 to 400. (320, 700) is inside the window but
    // above the button, and the other two points lie outside the window.
    for (const Vec2& p : {Vec2(10, 10), Vec2(320, 700), Vec2(630, 950)}) tap(p);
    EXPECT_EQ(below->touches, 0);
    EXPECT_EQ(alert->getParent(), scene.get());
    EXPECT_TRUE(owner->events.empty());
}

TEST_F(VQAlertLayerTest, InTheTutorialBattleAStrayTouchClosesWithoutCallback) {
    // This fixture registers no scenes, so the request creates nothing. The remembered id alone
    // switches the alert to its tutorial behaviour.
    manager()->replace(scene_def::BATTLE_TUTO_SCENE);
    RefPtr<VQAlertLayer> alert(show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk)));
    tap(Vec2(10, 10));
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_TRUE(owner->events.empty());
    // The touch that closes the alert is still swallowed; only the next tap reaches the layer
    // below.
    EXPECT_EQ(below->touches, 0);
    tap(Vec2(10, 10));
    EXPECT_EQ(below->touches, 1);
}

TEST_F(VQAlertLayerTest, AnUnknownSceneRequestEndsTheTutorialExemption) {
    manager()->replace(scene_def::BATTLE_TUTO_SCENE);
    // The failed request overwrites the remembered id, so the alert is back to ignoring stray
    // touches.
    manager()->replace(43);
    VQAlertLayer* alert = show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk));
    tap(Vec2(10, 10));
    EXPECT_EQ(alert->getParent(), scene.get());
}

TEST_F(VQAlertLayerTest, MissingPicturesStillGiveAWorkingAlert) {
    // Starting the environment afresh leaves no pictures or texts, and a new scene is needed in
    // place of the one from SetUp.
    env.tearDown();
    env.setUp();
    scene = VQScene::create();
    Director::shared().runWithScene(scene.get());
    Director::shared().step();
    VQAlertLayer* alert = show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk));
    ASSERT_NE(alert, nullptr);
    // The window's size comes from the screen, not from its picture, so it is unchanged.
    EXPECT_EQ(alert->getWindow()->getContentSize(), Size(512, 480));
    // Activating the item directly avoids depending on the size of a button that has no picture.
    alert->getOkItem()->activate();
    EXPECT_EQ(owner->events, (Events{"ok gone"}));
}

TEST_F(VQAlertLayerTest, AlertOverAModalTakesItsButtonTouchesFirst) {
    ModalLayer* modal = ModalLayer::create();
    scene->displayModalLayer(modal);
    VQAlertLayer* alert = show(VQAlertLayer::create("m", owner.get(), &AlertOwner::onOk));
    // The alert's buttons (-158) and body (-148) come before the modal's body (-138).
    tap(Vec2(10, 10));
    EXPECT_EQ(alert->getParent(), scene.get());
    tapItem(alert->getOkItem());
    EXPECT_EQ(owner->events, (Events{"ok gone"}));
    // Answering the alert closes only the alert; the modal under it stays displayed.
    EXPECT_EQ(scene->getDisplayedModalLayer(), modal);
    tap(Vec2(10, 10));
    EXPECT_EQ(below->touches, 0);  // the modal still swallows
}

}  // namespace
