/*
 * A node that shows a rectangle of a texture and describes itself to the draw recorder. The
 * factories differ in where texture and rectangle come from, such as a file, a frame or a frame
 * name, and lead to the three-argument initWithTexture, which also resets the look. Later changes
 * of picture pass through the three-argument setTextureRect, which updates rectangle, rotation and
 * content size together. Factories asked for a missing texture or frame return null.
 */
#include "engine/gfx/Sprite.h"

#include "engine/gfx/FrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/DrawRecorder.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
// Null gives an empty rectangle, which lets setTexture(nullptr) clear the picture and shrink the
// node to zero size.
Rect wholeTexture(const Texture* texture) {
    return texture ? Rect(Vec2(), texture->contentSize()) : Rect();
}
}  // namespace

Sprite* Sprite::create() { return createWith<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = new Sprite();
    if (!s->initWithFile(file)) {
        s->release();
        return nullptr;
    }
    return autoreleased(s);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture* texture = TextureCache::shared().addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return texture ? createWithTexture(texture, wholeTexture(texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        Log::engine("sprite: created without texture");
        return nullptr;
    }
    Sprite* s = new Sprite();
    s->initWithTexture(texture, rect, rotated);
    return autoreleased(s);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* s = new Sprite();
    s->initWithSpriteFrame(frame);
    return autoreleased(s);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = FrameCache::shared().frameByName(name);
    if (!frame) Log::engine("sprite: no frame named " + name);
    // A null frame is passed on and comes back as a null sprite.
    return createWithSpriteFrame(frame);
}

// A sprite without a texture is valid: it has an empty rectangle and zero size until a picture is
// set.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!RgbaNode::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // From here the look returns to its defaults, so a repeated init drops earlier flips,
    // blending, tint and opacity.
    flipX_ = flipY_ = false;
    blend_ = BlendFunc();
    setColor(colors::white);
    setOpacity(255);
    texture_ = texture;
    // Without a texture the rectangle is emptied, yet the content size still follows the argument:
    // a 40x20 rect gives an empty rect_ on a 40x20 node.
    setTextureRect(texture ? rect : Rect(), rotated, rect.size);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) { return initWithTexture(texture, wholeTexture(texture)); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::shared().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    return initWithTexture(frame->texture(), frame->rect(), frame->isRotated());
}

// Makes a new frame on each call, so compare through isFrameDisplayed and not by pointer.
SpriteFrame* Sprite::displayFrame() const {
    return texture_ ? SpriteFrame::create(texture_.get(), rect_, rotated_, Vec2(), rect_.size) : nullptr;
}

// Compares the texture by identity and the rectangle by value; rotation and original size play no
// part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(wholeTexture(texture));
    // Leaves before the strings for the record are built.
    if (!Journal::shared().enabled()) return;
    Journal::shared().record("sprite", "setTexture",
                             {{"tag", std::to_string(getTag())},
                              {"texture", texture ? texture->path() : std::string("null")},
                              {"rect", toString(rect_)}});
}

// The caller's rectangle counts as upright, so rotation is switched off, whereas setTexture
// carries it over.
void Sprite::replaceTexture(Texture* texture, const Rect& rect) {
    texture_ = texture;
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, rotated_, rect.size); }

// rect is the area within the texture and untrimmedSize the size of the node; they differ for
// frames with trimmed borders.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize);
}

// Null leaves the current picture in place. The node takes the frame's original size: a picture
// trimmed from 64x64 to 50x40 still makes a 64x64 node.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->texture();
    setTextureRect(frame->rect(), frame->isRotated(), frame->originalSize());
}

void Sprite::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, "sprite " + (texture_ ? texture_->path() : std::string("(none)")) + " " + toString(rect_),
                  toWorld, getDisplayedOpacity());
}

}  // namespace engine
