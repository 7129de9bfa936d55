#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/FeatureScene.h"

class GachaData;
class GachaDirectionLayer;
class GachaLayer;
class GachaOpenLayer;
class GachaResultLayer;
class SceneManager;

// Scene 19, one gacha draw, opened by the web hub's command "gacha". On the reply it shows
// the door over an empty layer and plays the draw in steps that its layers ask for: the
// direction (when the reply names one), the opening, then one result page per unit; the
// last page returns to the hub with the reply's "RESULT_URL".
//
// Each step acts once, whatever asks again. A door or direction file that does not read,
// or a draw without units, returns to the hub at once. Door and opening ids outside 1 to 5
// count as 1; a direction id above 3 plays no direction.
class GachaScene : public FeatureScene {
public:
    static constexpr int kMusic = 3;  // sound mapping number
    static constexpr int kDoorKinds = 5;
    static constexpr int kDirectionKinds = 3;
    static constexpr int kOpenKinds = 5;

    // The server path of the draw request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::GACHA_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::GACHA_SCENE);

    static GachaScene* create();
    GachaScene();

    // Registers scene 19 with the manager.
    static void registerScenes(SceneManager* manager);

    // --- Queries
    GachaData* getGachaData() const;
    // Releases the record held when it is another one; the new one is taken over, not retained.
    void setGachaData(GachaData* data);
    // An open layer was made.
    bool isOpenedLayer() const { return opened_; }
    // The reply asks for a direction this scene can play (1 to 3).
    bool hasDirection() const;
    // The file numbers of the door and the opening (1 to 5).
    int doorKind() const;
    int openKind() const;
    GachaLayer* getDoorLayer() const { return doorLayer_; }
    GachaResultLayer* getResultLayer() const { return resultLayer_; }

    // --- The draw's steps; each acts once
    void nextDirectionLayer();
    // The open layer above the others; the door opens beneath it.
    void nextOpenLayer();
    // The top layer is popped and the one then on top replaced by the first result page.
    void nextResultLayer();

    void onHttpRequestCompletedFromGacha(engine::HttpClient* client, engine::HttpResponse* response);
    // The gacha has no layer hook.
    VQLayer* changeToContentsLayer() override { return nullptr; }

protected:
    void sendRequest() override;
    engine::RefObject* makeRecord(VQJSON* json) override;
    void buildFromRecord() override;

private:
    // A step's file did not read, or there is nothing to show: back to the hub.
    void giveUp();
    bool isStacked(const VQLayer* layer) const;

    // Plain pointers: the contents-layer stack holds the layers.
    GachaLayer* doorLayer_ = nullptr;
    GachaDirectionLayer* directionLayer_ = nullptr;
    GachaOpenLayer* openLayer_ = nullptr;
    GachaResultLayer* resultLayer_ = nullptr;
    bool directed_ = false;
    bool opened_ = false;
    bool resulted_ = false;
};
