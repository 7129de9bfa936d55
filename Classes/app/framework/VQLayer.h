#pragma once

#include <string>

#include "engine/node/Layer.h"

namespace engine {
enum class ControlEvent : unsigned;
}

class VQScene;

// The base of contents layers and most screen layers. isRunning() answers the layer's own
// running flag, which the managing scene sets when the layer may start its work; the
// engine's on-stage state is isOnStage().
class VQLayer : public engine::Layer {
public:
    static VQLayer* create();
    bool init() override;

    // --- Queries
    // The scene that pushed this layer as a contents layer; null before. Not retained.
    VQScene* managedScene() const { return managedScene_; }
    bool isRunning() const override { return running_; }
    // Half the content width and height.
    engine::Vec2 center() const;

    // --- Commands
    void setManagedScene(VQScene* scene) { managedScene_ = scene; }
    void setRunning(bool running) { running_ = running; }
    // A control handler that does nothing, for buttons that only swallow taps.
    void pressEmpty(engine::RefObject* sender, engine::ControlEvent event);

    // --- Notifications from the managing scene; empty here
    virtual void suspend();
    virtual void handleOpenURL(const std::string& url);

private:
    VQScene* managedScene_ = nullptr;
    bool running_ = false;
};
