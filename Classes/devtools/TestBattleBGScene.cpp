/*
 * Steps the background test through its layer ids: the creation id builds the test layer, lays it
 * out from a battle root and moves on to the battle-run id, where later calls only mark the
 * current layer as running.
 */
#include "devtools/TestBattleBGScene.h"

#include "battle_view/BattleLayer.h"
#include "devtools/TestBattleBGLayer.h"

TestBattleBGScene* TestBattleBGScene::create() { return engine::createWith<TestBattleBGScene>(); }

BattleScene* TestBattleBGScene::initBattleData() { return this; }

VQLayer* TestBattleBGScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case LAYER_RUN:
        case LAYER_RUN_BATTLE:
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        case LAYER_CREATE_BATTLE: {
            initBattleData();
            TestBattleBGLayer* layer = TestBattleBGLayer::create();
            if (!layer) return nullptr;
            // The root only lends its placeholders' places; it is never shown.
            if (BattleLayer* root = BattleLayer::createFromCcbi()) layer->setupWithBattleLayer(root);
            // The swap comes before the id change, so the run step finds this layer as the current
            // one.
            replaceCurrentContentsLayer(layer);
            changeRunningLayerId(LAYER_RUN_BATTLE);
            return layer;
        }
        default: return nullptr;
    }
}
