/*
 * Turns the server's reply into a record and a matching page driver, and leads back to the web hub
 * when the pages are done. makeRecord decides the kind and stores it in kind_, and buildFromRecord
 * reads it to choose the driver, so the two must run in that order on the same reply. The pages
 * then read the record through getBattleResultData and finish through the static endResult.
 */
#include "result/BattleResultScene.h"

#include "app/data/VQJSON.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQLayer.h"
#include "app/platform/Loading.h"
#include "app/server/BattleHousekeeping.h"
#include "app/server/ServerAlerts.h"
#include "app/server/VQHttpConnectionExt.h"
#include "app/sound/VQAudioEngine.h"
#include "result/BRMaskLayer.h"
#include "result/BattleResultData.h"
#include "result/BattleResultLayer.h"
#include "result/DeepDungeonResultData.h"
#include "result/DeepDungeonResultLayer.h"
#include "result/PvPBattleResultData.h"
#include "result/PvPBattleResultLayer.h"

BattleResultScene* BattleResultScene::create() { return engine::createWith<BattleResultScene>(); }

BattleResultScene::BattleResultScene()
    : FeatureScene(scene_def::BATTLE_RESULT_SCENE, RecordLifetime::UNTIL_DESTRUCTION) {}

void BattleResultScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::BATTLE_RESULT_SCENE,
                           [] { return static_cast<VQScene*>(BattleResultScene::create()); });
}

// The cast is unchecked. It holds because makeRecord returns nothing but BattleResultData and
// classes derived from it; a null record stays null.
BattleResultData* BattleResultScene::getBattleResultData() const { return static_cast<BattleResultData*>(record()); }

void BattleResultScene::sendRequest() {
    VQHttpConnectionExt::createWithCallback(this, &BattleResultScene::onHttpRequestCompletedFromBattleResult)
        ->httpConnectStartWithURL(_accessUrl);
}

void BattleResultScene::onHttpRequestCompletedFromBattleResult(engine::HttpClient* client,
                                                               engine::HttpResponse* response) {
    onHttpRequestCompletedFromFeature(client, response);
}

engine::RefObject* BattleResultScene::makeRecord(VQJSON* json) {
    // "IS_DEEP" has to be tested first, because a deep-dungeon reply is read for "STAGE_NAME" as
    // well and would otherwise pass for a quest. A reply with neither key counts as versus.
    if (json->getBoolByKey("IS_DEEP", false))
        kind_ = ResultKind::DEEP_DUNGEON;
    else if (!json->getStringByKey("STAGE_NAME", "").empty())
        kind_ = ResultKind::QUEST;
    else
        kind_ = ResultKind::PVP;
    BattleResultData* data = nullptr;
    switch (kind_) {
        case ResultKind::DEEP_DUNGEON:
            data = new DeepDungeonResultData();
            break;
        case ResultKind::QUEST:
            data = new BattleResultData();
            break;
        default:
            data = new PvPBattleResultData();
            break;
    }
    // The call is virtual, so the versus and deep records fill their own part too. The object is
    // returned with the reference it got from new, which passes to the caller.
    data->setup(json);
    return data;
}

void BattleResultScene::buildFromRecord() {
    VQLayer* layer = nullptr;
    // Each driver must meet the record of its own kind, so a new kind needs a case both here and
    // in makeRecord.
    switch (kind_) {
        case ResultKind::DEEP_DUNGEON:
            layer = DeepDungeonResultLayer::createFromCcbi();
            break;
        case ResultKind::QUEST:
            layer = BattleResultLayer::createFromCcbi();
            break;
        default:
            layer = PvPBattleResultLayer::createFromCcbi();
            break;
    }
    resultLayer_ = layer;
    if (layer) pushContentsLayer(layer);
    if (engine::Layer* mask = BRMaskLayer::createFromCcbi()) addToFooterLayer(mask);
    // The indicator goes away only after the pages are in place. This and the music also run when
    // no driver could be created.
    Loading::dismiss();
    startMusic(kMusic);
}

// resultUrl can be a reference into the running scene's record, so the record has to stay alive
// until returnToWebHub has been given it.
void BattleResultScene::endResult(const std::string& resultUrl) {
    VQAudioEngine::sharedInstance()->playEffect(ServerAlerts::kClickSound);
    BattleHousekeeping::shared().deleteAll();
    Loading::show();
    returnToWebHub(resultUrl);
}

VQLayer* BattleResultScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case 1:
        case 3:
            changeRunningLayerId(getRunningLayerId() + 1);
            break;
        case 2:
        case 4:
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            break;
        default:
            break;
    }
    // Null in every case: the driver was already pushed by buildFromRecord, and the cases above
    // act only on the running id or the current layer.
    return nullptr;
}

void BattleResultScene::onExit() {
    // Repeated here for exits that do not come through endResult. After a normal end it is the
    // second call, so deleteAll has to cope with having nothing left to delete.
    BattleHousekeeping::shared().deleteAll();
    FeatureScene::onExit();
}
