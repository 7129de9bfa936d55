#pragma once

#include <cstdint>

#include "app/framework/VQNodeCallback.h"
#include "engine/core/Color.h"
#include "engine/node/Layer.h"

namespace engine {
class ColorLayer;
class Button;
enum class ControlEvent : unsigned;
}  // namespace engine

class VQScene;

// A full-screen pane for arbitrary content that blocks every touch below it: it swallows
// all touches at -138, and its "CLOSE" button (tag 100) is served first at -148. Shown
// through VQScene::displayModalLayer. However it is closed (its close button, the scene's
// dismissModalLayer, or another modal displayed over it), the closed callback runs once
// and the scene forgets it.
class ModalLayer : public engine::Layer {
public:
    static constexpr int TOUCH_PRIORITY = -138;
    static constexpr int CLOSE_BUTTON_TOUCH_PRIORITY = -148;
    static constexpr int CLOSE_BUTTON_TAG = 100;

    static ModalLayer* create();
    bool init() override;

    // --- Queries
    engine::ColorLayer* getBGColorLayer() const { return background_; }
    // Callers fill it through addContentsNode.
    engine::Node* getContentsNode() const { return contents_; }
    engine::Button* getCloseButton() const { return closeButton_; }
    bool isDismissed() const { return dismissed_; }
    // The scene displaying this modal; null when none. Not retained.
    VQScene* getDisplayingScene() const { return scene_; }

    // --- Commands
    void addContentsNode(engine::Node* node);  // null does nothing
    // Shows and enables, or hides and disables, the close button.
    void setCloseButtonEnable(bool enabled);
    void setBGColor(const engine::Rgb8& color, uint8_t opacity);
    // Called with this modal when it is dismissed.
    void setActionOfClosedModal(VQNodeCallback callback) { closed_ = std::move(callback); }
    template <class T, class C>
    void setActionOfClosedModal(T* target, void (C::*callback)(engine::Node*)) {
        setActionOfClosedModal(VQNodeCallback(target, callback));
    }
    // Once only: the closed callback, then every child removed and the modal removed from
    // its parent; the displaying scene forgets it. Later calls do nothing.
    void dismissAndFinalize();

    // --- Touch
    // Claims every touch, so nothing under the modal receives one.
    bool onTouchBegan(engine::Touch* touch) override;
    // The close button's touch-up-inside: dismisses when the sender is a control button
    // tagged 100, ignores anything else.
    void tapped(engine::RefObject* sender, engine::ControlEvent event);

    // Set by VQScene when it displays this modal, cleared when it lets go.
    void setDisplayingScene(VQScene* scene) { scene_ = scene; }

private:
    engine::ColorLayer* background_ = nullptr;     // children; the modal holds them
    engine::Node* contents_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    VQNodeCallback closed_;
    VQScene* scene_ = nullptr;
    bool dismissed_ = false;
};
