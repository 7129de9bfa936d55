// What the feature screens leave in the touch dispatcher when they hand back to the web hub.
// Crafting, refining, missions and evolution clear every handler on exit, fusion only its
// own. A replace without a transition completes the outgoing exit before the incoming
// enter, so the clear never reaches what the hub registers, and the hub's alerts still
// get their taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "app/framework/VQAlertLayer.h"
#include "app/framework/VQScene.h"
#include "app/web/FeatureScenePaths.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/Layer.h"
#include "engine/ui/ControlEvent.h"
#include "feature/BeginnerMissionScene.h"
#include "feature/EquipMakeScene.h"
#include "feature/EquipRefineScene.h"
#include "feature/UnitEvolutionLayer.h"
#include "feature/UnitEvolutionScene.h"
#include "feature/UnitMixLayer.h"
#include "feature/UnitMixScene.h"

namespace {

// The hub's stand-in: a touch layer of its own, and what the dispatcher held when it entered.
class HubStandIn : public VQScene {
public:
    static HubStandIn* create() { return engine::createWith<HubStandIn>(); }
    bool init() override {
        if (!VQScene::init()) return false;
        layer_ = engine::Layer::create();
        layer_->setTouchEnabled(true);
        addChild(layer_);
        return true;
    }
    void onEnter() override {
        heldOnEntering = engine::TouchDispatcher::shared().handlerCount();
        VQScene::onEnter();
    }
    engine::Layer* layer() const { return layer_; }
    size_t heldOnEntering = 999;

private:
    engine::Layer* layer_ = nullptr;  // a child
};

template <class Layer>
void skip() {
    VQScene* scene = dynamic_cast<VQScene*>(engine::Director::shared().runningScene());
    auto* layer = dynamic_cast<Layer*>(scene->getContentsLayerStack()->last());
    ASSERT_NE(layer, nullptr);
    layer->onPressButtonToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
}

struct Screen {
    const char* name;
    int sceneId;
    const char* path;
    const char* reply;
    bool clears;
    // What it takes to reach the leaving tap: a press of the skip button or none, then frames.
    void (*press)();
    int frames;
};

class FeatureTouchExitTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        usePackagedAssets(
            {"ccbi/equipmake/EquipMakeSuccessLayer.ccbi", "ccbi/equipmake/EquipMakeMaskLayer.ccbi",
             "ccbi/equiprefine/EquipRefineMissLayer.ccbi", "ccbi/equiprefine/EquipRefineMaskLayer.ccbi",
             "ccbi/beginnermission/BeginnerMissionLayer.ccbi", "ccbi/beginnermission/BeginnerMissionPanelLayer.ccbi",
             "ccbi/equiprefine/BeginnerMissionMaskLayer.ccbi", "ccbi/unitevolution/UnitEvolutionResultLayer.ccbi",
             "ccbi/unitevolution/UnitEvolutionMaskLayer.ccbi", "ccbi/unitmix/UnitMixResultLayer.ccbi",
             "ccbi/unitmix/UnitMixMaskLayer.ccbi", "images/common/empty.png", "phtml/img/swf/common/skip.png",
             "images/common/loading_win.png", "images/battle/btn_b.png"});
        SceneManager* scenes = SceneManager::sharedManager();
        EquipMakeScene::registerScenes(scenes);
        EquipRefineScene::registerScenes(scenes);
        BeginnerMissionScene::registerScenes(scenes);
        UnitEvolutionScene::registerScenes(scenes);
        UnitMixScene::registerScenes(scenes);
        scenes->registerScene(scene_def::WEB_SCENE, [] { return static_cast<VQScene*>(HubStandIn::create()); });
    }
    // A fresh run that opens the screen on its reply.
    void openAfresh(const Screen& screen) {
        TearDown();
        SetUp();
        FeatureScenePaths::forScene(screen.sceneId) = screen.path;
        answer(screen.path, screen.reply);
        SceneManager::sharedManager()->replace(screen.sceneId);
        frame(2);
    }
};

