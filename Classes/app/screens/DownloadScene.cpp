#include "app/screens/DownloadScene.h"

#include "app/data/VQJSON.h"
#include "engine/testing/EngineTestEnv.h"

VQJSON* DownloadScene::_downloadJson = nullptr;

void DownloadScene::setDownloadList(VQJSON* json) {
    static bool registered = [] {
        engine::registerTestReset("DownloadScene", [] { setDownloadList(nullptr); });
        return true;
    }();
    (void)registered;
    engine::assignRetained(_downloadJson, json);
}
