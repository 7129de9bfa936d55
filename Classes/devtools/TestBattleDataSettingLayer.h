#pragma once

#include "battle_view/BattleDataSettingLayer.h"

class ModalLayer;
namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The command test's and the character viewer's first contents layer: it shows nothing of
// its own, covers the screen with the black logo screen and fetches the test master of the
// store's debug type from the server's development API, then asks the scene for the battle.
class TestBattleDataSettingLayer : public BattleDataSettingLayer {
public:
    static constexpr const char* kCommandMasterPath = "battle/out_datalist/2";
    static constexpr const char* kCommandMasterTag = "GET command master.";
    static constexpr const char* kCharacterMasterPath = "battle/out_datalist/1";
    static constexpr const char* kCharacterMasterTag = "GET character master.";
    // What the developer reads when the command test has no master to play.
    static constexpr const char* kNoMasterMessage =
        "The test command master could not be fetched and none is stored.\nThe command test ends.";

    static TestBattleDataSettingLayer* create();
    bool init() override;
    void onEnter() override;

    // The logo screen, then the bare GET of the store's test master; the request holds this
    // layer until its response. Other types fetch nothing.
    void setupForTestData();
    // A master that arrived and is not refused is stored; the battle follows when a master
    // is stored (also one of an earlier run). Without any, the command test shows why and
    // its OK leaves the scene.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void displayLoadingLayer();
    void dismissLoadingLayer();
    ModalLayer* getLoadingLayer() const { return loadingLayer_; }

private:
    void leaveWithoutMaster();

    ModalLayer* loadingLayer_ = nullptr;  // shown by the scene while set
};
