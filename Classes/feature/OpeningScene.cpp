/*
 * Runs the opening as a two-step state machine on the running layer id. init asks for id 1;
 * changeToContentsLayer then builds and pushes the layer and moves to id 2, where it sets that
 * layer running. If the layer cannot be read, the scene gives up and returns to the web hub with
 * the same address the buttons use.
 */
#include "feature/OpeningScene.h"

#include "app/framework/SceneManager.h"
#include "app/framework/VQLayer.h"
#include "app/platform/Loading.h"
#include "engine/gfx/TextureCache.h"
#include "feature/FeatureScene.h"
#include "feature/OpeningLayer.h"

OpeningScene* OpeningScene::create() { return engine::createWith<OpeningScene>(); }

void OpeningScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::OPENING_SCENE, [] { return static_cast<VQScene*>(OpeningScene::create()); });
}

bool OpeningScene::init() {
    if (!VQScene::init()) return false;
    changeRunningLayerId(1);
    scheduleUpdate();
    return true;
}

VQLayer* OpeningScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case 1: {
            OpeningLayer* layer = OpeningLayer::createFromCCBI();
            if (!layer) {
                // Without its file the opening would wait forever behind the indicator.
                Loading::dismiss();
                FeatureScene::returnToWebHub(_resultUrl);
                return nullptr;
            }
            pushContentsLayer(layer);
            // Id 2 is set only after the push, so the next step finds a current layer to start.
            changeRunningLayerId(2);
            return layer;
        }
        case 2:
            // Returns null because the layer was already pushed in the step before; null here
            // means no new layer.
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        default:
            return nullptr;
    }
}

void OpeningScene::onExit() {
    engine::TextureCache::shared().removeAllTextures();
    VQScene::onExit();
}
