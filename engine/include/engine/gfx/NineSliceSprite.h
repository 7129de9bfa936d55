#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/node/RgbaNode.h"

namespace engine {

// A picture stretched by nine slices: the corners keep their size, the edges and the
// centre stretch to the preferred size, which is the content size. Insets are a
// rectangle inside the original picture (points); a zero rectangle means the centre third.
// Anchor (0.5, 0.5).
class NineSliceSprite : public RgbaNode {
public:
    static NineSliceSprite* create();
    // Null when the picture is missing or undecodable.
    static NineSliceSprite* create(const std::string& file, const Rect& insets = Rect());
    // Null without a frame, or when no frame has the name.
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& insets = Rect());
    static NineSliceSprite* createWithSpriteFrameName(const std::string& name, const Rect& insets = Rect());

    bool init() override;
    bool initWithFile(const std::string& file, const Rect& insets);
    // The preferred size starts as the frame's original size.
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& insets);

    // --- Queries
    Texture* getTexture() const { return frame_ ? frame_->texture() : nullptr; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The insets in force (the centre third when none were given).
    Rect getCapInsets() const;
    // The unstretched size of the picture.
    Size getOriginalSize() const { return frame_ ? frame_->originalSize() : Size(); }
    const Size& getPreferredSize() const { return getContentSize(); }

    // --- Commands
    // Keeps the preferred size.
    void setSpriteFrame(SpriteFrame* frame);
    void setCapInsets(const Rect& insets) { insets_ = insets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect insets_;
};

}  // namespace engine
