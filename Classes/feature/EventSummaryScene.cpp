/*
 * Requests the recap of an event, turns the reply into an EventSummaryData and shows the layer
 * that belongs to its event id. The reply goes to the shared handler of FeatureScene, while
 * makeRecord and buildFromRecord supply the parts specific to this scene. The record has to be in
 * place before buildFromRecord runs, since it is used there without a null test.
 */
#include "feature/EventSummaryScene.h"

#include "app/framework/SceneManager.h"
#include "app/platform/Loading.h"
#include "app/server/VQHttpConnectionExt.h"
#include "feature/EventSummaryData.h"
#include "feature/EventSummaryLayer.h"
#include "feature/EventSummaryMaskLayer.h"

EventSummaryScene* EventSummaryScene::create() { return engine::createWith<EventSummaryScene>(); }

EventSummaryScene::EventSummaryScene() : FeatureScene(scene_def::EVENT_SUMMARY_SCENE) {}

void EventSummaryScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::EVENT_SUMMARY_SCENE,
                           [] { return static_cast<VQScene*>(EventSummaryScene::create()); });
}

// The cast is unchecked, so the record slot must hold nothing but an EventSummaryData, as
// makeRecord and setData ensure.
EventSummaryData* EventSummaryScene::getData() const { return static_cast<EventSummaryData*>(record()); }

void EventSummaryScene::setData(EventSummaryData* data) { setRecord(data); }

void EventSummaryScene::sendRequest() {
    VQHttpConnectionExt::createWithCallback(this, &EventSummaryScene::onHttpRequestCompletedFromSpeak)
        ->httpConnectStartWithURL(_accessUrl);
}

void EventSummaryScene::onHttpRequestCompletedFromSpeak(engine::HttpClient* client, engine::HttpResponse* response) {
    onHttpRequestCompletedFromFeature(client, response);
}

// The caller receives the one reference that new creates and is responsible for it.
engine::RefObject* EventSummaryScene::makeRecord(VQJSON* json) {
    auto* data = new EventSummaryData();
    data->setup(json);
    return data;
}

void EventSummaryScene::buildFromRecord() {
    const EventSummaryData* data = getData();
    // The id -1 skips the read altogether; for another id the read itself can still give null, and
    // both cases end in the return to the hub.
    EventSummaryLayer* layer = data->getEventId() == EventSummaryData::NO_EVENT
                                   ? nullptr
                                   : EventSummaryLayer::createFromCcbiWithEventId(data->getEventId());
    if (layer) {
        pushContentsLayer(layer);
        addToFooterLayer(EventSummaryMaskLayer::createFromCcbi());
    } else {
        // No event, or no file for it: nothing to recap.
        returnToWebHub(data->getResultUrl());
    }
    // Runs on both paths, so the loading display is also dismissed when there is nothing to show.
    Loading::dismiss();
    startMusic(kMusic);
}
