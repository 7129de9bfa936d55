#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/FeatureScene.h"

class EventSummaryData;
class SceneManager;

// Scene 26, the recap of an event, opened by the web hub's command "eventop": on the reply
// it plays the event's own scene file, which returns to the hub with the reply's
// "RESULT_URL" after its closing timeline. Event id -1 (or an event without a readable
// file) shows nothing and returns at once.
class EventSummaryScene : public FeatureScene {
public:
    static constexpr int kMusic = 7;  // sound mapping number

    // The server path of the recap request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::EVENT_SUMMARY_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::EVENT_SUMMARY_SCENE);

    static EventSummaryScene* create();
    EventSummaryScene();

    // Registers scene 26 with the manager.
    static void registerScenes(SceneManager* manager);

    virtual EventSummaryData* getData() const;
    // Takes the record over, releasing the one it replaces.
    virtual void setData(EventSummaryData* data);

    // The reply handler carries the story scene's name, as every feature scene after it does.
    void onHttpRequestCompletedFromSpeak(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    void sendRequest() override;
    engine::RefObject* makeRecord(VQJSON* json) override;
    void buildFromRecord() override;
};