// The record of whichever of the five scenes it is.
engine::RefObject* recordOf(engine::Scene* scene) {
    if (auto* s = dynamic_cast<EquipMakeScene*>(scene)) return s->getData();
    if (auto* s = dynamic_cast<EquipRefineScene*>(scene)) return s->getData();
    if (auto* s = dynamic_cast<BeginnerMissionScene*>(scene)) return s->getData();
    if (auto* s = dynamic_cast<UnitEvolutionScene*>(scene)) return s->getData();
    if (auto* s = dynamic_cast<UnitMixScene*>(scene)) return s->getData();
    return nullptr;
}

std::vector<Screen> screens() {
    return {
        {"crafting", scene_def::EQUIP_MAKE_SCENE, "equip/make/1", R"({"error_cd":100000,"IS_SUCCESS":1})", true,
         nullptr, 20},
        {"refining", scene_def::EQUIP_REFINE_SCENE, "equip/refine/1", R"({"error_cd":100000})", true, nullptr, 20},
        {"missions", scene_def::BEGINNER_MISSION_SCENE, "mission/clear/0", R"({"error_cd":100000,"CLEAR_NO":0})", true,
         nullptr, 0},
        {"evolution", scene_def::UNIT_EVOLUTION_SCENE, "unit/evolution/1", R"({"error_cd":100000})", true,
         &skip<UnitEvolutionLayer>, 0},
        {"fusion", scene_def::UNIT_MIX_SCENE, "unit/mix/1", R"({"error_cd":100000})", false, &skip<UnitMixLayer>,
         20},  // "loop" plays once
    };
}

TEST_F(FeatureTouchExitTest, ClearingScreensLeaveTheHubOnlyItsOwnHandlersAndFusionKeepsOthers) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        openAfresh(screen);
        if (screen.press) screen.press();
        frame(screen.frames);
        // A handler registered by something outside the screen.
        engine::RefPtr<engine::Layer> stray(engine::Layer::create());
        engine::TouchDispatcher::shared().addTargetedHandler(stray.get(), 5, false);

        tapCentre();
        ASSERT_TRUE(leftForTheHub());
        frame(1);
        auto* hub = dynamic_cast<HubStandIn*>(engine::Director::shared().runningScene());
        ASSERT_NE(hub, nullptr);
        engine::TouchDispatcher& touches = engine::TouchDispatcher::shared();
        EXPECT_EQ(touches.isRegistered(stray.get()), !screen.clears);
        EXPECT_EQ(hub->heldOnEntering, screen.clears ? 0u : 1u);
        EXPECT_TRUE(touches.isRegistered(hub->layer()));
        EXPECT_EQ(touches.handlerCount(), screen.clears ? 1u : 2u);

        int answered = 0;
        VQAlertLayer* alert =
            VQAlertLayer::create("after the screen", VQNodeCallback([&answered](engine::Node*) { ++answered; }));
        ASSERT_NE(alert, nullptr);
        hub->addChild(alert);
        tapAt(alert->getOkItem());
        EXPECT_EQ(answered, 1);
        touches.removeHandler(stray.get());
    }
}

TEST_F(FeatureTouchExitTest, EachScreensExitReleasesItsRecordOnceAndEmptiesTheTextureCache) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        openAfresh(screen);
        auto* scene = dynamic_cast<FeatureScene*>(engine::Director::shared().runningScene());
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->hasRecord());
        engine::RefPtr<engine::RefObject> record(recordOf(scene));
        const int held = record->refCount();
        if (screen.press) screen.press();
        frame(screen.frames);
        EXPECT_GT(engine::TextureCache::shared().count(), 0u);
        tapCentre();
        frame(1);
        EXPECT_EQ(record->refCount(), held - 1);
        EXPECT_EQ(engine::TextureCache::shared().count(), 0u);
    }
}

}  // namespace
