/*
 * Runs the web hub scene as a two-step set-up driven by the running layer id. init puts a
 * background picture in place and requests the create step; changeToContentsLayer then builds the
 * web layer and requests the run step, in which that layer is set running. The hand-over flag is
 * static and is read in the create step, so it has to hold its value by then.
 */
#include "app/web/WebScene.h"

#include "app/screens/BackgroundLayer.h"
#include "app/web/GRWebLayer.h"
#include "app/data/ResourcesManager.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/EngineTestEnv.h"

std::string WebScene::_accessUrl;
bool WebScene::_webTakingOverFlg = false;

namespace {

// The bool exists only so that its initialiser runs at start-up and registers the reset of both
// statics, which would otherwise carry over between tests.
const bool kStaticsReset = [] {
    engine::registerTestReset("WebScene", [] {
        WebScene::_accessUrl.clear();
        WebScene::_webTakingOverFlg = false;
    });
    return true;
}();

}  // namespace

WebScene* WebScene::create() { return engine::createWith<WebScene>(); }

bool WebScene::init() {
    if (!VQScene::init()) return false;
    BackgroundLayer* background = BackgroundLayer::create();
    if (background) {
        if (engine::Sprite* picture = engine::Sprite::create(ResourcesManager::makeFileUrl("images/common", "bg.jpg"))) {
            const engine::Size size = background->getContentSize();
            picture->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
            background->addChild(picture);
        }
        addToBackgroundLayer(background);
    }
    changeRunningLayerId(LAYER_CREATE_WEB);
    scheduleUpdate();
    return true;
}

void WebScene::registerScenes(SceneManager* manager) {
    if (!manager) return;
    manager->setWebTakingOverFlagSetter([](bool on) { WebScene::_webTakingOverFlg = on; });
    // Both scenes share this creator, so the flag set through the manager is what tells them apart
    // here.
    auto creator = [] { return static_cast<VQScene*>(WebScene::create()); };
    manager->registerScene(scene_def::WEB_SCENE, creator);
    manager->registerScene(scene_def::WEB_TAKING_OVER_SCENE, creator);
}

VQLayer* WebScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
    case LAYER_CREATE_WEB: {
        GRWebLayer* layer = GRWebLayer::create();
        // On failure the id stays at the create step, so a later call tries again.
        if (!layer) return nullptr;
        layer->setTakingOver(_webTakingOverFlg);
        pushContentsLayer(layer);
        changeRunningLayerId(LAYER_RUN_WEB);
        return layer;
    }
    case LAYER_RUN_WEB:
        if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
        return nullptr;
    default:
        return nullptr;
    }
}

void WebScene::suspend() {
    for (engine::Node* child : getChildren())
        if (auto* layer = dynamic_cast<VQLayer*>(child)) layer->suspend();
    VQScene::suspend();
}
