/*
 * A node that holds a sprite frame and cap insets and reports its texture path and content size to
 * the draw recorder. The factories taking a file, frame or name meet in initWithSpriteFrame: a
 * file becomes a frame over its whole texture, and a name is looked up in the frame cache. If init
 * fails, the new object is released and the caller gets null.
 */
#include "engine/gfx/NineSliceSprite.h"

#include "engine/gfx/FrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/DrawRecorder.h"
#include "engine/platform/Log.h"

namespace engine {

NineSliceSprite* NineSliceSprite::create() { return createWith<NineSliceSprite>(); }

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& insets) {
    NineSliceSprite* s = new NineSliceSprite();
    if (!s->initWithFile(file, insets)) {
        s->release();
        return nullptr;
    }
    return autoreleased(s);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& insets) {
    NineSliceSprite* s = new NineSliceSprite();
    if (!s->initWithSpriteFrame(frame, insets)) {
        s->release();
        return nullptr;
    }
    return autoreleased(s);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name, const Rect& insets) {
    SpriteFrame* frame = FrameCache::shared().frameByName(name);
    // Only logs; the null frame travels on and makes the init fail, so the caller gets null.
    if (!frame) Log::engine("nine-slice: no frame named " + name);
    return createWithSpriteFrame(frame, insets);
}

bool NineSliceSprite::init() {
    if (!RgbaNode::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& insets) {
    Texture* texture = TextureCache::shared().addImage(file);
    if (!texture) return false;
    return initWithSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->contentSize())), insets);
}

bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& insets) {
    if (!frame || !init()) return false;
    frame_ = frame;
    insets_ = insets;
    // The node starts at the frame's untrimmed size.
    setContentSize(frame->originalSize());
    return true;
}

// Insets equal to an empty Rect count as unset and give the middle third: a 90x60 original yields
// (30, 20, 30, 20).
Rect NineSliceSprite::getCapInsets() const {
    if (insets_ != Rect()) return insets_;
    Size o = getOriginalSize();
    return Rect(o.width / 3, o.height / 3, o.width / 3, o.height / 3);
}

// Null is ignored. Content size and insets stay as they were, so a size the caller has set
// survives the swap.
void NineSliceSprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) frame_ = frame;
}

void NineSliceSprite::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    Texture* texture = getTexture();
    recorder->add(this,
                  "nine-slice " + (texture ? texture->path() : std::string("(none)")) + " " +
                      toString(getContentSize()),
                  toWorld, getDisplayedOpacity());
}

}  // namespace engine
