/*
 * Runs the opening from its packaged layout and follows it until it hands over to the hub. The
 * scene builds its layer in its first frame and starts it in the second, without sending any
 * request. Two static strings carry the route out: _resultUrl is set before the scene opens, and
 * leaving copies it to WebScene::_accessUrl, whether by button or because the layout is absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "app/platform/Loading.h"
#include "feature/OpeningLayer.h"
#include "feature/OpeningScene.h"

namespace {

class OpeningSceneTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        usePackagedAssets({"ccbi/op/OpeningLayer.ccbi"});
        OpeningScene::registerScenes(SceneManager::sharedManager());
        // Static, so it outlives a test; setting it here gives each test the same starting path.
        OpeningScene::_resultUrl = "feature/after/op";
    }

    OpeningScene* open() {
        SceneManager::sharedManager()->replace(scene_def::OPENING_SCENE);
        frame();
        return running<OpeningScene>();
    }
    // The opening's layer lives in the contents stack, so it is fetched from there. Null comes
    // back for a null scene or a layer of another type.
    static OpeningLayer* layerOf(OpeningScene* scene) {
        return scene ? dynamic_cast<OpeningLayer*>(scene->getCurrentContentsLayer()) : nullptr;
    }
};

TEST_F(OpeningSceneTest, BuildsOnItsFirstFrameAndRunsFromItsSecond) {
    // Raised beforehand so that finding it gone after entering proves something.
    Loading::show();
    OpeningScene* scene = open();
    ASSERT_NE(scene, nullptr);
    OpeningLayer* layer = layerOf(scene);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(scene->getContentsLayerStack()->count(), 1u);
    EXPECT_FALSE(progress);  // entering dismissed the indicator
    EXPECT_FALSE(layer->isRunning());
    frame();
    EXPECT_TRUE(layer->isRunning());
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(OpeningSceneTest, MusicNineThenFourOnlyWhenTheFileCallsForIt) {
    OpeningScene* scene = open();
    EXPECT_EQ(music(), "sounds/web/bgm/opening.mp3");
    // These frames together stay short of 0.2 seconds, so the first track must still be playing;
    // the 0.2 seconds played next carry the timeline past the call.
    frame(3);  // the file calls "changeBgm" at 0.2 s
    EXPECT_EQ(music(), "sounds/web/bgm/opening.mp3");
    play(0.2f);
    EXPECT_EQ(music(), "sounds/web/bgm/opening2.mp3");
    ASSERT_NE(layerOf(scene), nullptr);
}

TEST_F(OpeningSceneTest, BothButtonsLeaveAlike) {
    for (bool bySkip : {false, true}) {
        SCOPED_TRACE(bySkip ? "skip" : "next");
        // The second button needs a fresh fixture, or the click count and the hub request left by
        // the first would satisfy its checks. The framework's own TearDown at the end pairs with
        // the last SetUp here.
        TearDown();
        SetUp();
        OpeningLayer* layer = layerOf(open());
        ASSERT_NE(layer, nullptr);
        if (bySkip)
            layer->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
        else
            layer->onPressButtonToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
        EXPECT_EQ(clicks(), 1);
        EXPECT_TRUE(progress);
        EXPECT_TRUE(leftForTheHub());
        EXPECT_EQ(WebScene::_accessUrl, "feature/after/op");
        EXPECT_EQ(music(), "sounds/web/bgm/opening.mp3");  // until the hub changes it
    }
}

TEST_F(OpeningSceneTest, AnEmptyPathLeavesWithAnEmptyPage) {
    OpeningScene::_resultUrl.clear();
    // A leftover value shows that leaving overwrites the page even when the path is empty.
    WebScene::_accessUrl = "stale";
    OpeningLayer* layer = layerOf(open());
    ASSERT_NE(layer, nullptr);
    layer->onPressButtonToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(WebScene::_accessUrl, "");
}

TEST_F(OpeningSceneTest, WithoutItsFileTheOpeningReturnsToItsPage) {
    // Calling the base SetUp directly leaves out the layout, so the registration and the path from
    // this fixture's SetUp have to be repeated by hand.
    TearDown();
    FeatureTest::SetUp();  // no scene file this time
    OpeningScene::registerScenes(SceneManager::sharedManager());
    OpeningScene::_resultUrl = "feature/after/op";
    Loading::show();
    open();
    EXPECT_FALSE(progress);
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "feature/after/op");
}

TEST_F(OpeningSceneTest, LeavingEmptiesTheTextureCache) {
    OpeningScene* scene = open();
    // Keeps the scene object alive while the frame takes it out of the director.
    engine::RetainGuard keep(scene);
    layerOf(scene)->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    frame();
    EXPECT_FALSE(engine::Journal::shared().find("texture", "removeAll").empty());
}

}  // namespace
