#pragma once

#include "app/framework/VQScene.h"

class SceneManager;
class VQJSON;

// Scene 5, the maintenance notice: its one contents layer is the MaintenanceLayer. The
// request handlers that meet code 999998 keep the decoded reply in _downloadJson first.
class MaintenanceScene : public VQScene {
public:
    static MaintenanceScene* create();
    bool init() override;

    // Registers scene 5 with the manager.
    static void registerScenes(SceneManager* manager);

    // Retains the reply and releases the one kept before; null clears it.
    static void setDownloadJsonList(VQJSON* json);
    static VQJSON* getDownloadJsonList() { return _downloadJson; }

    static VQJSON* _downloadJson;  // retained
};
