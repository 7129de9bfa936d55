#pragma once

class VQLayer;

// Implemented beside VQScene by scenes that build their contents layers step by step.
class VQSceneChangeLayerInterface {
public:
    virtual ~VQSceneChangeLayerInterface() = default;

    // Called once per change of the running contents-layer id, which the scene reads to
    // choose its step. Answers the layer that becomes the current contents layer, or null
    // to keep the current one.
    virtual VQLayer* changeToContentsLayer() = 0;
};
