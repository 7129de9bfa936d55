/*
 * Records an offscreen drawing pass: nodes drawn between begin and end are visited with a recorder
 * and their commands kept in a list, while clear just remembers a colour. The node also holds a
 * blank texture and shows it through a flipped child sprite. Saving writes an image of the
 * texture's pixel size filled with the clear colour; the recorded commands go to the journal, not
 * into the picture. The order is begin, draw calls, end, saveToFile: drawing outside a pass and
 * saving during one are refused.
 */
#include "engine/gfx/RenderTarget.h"

#include <algorithm>

#include "engine/gfx/ImageWriter.h"
#include "engine/node/DrawRecorder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

// Accepts relative names whose parts between slashes are neither empty nor "." nor "..":
// "shots/a.png" passes, while "../a.png", "a//b" and any name with a backslash do not.
bool isSafeFileName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The <= lets the loop see the empty part after a trailing slash: for "a/" start becomes 2,
    // equal to the size, and the name is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

uint8_t channel(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::string number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

RenderTarget* RenderTarget::create(int width, int height, PixelFormat format, int depthBits) {
    RenderTarget* target = new RenderTarget();
    if (!target->initWithSize(width, height, format, depthBits)) {
        target->release();
        return nullptr;
    }
    return autoreleased(target);
}

bool RenderTarget::initWithSize(int width, int height, PixelFormat format, int depthBits) {
    if (width <= 0 || height <= 0 || !Node::init()) {
        Log::engine("render target: refused size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    float scale = Texture::contentScale();
    format_ = format;
    depthBits_ = depthBits;
    // The arguments are in points and the texture in pixels: 100x50 at scale 2 makes 200x100
    // pixels, while the sprite's rectangle below stays 100x50.
    texture_ = Texture::createBlank(int(float(width) * scale), int(float(height) * scale));
    sprite_ = Sprite::createWithTexture(texture_.get(), Rect(0, 0, float(width), float(height)));
    sprite_->setFlipY(true);
    addChild(sprite_.get());
    Journal::shared().record("render", "create",
                             {{"width", std::to_string(width)},
                              {"height", std::to_string(height)},
                              {"pixelsWide", std::to_string(texture_->pixelsWide())},
                              {"pixelsHigh", std::to_string(texture_->pixelsHigh())}});
    return true;
}

void RenderTarget::begin() {
    // The previous pass's commands are dropped, but clear_ is kept, so a pass opened without a
    // clear saves with the earlier colour.
    drawing_ = true;
    drawList_.clear();
    if (Journal::shared().enabled()) Journal::shared().record("render", "begin");
}

void RenderTarget::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTarget::clear(float r, float g, float b, float a) {
    clear_ = RgbaF{r, g, b, a};
    // A scrolled background clears every frame: no numbers formatted for a journal that is off.
    if (!Journal::shared().enabled()) return;
    Journal::shared().record("render", "clear", {{"r", number(r)}, {"g", number(g)}, {"b", number(b)}, {"a", number(a)}});
}

void RenderTarget::addCommands(Node* node) {
    DrawRecorder recorder;
    // The walk starts from the identity transform, not from the node's place on stage.
    node->visit(&recorder, AffineTransform::identity());
    for (const DrawRecorder::Item& item : recorder.items()) {
        const Sprite* sprite = dynamic_cast<const Sprite*>(item.node);
        // Items that are not sprites get an empty rectangle. The position is where the item's
        // local origin lands after its transform.
        drawList_.push_back({item.node, item.what, sprite ? sprite->getTextureRect() : Rect(), item.toWorld.apply(Vec2())});
    }
}

void RenderTarget::drawNode(Node* node) {
    if (!node) return;
    if (!drawing_) {
        Log::engine("render target: drawn into outside begin/end");
        return;
    }
    // Holds a reference for the whole visit and for the journal record after it.
    RetainGuard guard(node);
    addCommands(node);
    if (Journal::shared().enabled())
        Journal::shared().record("render", "visit", {{"node", node->className()}, {"tag", std::to_string(node->getTag())}});
}

void RenderTarget::drawTexture(Texture* texture, const Rect& source, const Vec2& destination) {
    if (!texture) return;
    Sprite* sprite = Sprite::createWithTexture(texture, source);
    // Sprites are created with the anchor in their middle; a zero anchor puts their origin corner
    // at destination instead.
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(destination);
    drawNode(sprite);
}

// The list outlives the pass, because saveToFile reports it afterwards.
void RenderTarget::end() {
    drawing_ = false;
    if (Journal::shared().enabled()) Journal::shared().record("render", "end", {{"drawn", std::to_string(drawList_.size())}});
}

bool RenderTarget::saveToFile(const std::string& name, ImageFormat format) {
    if (!isSafeFileName(name)) {
        Log::engine("render target: refused file name " + name);
        return false;
    }
    if (drawing_) {
        Log::engine("render target: saved while a pass is open");
        return false;
    }
    // Joined without a separator, so writablePath() has to end in one.
    std::string path = Files::shared().writablePath() + name;
    Rgba8 fill{channel(clear_.r), channel(clear_.g), channel(clear_.b), channel(clear_.a)};
    int w = texture_->pixelsWide(), h = texture_->pixelsHigh();
    // The alpha of fill reaches only the PNG; writeJpeg stores three channels and ignores it. Its
    // quality is left at the declared default.
    bool ok = format == ImageFormat::PNG ? ImageWriter::writePng(path, w, h, fill)
                                         : ImageWriter::writeJpeg(path, w, h, fill);
    std::string drawn;
    for (const DrawCommand& c : drawList_) drawn += (drawn.empty() ? "" : "; ") + c.what;
    Journal::shared().record("render", "save",
                             {{"file", name},
                              {"path", path},
                              {"format", format == ImageFormat::PNG ? "png" : "jpeg"},
                              {"width", std::to_string(w)},
                              {"height", std::to_string(h)},
                              {"x", number(getPositionX())},
                              {"y", number(getPositionY())},
                              {"drawn", drawn},
                              {"ok", ok ? "true" : "false"}});
    if (!ok) Log::engine("render target: cannot save " + path);
    return ok;
}

}  // namespace engine
