#include "result/BattleResultScene.h"

#include "app/server/BattleHousekeeping.h"
#include "app/platform/Loading.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerAlerts.h"
#include "app/sound/VQAudioEngine.h"
#include "app/server/VQHttpConnectionExt.h"
#include "app/data/VQJSON.h"
#include "app/framework/VQLayer.h"
#include "result/BattleResultData.h"

BattleResultScene* BattleResultScene::create() { return engine::createWith<BattleResultScene>(); }

BattleResultScene::BattleResultScene()
    : FeatureScene(scene_def::BATTLE_RESULT_SCENE, RecordLifetime::UNTIL_DESTRUCTION) {}

void BattleResultScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::BATTLE_RESULT_SCENE,
                           [] { return static_cast<VQScene*>(BattleResultScene::create()); });
}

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
    if (json->getBoolByKey("IS_DEEP", false))
        kind_ = ResultKind::DEEP_DUNGEON;
    else if (!json->getStringByKey("STAGE_NAME", "").empty())
        kind_ = ResultKind::QUEST;
    else
        kind_ = ResultKind::PVP;
    // The versus and deep-dungeon records extend this one and read it first.
    auto* data = new BattleResultData();
    data->setup(json);
    return data;
}

void BattleResultScene::buildFromRecord() {
    Loading::dismiss();
    startMusic(kMusic);
    // No result pages yet: the record is read, so the result ends here.
    endResult();
}

void BattleResultScene::endResult() {
    VQAudioEngine::sharedInstance()->playEffect(ServerAlerts::kClickSound);
    const BattleResultData* data = getBattleResultData();
    const std::string resultUrl = data ? data->getResultUrl1() : std::string();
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
    return nullptr;
}

void BattleResultScene::onExit() {
    BattleHousekeeping::shared().deleteAll();
    FeatureScene::onExit();
}
