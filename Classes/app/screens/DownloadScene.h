#pragma once

class VQJSON;

// Scene 4, registration and asset download. Until the screen itself is built, this keeps
// the decoded version-list reply (code 1) that the version checks hand over before they
// switch to scene 4.
class DownloadScene {
public:
    // Retains the reply and releases the one kept before; null clears it.
    static void setDownloadList(VQJSON* json);
    static VQJSON* getDownloadList() { return _downloadJson; }

    static VQJSON* _downloadJson;  // retained
};
