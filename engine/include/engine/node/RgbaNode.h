#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/node/Node.h"

namespace engine {

// A node with colour and opacity. The displayed values are its own multiplied by a
// cascading parent's displayed values. Cascading starts off; kinds that cascade turn it on.
class RgbaNode : public Node {
public:
    static RgbaNode* create();
    bool init() override;

    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    const Rgb8& getColor() const { return color_; }
    virtual void setColor(const Rgb8& color);

    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Rgb8& getDisplayedColor() const { return displayedColor_; }

    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on);

    // The displayed value changed because the parent's did (or this node's own):
    // recomputes and, when cascading, passes it on to colour children.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Rgb8& parentColor);

    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

    RgbaNode* asRgbaNode() override { return this; }
    const RgbaNode* asRgbaNode() const override { return this; }

private:
    uint8_t parentOpacity() const;
    Rgb8 parentColor() const;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Rgb8 color_ = colors::white;
    Rgb8 displayedColor_ = colors::white;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
};

}  // namespace engine
