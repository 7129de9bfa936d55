#pragma once

#include "app/framework/VQScene.h"

class SceneManager;
class VQJSON;

// Scene 4, registration and asset download: its one contents layer is the DownloadLayer.
// The version checks that switch here keep their decoded version-list reply (code 1) in
// _downloadJson first.
class DownloadScene : public VQScene {
public:
    static DownloadScene* create();
    // Loads the attack-type configurations into the battle data store, then pushes the layer.
    bool init() override;

    // Registers scene 4 with the manager.
    static void registerScenes(SceneManager* manager);

    // Retains the reply and releases the one kept before; null clears it.
    static void setDownloadList(VQJSON* json);
    static VQJSON* getDownloadList() { return _downloadJson; }

    static VQJSON* _downloadJson;  // retained
};
