#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Guard.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/Texture.h"
#include "engine/node/RgbaNode.h"

namespace engine {

// A picture (a rectangle of a texture, in points) as a node. Anchor (0.5, 0.5); the
// content size is the rectangle's size. A sprite without texture is legal and empty.
class Sprite : public RgbaNode {
public:
    static Sprite* create();
    // Null when the picture is missing or undecodable.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // Null without a texture. Without a rectangle, the whole texture.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    // Null without a frame, or when no frame has the name.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    // May be called again on a live sprite: texture and rectangle are replaced and the
    // anchor, flips, colour, opacity and blend go back to their defaults; position,
    // scale, rotation, tag, z and children are kept. A null texture gives an empty sprite.
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithTexture(Texture* texture);
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- Queries
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // A new frame of the current texture and rectangle (autoreleased); null without texture.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // --- Commands
    // The rectangle resets to the whole texture. Null is legal: the sprite then shows
    // nothing and its rectangle and content size become zero (recorded).
    virtual void setTexture(Texture* texture);
    // The content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    // Texture and rectangle of the frame; null does nothing.
    void setDisplayFrame(SpriteFrame* frame);
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

protected:
    // Texture and rectangle at once, unrecorded: for kinds that make their own texture.
    void replaceTexture(Texture* texture, const Rect& rect);

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;
};

}  // namespace engine
