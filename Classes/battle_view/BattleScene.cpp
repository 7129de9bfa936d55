/*
 * Prepares a battle and swaps its root layer in as the scene runs. init resets the battle system
 * and puts up a background; changeToContentsLayer then acts on the running layer id, which init
 * sets to LAYER_CREATE_BATTLE so that the next call builds the root. Leaving the scene stops its
 * updates and finishes the battle system recorded in generation_.
 */
#include "battle_view/BattleScene.h"

#include "app/data/ResourcesManager.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQLayer.h"
#include "app/platform/Loading.h"
#include "app/sound/VQAudioEngine.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleLayer.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/text/FontCache.h"

namespace {

void purgeCaches() {
    engine::FrameCache::shared().removeAllFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::FontCache::shared().purge();
}

}  // namespace

BattleScene* BattleScene::create() { return engine::createWith<BattleScene>(); }

void BattleScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::BATTLE_SCENE, [] { return static_cast<VQScene*>(BattleScene::create()); });
}

bool BattleScene::init() {
    if (!VQScene::init()) return false;
    BattleSystem* system = BattleSystem::sharedSystem();
    system->changeManagerToNormal();
    system->initSystem();
    // Read after initSystem, so that it names the system just set up; onExitTransitionDidStart
    // hands it back.
    generation_ = system->getGeneration();
    // Emptied before the background picture is loaded, which would otherwise go out with the old
    // ones.
    purgeCaches();
    VQLayer* background = VQLayer::create();
    if (background) {
        background->setContentSize(getVisibleSize());
        background->setPosition(getVisibleOrigin());
        engine::Sprite* picture = engine::Sprite::create(ResourcesManager::makeFileUrl("images/common", kBackground));
        if (picture) {
            picture->setPosition(background->center());
            background->addChild(picture);
        }
        pushContentsLayer(background);
    }
    changeRunningLayerId(LAYER_CREATE_BATTLE);
    scheduleUpdate();
    return true;
}

BattleScene* BattleScene::initBattleData() { return this; }

VQLayer* BattleScene::createBattleLayer() { return BattleLayer::createFromCcbi(); }

VQLayer* BattleScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case LAYER_START: changeRunningLayerId(LAYER_RUN); return nullptr;
        case LAYER_RUN:
        case LAYER_RUN_BATTLE:
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        case LAYER_CREATE_BATTLE: {
            VQLayer* root = createBattleLayer();
            // The id moves on before the null check, so a failed build is not tried again on the
            // next call.
            changeRunningLayerId(LAYER_RUN_BATTLE);
            if (!root) {
                // Nothing could run the battle: the player is not left on a blank screen.
                engine::Log::error("BattleScene", std::string("no battle root layer from ") + BattleLayer::kCcbiFile +
                                                      "; back to the web hub");
                Loading::dismiss();
                SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
                return nullptr;
            }
            replaceCurrentContentsLayer(root);
            // setupForInit runs once the root has taken the background's place; a root of another
            // type from an overriding createBattleLayer is shown without it.
            if (auto* battleRoot = dynamic_cast<BattleLayer*>(root)) battleRoot->setupForInit();
            return root;
        }
        default: return nullptr;
    }
}

void BattleScene::onEnter() {
    VQScene::onEnter();
    Loading::show();
    VQAudioEngine::sharedInstance()->initializePreAppSoundFiles();
}

void BattleScene::onExitTransitionDidStart() {
    VQScene::onExitTransitionDidStart();
    unscheduleUpdate();
    // The generation picks out this scene's own system, in case a newer one has already been set
    // up.
    BattleSystem::finishBattleScene(generation_);
    purgeCaches();
}
