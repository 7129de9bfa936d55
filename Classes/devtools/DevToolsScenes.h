#pragma once

class SceneManager;

// The developer scenes' one registration point; compiled only into development builds.
class DevToolsScenes {
public:
    static void registerScenes(SceneManager* manager);
};
