/*
 * Ties the story talk to the feature scene's request cycle: it sends the request, turns the reply
 * into a SpeakData record and builds the talk layer with its footer mask. The base class keeps the
 * record, and the talk layer reads it back through getSpeakData.
 */
#include "feature/SpeakScene.h"

#include "app/framework/SceneManager.h"
#include "app/platform/Loading.h"
#include "app/server/VQHttpConnectionExt.h"
#include "feature/SpeakData.h"
#include "feature/SpeakLayer.h"
#include "feature/SpeakMaskLayer.h"

SpeakScene* SpeakScene::create() { return engine::createWith<SpeakScene>(); }

SpeakScene::SpeakScene() : FeatureScene(scene_def::SPEAK_SCENE) {}

void SpeakScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::SPEAK_SCENE, [] { return static_cast<VQScene*>(SpeakScene::create()); });
}

// The unchecked cast holds only while every record set on this scene is a SpeakData, as makeRecord
// and setSpeakData provide.
SpeakData* SpeakScene::getSpeakData() const { return static_cast<SpeakData*>(record()); }

void SpeakScene::setSpeakData(SpeakData* data) { setRecord(data); }

void SpeakScene::sendRequest() {
    VQHttpConnectionExt::createWithCallback(this, &SpeakScene::onHttpRequestCompletedFromSpeak)
        ->httpConnectStartWithURL(_accessUrl);
}

void SpeakScene::onHttpRequestCompletedFromSpeak(engine::HttpClient* client, engine::HttpResponse* response) {
    onHttpRequestCompletedFromFeature(client, response);
}

engine::RefObject* SpeakScene::makeRecord(VQJSON* json) {
    auto* data = new SpeakData();
    data->setup(json);
    return data;
}

void SpeakScene::buildFromRecord() {
    SpeakLayer* layer = SpeakLayer::create();
    speakLayer_ = layer;
    const float f = engine::Director::shared().contentScaleFactor();
    const engine::Size visible = getVisibleSize();
    layer->setContentSize(engine::Size(640 * f, 960 * f));
    // Half of the space around the 640 by 960 canvas: a visible size of 768 by 1024 with f = 1
    // gives (64, 32). A smaller visible size gives a negative offset, which still centres the
    // canvas.
    layer->setPosition(engine::Vec2((visible.width - 640) * f * 0.5f, (visible.height - 960) * f * 0.5f));
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Placed by its corner, as a layer is: the anchor only pivots.
    layer->setIgnoresAnchorPointForPosition(true);
    pushContentsLayer(layer);
    addToFooterLayer(SpeakMaskLayer::createFromCcbi());
    Loading::dismiss();
    startMusic(kMusic);
}
