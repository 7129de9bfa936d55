/*
 * Starts the tutorial battle as a variant of the ordinary battle scene. init() resets the step,
 * stores the under-way flag and switches the shared battle system to its tutorial managers;
 * changeToContentsLayer() then builds the tutorial root when the running layer id asks for a
 * battle to be created. If that root cannot be built, control goes back to the web hub.
 */
#include "battle_view/BattleTutoScene.h"

#include "app/data/GameSettings.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/platform/Loading.h"
#include "app/platform/PlatformSupport.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleTutoLayer.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"

int BattleTutoScene::_step = 0;

namespace {

// Every test starts before the first step, as a new scene does.
const bool kStepReset = (engine::registerTestReset("BattleTutoScene", [] { BattleTutoScene::_step = 0; }), true);

}  // namespace

BattleTutoScene* BattleTutoScene::create() { return engine::createWith<BattleTutoScene>(); }

void BattleTutoScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::BATTLE_TUTO_SCENE,
                           [] { return static_cast<VQScene*>(BattleTutoScene::create()); });
}

bool BattleTutoScene::init() {
    if (!BattleScene::init()) return false;
    // The step is static, so without this a second tutorial would begin at the step where the
    // previous one stopped.
    _step = 0;
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, true);
    GameSettings::flush();
    BattleSystem::sharedSystem()->changeManagerToTuto();
    return true;
}

VQLayer* BattleTutoScene::changeToContentsLayer() {
    if (getRunningLayerId() != LAYER_CREATE_BATTLE) return BattleScene::changeToContentsLayer();
    BattleTutoLayer* root = BattleTutoLayer::createFromCcbi();
    // The id moves on before the root is checked, so a later call takes the base's path and does
    // not build the root again.
    changeRunningLayerId(LAYER_RUN_BATTLE);
    if (!root) {
        // Nothing could run the tutorial: back to the hub, with no result to post.
        engine::Log::error("BattleTutoScene", "no tutorial root layer; back to the web hub");
        Loading::dismiss();
        SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
        return nullptr;
    }
    replaceCurrentContentsLayer(root);
    root->setupForInit();
    brisel::plugin::PlatformSupport::tokenRegister();
    return root;
}
