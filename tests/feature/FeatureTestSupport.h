#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "app/RecordingScene.h"
#include "app/SceneTestSupport.h"
#include "app/platform/PlatformSupport.h"
#include "app/sound/AudioManager.h"
#include "app/sound/VQAudioEngine.h"
#include "app/web/WebScene.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/testing/Fixtures.h"

// A feature scene on a scripted server with the pack's scene files, pictures and sound
// table, a device that counts its vibrations, and a web hub that only notes its arrival.
class FeatureTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Contact", "Alert_LatestVersion",
                    "Alert_MoveToStore"});
        java->define(brisel::plugin::PlatformSupport::kClass, "vibrate", "(Ljava/lang/String;)V");
        // The sound table is read from the app's data directory, where a download puts it.
        env.writeWritable("AppData/sounds/mapping.plist", packaged("sounds/mapping.plist"));
        AudioManager::sharedManager()->init();
        SceneManager::sharedManager()->registerScene(scene_def::WEB_SCENE, RecordingScene::creator("web"));
        WebScene::_accessUrl.clear();
    }

    static std::string packaged(const std::string& name) {
        const char* dir = std::getenv("VQ_SOURCE_DIR");
        std::ifstream in(std::string(dir ? dir : ".") + "/assets/" + name, std::ios::binary);
        EXPECT_TRUE(in.good()) << "no packaged asset " << name;
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void usePictures(std::initializer_list<const char*> names) { usePackagedAssets(names); }
    void writePicture(const std::string& name, int w = 8, int h = 8) {
        env.writeAsset(name, engine::Fixtures::pngHeader(w, h));
    }

    int vibrations() const { return static_cast<int>(java->callsTo("vibrate").size()); }
    static std::string music() { return VQAudioEngine::sharedInstance()->bgmFilePath(); }
    static bool leftForTheHub() { return lastSceneRequest() == scene_def::WEB_SCENE; }

    template <class T>
    static T* running() {
        return dynamic_cast<T*>(engine::Director::shared().runningScene());
    }
    // The first node below `node` with the tag, depth first.
    static engine::Node* findTag(engine::Node* node, int tag) {
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == tag) return child;
            if (engine::Node* found = findTag(child, tag)) return found;
        }
        return nullptr;
    }
    // A tap, as a finger gives it, at the centre of the node (anchored at its middle).
    static void tapAt(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getParent(), nullptr);
        engine::TouchDispatcher::shared().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    // The scene of the id opened on a reply, as the hub opens it; null when another runs.
    template <class Scene>
    Scene* openFeature(int sceneId, const std::string& path, const std::string& json) {
        answer(path, json);
        SceneManager::sharedManager()->replace(sceneId);
        frame(2);
        return running<Scene>();
    }
    // The running scene's last contents layer as the class, or null.
    template <class Layer>
    static Layer* topContentsLayer() {
        auto* scene = dynamic_cast<VQScene*>(engine::Director::shared().runningScene());
        if (!scene || scene->getContentsLayerStack()->count() == 0) return nullptr;
        return dynamic_cast<Layer*>(scene->getContentsLayerStack()->last());
    }
    static std::string picture(const engine::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->path() : "";
    }
    static void tapCentre() { engine::TouchDispatcher::shared().tap(engine::Vec2(320, 480)); }

    // Frames until the scene files' timelines have moved on by the seconds given.
    void play(float seconds) { frame(static_cast<int>(seconds * 30.0f) + 2); }
};
