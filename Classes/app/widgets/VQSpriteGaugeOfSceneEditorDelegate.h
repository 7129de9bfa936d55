#pragma once

class VQSpriteGaugeOfSceneEditor;

// Told when an animated gauge reaches its maximum and when its animation has finished.
class VQSpriteGaugeOfSceneEditorDelegate {
public:
    virtual ~VQSpriteGaugeOfSceneEditorDelegate() = default;
    virtual void onGaugeMax(VQSpriteGaugeOfSceneEditor* gauge) = 0;
    virtual void onGaugeAnimationEnd(VQSpriteGaugeOfSceneEditor* gauge) = 0;
};
