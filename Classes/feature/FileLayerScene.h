#pragma once

#include "app/framework/VQCCBuilder.h"
#include "app/framework/VQScene.h"

// A scene of one layer read from a scene file: the file's root, when the file gives one,
// is a direct child of the scene at z-order 0, not a contents layer. Layer names the file
// and the loader name (kFile, kClassName); Loader makes the layer. The loader stays
// registered after the read.
template <class Layer, class Loader>
class FileLayerScene : public VQScene {
public:
    bool init() override {
        if (!VQScene::init()) return false;
        // A new reader per read; nothing is kept of it but the root.
        engine::Node* root =
            VQCCBuilder::setCcNodeWithLoader(Layer::kFile, Layer::kClassName, engine::autoreleased(new Loader()));
        if (!root) return true;  // only the framework's layers show
        if (auto* layer = dynamic_cast<Layer*>(root)) prepareLayer(layer);
        addChild(root, 0);
        return true;
    }

protected:
    // Before the layer is added; only for a root of the layer's class.
    virtual void prepareLayer(Layer*) {}
};
