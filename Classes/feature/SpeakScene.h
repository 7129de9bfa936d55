#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/FeatureScene.h"

class SceneManager;
class SpeakData;
class SpeakLayer;

// Scene 20, the story talk, opened by the web hub's command "story": on the reply it
// shows the talk layer over the whole design canvas, which returns to the hub with the
// reply's "RESULT_URL" after the last message or on skip.
class SpeakScene : public FeatureScene {
public:
    static constexpr int kMusic = 7;  // sound mapping number

    // The server path of the talk request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::SPEAK_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::SPEAK_SCENE);

    static SpeakScene* create();
    SpeakScene();

    // Registers scene 20 with the manager.
    static void registerScenes(SceneManager* manager);

    virtual SpeakData* getSpeakData() const;
    // Takes the record over, releasing the one it replaces.
    virtual void setSpeakData(SpeakData* data);
    SpeakLayer* getSpeakLayer() const { return speakLayer_; }

    void onHttpRequestCompletedFromSpeak(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    void sendRequest() override;
    engine::RefObject* makeRecord(VQJSON* json) override;
    void buildFromRecord() override;

private:
    SpeakLayer* speakLayer_ = nullptr;  // held by the contents-layer stack
};
