#pragma once

#include "engine/node/Layer.h"

namespace engine {

// A layer filled with one colour; the alpha of the creating colour is its opacity.
class ColorLayer : public Layer {
public:
    // Window size when no size is given.
    static ColorLayer* create(const Rgba8& color);
    static ColorLayer* create(const Rgba8& color, float width, float height);
    bool init() override;
    bool initWithColor(const Rgba8& color, float width, float height);

    Rgba8 getRgba() const;
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

private:
    BlendFunc blend_;
};

}  // namespace engine
