#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/node/Scene.h"

namespace engine {
class Layer;
class RefArray;
}  // namespace engine

class ModalLayer;
class VQLayer;

// The base of every scene: four full-size plain layers (background, contents, header,
// footer, added in that order), at most one modal layer above them, a stack of contents
// layers inside the contents layer, and the per-frame contents-layer change.
//
// A scene that builds its contents layers step by step also implements
// VQSceneChangeLayerInterface, requests ids with changeRunningLayerId and schedules its
// update: each frame the current contents layer is updated first, then at most one id
// change is applied, which calls the scene's changeToContentsLayer().
class VQScene : public engine::Scene {
public:
    // A plain scene with the framework's layers; the game's scenes have their own create().
    static VQScene* create();
    VQScene();
    ~VQScene() override;
    bool init() override;

    // --- The visible area of the design canvas
    static engine::Size getVisibleSize();
    static engine::Vec2 getVisibleOrigin();
    // Half the visible size; the origin is not added.
    static engine::Vec2 getVisibleCenter();
    static engine::Rect getVisibleRect();
    static engine::Rect getBackgroundLayerRect();
    static engine::Rect getContentsLayerRect();
    // The 50-unit strips at the top and the bottom, and the space between them.
    static engine::Rect getHeaderLayerRect();
    static engine::Rect getFooterLayerRect();
    static engine::Rect getSpaceOfBetweenHeaderAndFooter();

    // --- Queries
    engine::Layer* getBackgroundLayer() const { return backgroundLayer_; }
    engine::Layer* getContentsLayer() const { return contentsLayer_; }
    engine::Layer* getHeaderLayer() const { return headerLayer_; }
    engine::Layer* getFooterLayer() const { return footerLayer_; }
    // Bottom first; every element is a VQLayer.
    const engine::RefArray* getContentsLayerStack() const { return stack_; }
    VQLayer* getCurrentContentsLayer() const { return currentLayer_; }
    int getRunningLayerId() const { return runningLayerId_; }
    int getRequestedLayerId() const { return requestedLayerId_; }
    ModalLayer* getDisplayedModalLayer() const { return modal_; }

    // --- Contents layers
    // Takes effect at the next updateRunningLayerId(); the last request before it wins.
    void changeRunningLayerId(int id);
    // Sets the layer's managing scene, appends it to the stack and adds it to the contents
    // layer; the current contents layer stays as it is. Null does nothing.
    void pushContentsLayer(VQLayer* layer);
    // With two or more layers: removes the top one (with cleanup) and makes the new top
    // current. The bottom layer is never popped.
    void popContentsLayer();
    // Pop then push; nothing on an empty stack, so over a single layer the new one is pushed.
    void replaceCurrentContentsLayer(VQLayer* layer);

    // --- Other children; null does nothing
    void addToBackgroundLayer(engine::Node* layer);
    void addToHeaderLayer(engine::Node* layer);
    void addToFooterLayer(engine::Node* layer);
    // Adds the modal as the scene's last child and retains it. A modal still displayed is
    // dismissed first, so its closed callback runs and it is released; so is any modal that
    // callback displays, so that only the one asked for here is shown.
    void displayModalLayer(ModalLayer* modal);
    // The displayed modal's dismissAndFinalize(), then the scene forgets it.
    void dismissModalLayer();

    // --- Frame and application events
    // The current contents layer's update, then updateRunningLayerId().
    void update(float dt) override;
    // Passed to every VQLayer directly inside the contents layer, in child order.
    virtual void suspend();
    virtual void handleOpenURL(const std::string& url);
    // When the requested id differs from the running one: adopt it, then change layers.
    virtual void updateRunningLayerId();
    // Asks changeToContentsLayer() (when the scene implements it) for a new current layer;
    // answers the current contents layer.
    virtual VQLayer* changeContentsLayerWithId();

    // Told by a modal displayed here that it dismissed itself; the scene forgets it.
    void modalLayerDidDismiss(ModalLayer* modal);

private:
    engine::Layer* backgroundLayer_ = nullptr;  // retained, like the three below
    engine::Layer* contentsLayer_ = nullptr;
    engine::Layer* headerLayer_ = nullptr;
    engine::Layer* footerLayer_ = nullptr;
    ModalLayer* modal_ = nullptr;               // retained while displayed
    engine::RefArray* stack_ = nullptr;         // retained
    int runningLayerId_ = 0;
    int requestedLayerId_ = 0;
    VQLayer* currentLayer_ = nullptr;           // retained, so it cannot dangle
};
