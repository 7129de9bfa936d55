#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/FeatureScene.h"

class BattleResultData;
class SceneManager;

// Scene 18, the result of a finished battle, opened by the web hub's commands "questresult",
// "pvpresult" and "deepresult". It fetches the result record on the feature scene frame,
// decides from the reply which kind of result it is, and builds that kind's record and page
// driver (quest, player versus player, deep dungeon), which returns to the hub when its
// last page is done. Leaving the scene always deletes the stored battle data; the record
// lives until the scene is destroyed, so the pages can still read it while the scene exits.
class BattleResultScene : public FeatureScene {
public:
    enum class ResultKind { NONE, QUEST, PVP, DEEP_DUNGEON };
    static constexpr int kMusic = 6;  // sound mapping number

    // The server path of the result request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::BATTLE_RESULT_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::BATTLE_RESULT_SCENE);

    static BattleResultScene* create();
    BattleResultScene();

    // Registers scene 18 with the manager.
    static void registerScenes(SceneManager* manager);

    // --- Queries
    // The record of the running result scene, for the result pages; null before the reply.
    BattleResultData* getBattleResultData() const;
    // "IS_DEEP" true: deep dungeon; else a non-empty "STAGE_NAME": quest; else versus.
    ResultKind getResultKind() const { return kind_; }

    // --- Commands
    // The end of the result pages: the click, the hub's next page (the quest's end and a
    // declined friend request pass "RESULT_URL", a sent one "RESULT_URL2"), the stored
    // battle data deleted, the progress indicator, and the web hub.
    static void endResult(const std::string& resultUrl);
    // The driver pushed as the contents layer; null before the reply. Not retained.
    VQLayer* getResultLayer() const { return resultLayer_; }

    void onHttpRequestCompletedFromBattleResult(engine::HttpClient* client, engine::HttpResponse* response);
    // Id 1 asks for 2 and id 3 for 4; ids 2 and 4 let the current contents layer run. The
    // scene asks for no id itself, so only a caller that does reaches this.
    VQLayer* changeToContentsLayer() override;
    // Deletes the stored battle data and empties the texture cache; the record stays.
    void onExit() override;

protected:
    void sendRequest() override;
    engine::RefObject* makeRecord(VQJSON* json) override;
    void buildFromRecord() override;

private:
    ResultKind kind_ = ResultKind::NONE;
    VQLayer* resultLayer_ = nullptr;
};
