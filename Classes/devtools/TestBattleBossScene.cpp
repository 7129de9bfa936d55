/*
 * Runs the boss case test: a case list first, then the shared test battle steps for the later ids.
 * Init notes the stored continue count, and the exit transition or the destructor, whichever comes
 * first, writes it back.
 */
#include "devtools/TestBattleBossScene.h"

#include "app/data/GameSettings.h"
#include "battle/BattleSystem.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleBossSettingLayer.h"
#include "devtools/TestBattleSceneSteps.h"

TestBattleBossScene* TestBattleBossScene::create() { return engine::createWith<TestBattleBossScene>(); }

bool TestBattleBossScene::init() {
    if (!BattleScene::init()) return false;
    notedContinueCount_ = GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT);
    restored_ = false;
    TestBattleSceneSteps::useTestStore(BattleDebugDataManager::DEBUG_TYPE_BATTLE);
    changeRunningLayerId(LAYER_START);
    return true;
}

TestBattleBossScene::~TestBattleBossScene() {
    restoreContinueCount();
    BattleSystem::finishBattleScene(getBattleGeneration());
}

void TestBattleBossScene::onEnter() { VQScene::onEnter(); }

void TestBattleBossScene::onExitTransitionDidStart() {
    BattleScene::onExitTransitionDidStart();
    restoreContinueCount();
}

void TestBattleBossScene::restoreContinueCount() {
    // The exit transition and the destructor both come here, and only the first call writes. The
    // flag also starts as true, so a scene whose base init failed never overwrites the setting.
    if (restored_) return;
    restored_ = true;
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, notedContinueCount_);
    GameSettings::flush();
}

VQLayer* TestBattleBossScene::changeToContentsLayer() {
    if (getRunningLayerId() == LAYER_START) {
        TestBattleBossSettingLayer* list = TestBattleBossSettingLayer::create();
        if (list) pushContentsLayer(list);
        // The id moves on even when no list could be made.
        changeRunningLayerId(LAYER_RUN);
        return list;
    }
    return TestBattleSceneSteps::changeToContentsLayer(this);
}
