/*
 * Steps the title scene through its contents layers with a small state machine on the running
 * layer id. A step can build or remove a layer and set the id that the next call of
 * changeToContentsLayer acts on. The developer menu comes from a creator function shared by all
 * title scenes.
 */
#include "app/screens/TitleScene.h"

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/screens/TitleLayer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

TitleScene::DebugMenuCreator& debugMenuCreator() {
    // Created on first use and kept for the whole run; the reset hook is registered that same
    // once.
    static auto* creator = [] {
        auto* c = new TitleScene::DebugMenuCreator();
        engine::registerTestReset("TitleScene", [] { TitleScene::setDebugMenuCreator(nullptr); });
        return c;
    }();
    return *creator;
}

}  // namespace

TitleScene* TitleScene::create() { return engine::createWith<TitleScene>(); }

bool TitleScene::init() {
    if (!VQScene::init()) return false;
    changeRunningLayerId(LAYER_START);
    scheduleUpdate();
    return true;
}

void TitleScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::TITLE_SCENE, [] { return static_cast<VQScene*>(TitleScene::create()); });
}

void TitleScene::setDebugMenuCreator(DebugMenuCreator creator) { debugMenuCreator() = std::move(creator); }

bool TitleScene::hasDebugMenuCreator() { return static_cast<bool>(debugMenuCreator()); }

VQLayer* TitleScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case LAYER_START:
            changeRunningLayerId(LAYER_CREATE_TITLE);
            return nullptr;
        case LAYER_CREATE_TITLE: {
            TitleLayer* title = TitleLayer::createFromCcbi();
            pushContentsLayer(title);
            changeRunningLayerId(LAYER_RUN_TITLE);
            return title;
        }
        case LAYER_CREATE_DEBUG_MENU: {
            // The first call fetches the stored function and the second runs it; an empty function
            // is not called, as that would throw.
            VQLayer* menu = debugMenuCreator() ? debugMenuCreator()() : nullptr;
            pushContentsLayer(menu);
            changeRunningLayerId(LAYER_RUN_DEBUG_MENU);
            return menu;
        }
        case LAYER_RUN_TITLE:
        case LAYER_RUN_DEBUG_MENU:
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        case LAYER_CLOSE_DEBUG_MENU:
            // Popped before the current layer is read, so the answer is the layer under the menu.
            popContentsLayer();
            changeRunningLayerId(LAYER_RUN_TITLE);
            return getCurrentContentsLayer();
        default:
            return nullptr;
    }
}

void TitleScene::onExit() {
    engine::TextureCache::shared().removeAllTextures();
    VQScene::onExit();
}
