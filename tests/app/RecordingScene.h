/*
 * Provides a scene and a layer that write what happens to them into one shared list of strings, so
 * a test can compare the order of lifecycle calls across several objects. Both are built by
 * create(), which names the object, runs init() and returns it autoreleased, or null when init()
 * fails. The scene's overrides pass the call on to VQScene as well as noting it, so its normal
 * behaviour is kept.
 */
#pragma once

#include <string>
#include <vector>

#include "app/framework/SceneManager.h"
#include "app/framework/VQLayer.h"
#include "app/framework/VQScene.h"
#include "engine/core/RefObject.h"

// What the test scenes and layers below were told, in order: "title enter", "web cleanup".
inline std::vector<std::string>& sceneEvents() {
    // A static inside an inline function is a single object for the whole program, so all source
    // files including this header share the list. Entries from earlier tests remain until the list
    // is cleared.
    static std::vector<std::string> events;
    return events;
}

inline void noteEvent(const std::string& who, const char* what) { sceneEvents().push_back(who + " " + what); }

// A scene that notes its lifecycle and the application events that reach it.
class RecordingScene : public VQScene {
public:
    static RecordingScene* create(const std::string& name, bool initSucceeds = true) {
        auto* scene = new RecordingScene();
        // Both fields are set before init(), which already notes the name and reads initSucceeds_.
        scene->name_ = name;
        scene->initSucceeds_ = initSucceeds;
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        return engine::autoreleased(scene);
    }
    // A creator for the scene manager's table.
    static SceneManager::SceneCreator creator(const std::string& name, bool initSucceeds = true) {
        // The name is captured by value, so the creator can outlive the string it was made from.
        return [name, initSucceeds]() -> VQScene* { return create(name, initSucceeds); };
    }

    bool init() override {
        noteEvent(name_, "init");
        // When told to fail, the scene skips VQScene::init(), but "init" is noted all the same.
        return initSucceeds_ && VQScene::init();
    }
    ~RecordingScene() override { noteEvent(name_, "destroyed"); }

    void onEnter() override {
        // The enter hooks note after the base call and the exit hooks before it, so events noted
        // during the base call come before "enter" but after "exit".
        VQScene::onEnter();
        noteEvent(name_, "enter");
    }
    void onEnterTransitionDidFinish() override {
        VQScene::onEnterTransitionDidFinish();
        noteEvent(name_, "enterDone");
    }
    void onExitTransitionDidStart() override {
        noteEvent(name_, "exitStart");
        VQScene::onExitTransitionDidStart();
    }
    void onExit() override {
        noteEvent(name_, "exit");
        VQScene::onExit();
    }
    void cleanup() override {
        noteEvent(name_, "cleanup");
        VQScene::cleanup();
    }
    void suspend() override {
        noteEvent(name_, "suspend");
        VQScene::suspend();
    }
    void handleOpenURL(const std::string& url) override {
        noteEvent(name_, ("url " + url).c_str());
        VQScene::handleOpenURL(url);
    }

    const std::string& name() const { return name_; }

private:
    std::string name_;
    bool initSucceeds_ = true;
};

// A contents layer that notes its updates and the scene's events.
class RecordingLayer : public VQLayer {
public:
    static RecordingLayer* create(const std::string& name) {
        auto* layer = new RecordingLayer();
        layer->name_ = name;
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        return engine::autoreleased(layer);
    }

    // Update, suspend and URL events are only noted and not passed to VQLayer; cleanup() does call
    // the base.
    void update(float) override { noteEvent(name_, "update"); }
    void suspend() override { noteEvent(name_, "suspend"); }
    void handleOpenURL(const std::string& url) override { noteEvent(name_, ("url " + url).c_str()); }
    void cleanup() override {
        noteEvent(name_, "cleanup");
        VQLayer::cleanup();
    }

    const std::string& name() const { return name_; }

private:
    std::string name_;
};
