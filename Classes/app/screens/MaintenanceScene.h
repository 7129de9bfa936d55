#pragma once

class VQJSON;

// Scene 5, the maintenance notice. Until the screen itself is built, this keeps the decoded
// maintenance reply that the request handlers hand over before they switch to scene 5.
class MaintenanceScene {
public:
    // Retains the reply and releases the one kept before; null clears it.
    static void setDownloadJsonList(VQJSON* json);
    static VQJSON* getDownloadJsonList() { return _downloadJson; }

    static VQJSON* _downloadJson;  // retained
};
