/*
 * Drives a scene from its request to its direction. Starting up sends the request unless a record
 * is held; the completion handler sorts the reply by its code, and a success puts the JSON in the
 * scene id's slot just long enough for initialize to turn it into the record and build from that.
 * Other outcomes go to ServerAlerts, whose retry button sends the request again. The slots are
 * static and shared by scene id, while the record belongs to one scene object.
 */
#include "feature/FeatureScene.h"

#include <map>

#include "app/sound/AudioManager.h"
#include "app/web/FeatureScenePaths.h"
#include "app/platform/Loading.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerReply.h"
#include "app/sound/VQAudioEngine.h"
#include "app/server/VQHttpConnectionExt.h"
#include "app/framework/VQLayer.h"
#include "app/web/WebScene.h"
#include "engine/gfx/TextureCache.h"
#include "engine/testing/EngineTestEnv.h"

FeatureScene::FeatureScene(int sceneId, RecordLifetime lifetime) : sceneId_(sceneId), lifetime_(lifetime) {}

FeatureScene::~FeatureScene() { engine::safeRelease(record_); }

VQJSON*& FeatureScene::replySlot(int sceneId) {
    // Never destroyed: scene statics refer to these slots.
    static std::map<int, VQJSON*>* slots = [] {
        auto* created = new std::map<int, VQJSON*>();
        engine::registerTestReset("FeatureScene", [created] {
            // The entries are set to null, not erased, because references handed out earlier still
            // point at them.
            for (auto& slot : *created) slot.second = nullptr;
        });
        return created;
    }();
    // An id seen for the first time gets a null entry. Map entries do not move when others are
    // added, so the returned reference stays valid.
    return (*slots)[sceneId];
}

const std::string& FeatureScene::getAccessUrl() const { return FeatureScenePaths::forScene(sceneId_); }

bool FeatureScene::init() {
    if (!VQScene::init()) return false;
    if (!hasRecord()) {
        Loading::show();
        sendRequest();
    }
    return true;
}

void FeatureScene::sendRequest() {
    VQHttpConnectionExt::createWithCallback(this, &FeatureScene::onHttpRequestCompletedFromFeature)
        ->httpConnectStartWithURL(getAccessUrl());
}

void FeatureScene::setRecord(engine::RefObject* record) {
    // Setting the record already held must do nothing: releasing it first could destroy the object
    // that is then stored again.
    if (record == record_) return;
    engine::safeRelease(record_);
    record_ = record;
}

// --- Alert buttons

void FeatureScene::retry(engine::Node*) {
    Loading::show();
    sendRequest();
}

void FeatureScene::toTitle(engine::Node*) { ServerAlerts::backToTitle(); }

void FeatureScene::openStore(engine::Node*) { ServerAlerts::openStoreAndRestart(); }

// --- The flow

void FeatureScene::onHttpRequestCompletedFromFeature(engine::HttpClient*, engine::HttpResponse* response) {
    Loading::dismiss();
    const ServerReply reply(response);
    if (reply.transferFailed()) {
        ServerAlerts::showRetry(this, VQNodeCallback(this, &FeatureScene::retry));
        return;
    }
    // A reply without "error_cd" reads -1, which is no code of this flow.
    switch (reply.isAnswered() ? reply.errorCode() : ServerReply::CODE_ABSENT) {
        case ServerReply::CODE_APP_UPDATE_REQUIRED:
            ServerAlerts::showStore(this, VQNodeCallback(this, &FeatureScene::openStore));
            return;
        case ServerReply::CODE_MAINTENANCE:
            ServerAlerts::showMaintenance(reply);
            return;
        case ServerReply::CODE_SUCCESS:
            replySlot(sceneId_) = reply.json();
            initialize();
            return;
        // Unanswered replies arrive here too, having been given CODE_ABSENT above.
        default:
            ServerAlerts::showContact(this, VQNodeCallback(this, &FeatureScene::toTitle));
            return;
    }
}

void FeatureScene::initialize() {
    // The reply lives only as long as its handler: everything the scene needs is copied
    // into the record here, and nothing may read the slot later.
    VQJSON*& reply = replySlot(sceneId_);
    // With an empty slot the record already held is used again, which is how changeToContentsLayer
    // rebuilds the scene without a new request.
    if (reply) {
        setRecord(makeRecord(reply));
        reply = nullptr;
    }
    if (hasRecord()) buildFromRecord();
}

VQLayer* FeatureScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case LAYER_BUILD:
            if (hasRecord())
                initialize();
            else
                sendRequest();
            // The id moves on even when the request has just been sent and nothing is built yet,
            // so the run step has to allow for a null contents layer.
            changeRunningLayerId(LAYER_RUN);
            break;
        case LAYER_RUN:
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            break;
        default:
            break;
    }
    return nullptr;
}

void FeatureScene::onExit() {
    // With UNTIL_DESTRUCTION the record outlives the exit and is released by the destructor.
    if (lifetime_ == RecordLifetime::UNTIL_EXIT) setRecord(nullptr);
    engine::TextureCache::shared().removeAllTextures();
    VQScene::onExit();
}

void FeatureScene::returnToWebHub(const std::string& resultUrl) {
    // The page is stored before the scene change, so it is in place whenever the web scene gets
    // created.
    WebScene::_accessUrl = resultUrl;
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
}

void FeatureScene::startMusic(int mappingNo) {
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    audio->setBgmChangeFilePath(AudioManager::sharedManager()->getFilenameWithMappingNo(mappingNo));
    audio->playSetBgm();
}
