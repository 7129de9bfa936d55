#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Guard.h"
#include "engine/gfx/ImageHeader.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/node/Node.h"

namespace engine {

// An off-screen picture to draw nodes into. Headless, a pass between begin and end
// records a draw list instead of pixels, and saving writes a real picture of the clear
// colour. The result is shown by a child sprite (anchor centre, at (0, 0), flipped
// vertically), so a target placed at a point shows its picture centred there.
class RenderTarget : public Node {
public:
    enum class PixelFormat { RGBA8888, RGBA4444, RGB565 };

    // One thing a pass drew.
    struct DrawCommand {
        const Node* node;   // identity only: it may be gone once the pass is over
        std::string what;   // as the node describes itself
        Rect source;        // a sprite's texture rectangle; zero for other nodes
        Vec2 destination;   // the node's origin in the target's space
    };

    // Sizes in points; the texture has size x content scale pixels (truncated).
    // Null when either side is not positive.
    static RenderTarget* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888, int depthBits = 0);
    bool initWithSize(int width, int height, PixelFormat format, int depthBits);

    // --- Queries
    Texture* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_.get(); }
    PixelFormat getPixelFormat() const { return format_; }
    int getDepthBits() const { return depthBits_; }
    bool isDrawing() const { return drawing_; }
    const RgbaF& getClearColor() const { return clear_; }
    // What the last pass drew (the current pass while drawing), in order.
    const std::vector<DrawCommand>& drawList() const { return drawList_; }

    // --- Commands
    // Starts a pass and forgets the previous draw list.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    // Outside a pass: logged and ignored. The node is drawn with its own transform only,
    // as if it had no parent.
    void drawNode(Node* node);
    // A sprite of the texture's source rectangle, anchor (0, 0), at the destination.
    void drawTexture(Texture* texture, const Rect& source, const Vec2& destination);
    void end();
    // Writes a picture of the target's pixel size into the writable path. False (logged)
    // for an unsafe name, a pass still open, or a failed write. Recorded with the size,
    // the target's position, what was drawn and the file.
    bool saveToFile(const std::string& name, ImageFormat format = ImageFormat::JPEG);

private:
    void addCommands(Node* node);

    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    int depthBits_ = 0;
    bool drawing_ = false;
    RgbaF clear_{0, 0, 0, 0};
    std::vector<DrawCommand> drawList_;
};

}  // namespace engine
