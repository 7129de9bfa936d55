#pragma once

#include <string>

#include "app/server/VQHttpConnectionOwner.h"
#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"
#include "engine/director/Director.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class VQJSON;

// The frame of every scene that the web hub opens for one server action: it posts the path
// the hub stored in the class's `_accessUrl`, turns the reply into the scene's record,
// builds its direction from that record, and when the direction is over the contents layer
// hands back to the hub with the page the reply names (returnToWebHub).
//
// A subclass names its statics by scene id and fills in the record and the direction:
//   inline static std::string& _accessUrl = FeatureScenePaths::forScene(id);
//   inline static VQJSON*& _json = FeatureScene::replySlot(id);
//
// Replies: a failed transfer offers a retry; 100000 builds the scene; 999996 asks for the
// newer app (store page, then the attention scene); 999998 opens maintenance; anything
// else, an unusable reply or a missing code included, is the contact alert back to the
// title.
class FeatureScene : public VQScene, public VQSceneChangeLayerInterface, public VQHttpConnectionOwner {
public:
    // Contents-layer ids of the change-layer hook.
    static constexpr int LAYER_BUILD = 1;
    static constexpr int LAYER_RUN = 2;

    ~FeatureScene() override;
    // VQScene's init; then, unless a record is held, the progress indicator and the request.
    bool init() override;

    // The reply of the scene id's last successful request while initialize() runs; null at
    // every other time. Not retained.
    static VQJSON*& replySlot(int sceneId);

    // --- Queries
    int getSceneId() const { return sceneId_; }
    const std::string& getAccessUrl() const;
    bool hasRecord() const { return record_ != nullptr; }

    // --- Alert buttons
    // Shows the progress indicator and posts the same path again.
    void retry(engine::Node* sender);
    // The click, then the title.
    void toTitle(engine::Node* sender);
    // The app's store page; music and effects stop, then the attention scene.
    void openStore(engine::Node* sender);

    // --- The flow
    // The reply of the scene's request, the same for every feature scene.
    void onHttpRequestCompletedFromFeature(engine::HttpClient* client, engine::HttpResponse* response);
    // Makes the record from the reply in the class's `_json` (which is then cleared), and
    // builds the scene from the record held.
    void initialize();
    // Id 1: the scene again from the record held, or the request again when there is none
    // (without the indicator); then id 2. Id 2: the current contents layer runs.
    VQLayer* changeToContentsLayer() override;
    void onExit() override;

    // The running scene as the class, null while another scene runs: how a feature layer
    // reaches its scene's record.
    template <class T>
    static T* runningAs() {
        return dynamic_cast<T*>(engine::Director::shared().runningScene());
    }

    // What a contents layer does when the direction is over: the hub loads the page next.
    static void returnToWebHub(const std::string& resultUrl);
    // The background music of a sound mapping number.
    static void startMusic(int mappingNo);

protected:
    enum class RecordLifetime { UNTIL_EXIT, UNTIL_DESTRUCTION };

    explicit FeatureScene(int sceneId, RecordLifetime lifetime = RecordLifetime::UNTIL_EXIT);

    // Sends the request of the scene's path; a subclass may send it to a handler of its own
    // name, which calls onHttpRequestCompletedFromFeature.
    virtual void sendRequest();
    // A new record, reference count 1, filled from the reply.
    virtual engine::RefObject* makeRecord(VQJSON* json) = 0;
    // The contents layer, the footer and the music, from the record held.
    virtual void buildFromRecord() = 0;

    engine::RefObject* record() const { return record_; }
    // Takes over a record made with a reference count of 1, releasing the one held before.
    void setRecord(engine::RefObject* record);

private:
    const int sceneId_;
    const RecordLifetime lifetime_;
    engine::RefObject* record_ = nullptr;  // owned
};
