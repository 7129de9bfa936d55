#pragma once

#include "app/framework/SceneManager.h"
#include "app/framework/VQLayer.h"
#include "app/server/VQHttpConnectionExt.h"
#include "engine/director/Director.h"
#include "feature/FeatureScene.h"

class VQJSON;

// The feature scenes whose record is a Data made by `setup(json)` and read by `getData`:
// the request goes to the handler named after the story scene, as in every feature
// scene after it.
template <class Data>
class FeatureRecordScene : public FeatureScene {
public:
    virtual Data* getData() const { return static_cast<Data*>(record()); }
    // Takes the record over, releasing the one it replaces.
    virtual void setData(Data* data) { setRecord(data); }

    void onHttpRequestCompletedFromSpeak(engine::HttpClient* client, engine::HttpResponse* response) {
        onHttpRequestCompletedFromFeature(client, response);
    }

protected:
    explicit FeatureRecordScene(int sceneId) : FeatureScene(sceneId) {}

    // The scene class S under its id.
    template <class S>
    static void registerAs(SceneManager* manager, int sceneId) {
        manager->registerScene(sceneId, [] { return static_cast<VQScene*>(engine::createWith<S>()); });
    }

    void sendRequest() override {
        VQHttpConnectionExt::createWithCallback(this, &FeatureRecordScene::onHttpRequestCompletedFromSpeak)
            ->httpConnectStartWithURL(getAccessUrl());
    }
    engine::RefObject* makeRecord(VQJSON* json) override {
        auto* data = new Data();
        data->setup(json);
        return data;
    }

    // A contents layer of size (f, f) at (0, 0), anchored at its middle, the anchor counting
    // for the position.
    static void placeAtOrigin(VQLayer* layer) {
        const float f = engine::Director::shared().contentScaleFactor();
        layer->setContentSize(engine::Size(f, f));
        layer->setIgnoresAnchorPointForPosition(false);
        layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        layer->setPosition(engine::Vec2(0, 0));
    }
};
