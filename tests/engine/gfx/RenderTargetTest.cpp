/*
 * Exercises off-screen drawing: a target is created, a pass is opened with begin or
 * beginWithClear, nodes or textures are drawn, and end closes the pass before anything is saved.
 * Results are then read in three places: the target's draw list, the file under the fixture's
 * writable root, and the "render" entries of the shared journal. Saved JPEGs go back through
 * libjpeg, so their size and colour come from the written bytes and not from what the target says
 * about itself. The last two tests cover clip nodes, whose stencil follows them on and off the
 * stage, and the shape lists that a stencil is built from.
 */
#include <gtest/gtest.h>


#include <jpeglib.h>

#include "engine/director/Director.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/ShapeNode.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

class RenderTargetTest : public EngineTest {};

namespace {
// What a test needs to know of a decoded JPEG. A default value means that nothing was decoded;
// firstRed starts at -1, which no sample can have, so a failed decode can't pass a colour check.
struct Decoded {
    bool ok = false;
    unsigned width = 0, height = 0;
    int firstRed = -1;
};

// Decodes from memory and keeps the size and one sample. Empty input is turned away first, because
// libjpeg treats an empty buffer as an error and its standard handler ends the process.
Decoded decodeJpeg(const std::string& bytes) {
    Decoded d;
    if (bytes.empty()) return d;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before the create call, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        jpeg_start_decompress(&cinfo);
        // The output size and component count are settled by jpeg_start_decompress, so the buffer
        // can't be sized any earlier.
        std::vector<JSAMPLE> row(cinfo.output_width * cinfo.output_components);
        // One buffer serves each scanline in turn, so after the loop row[0] is the first sample of
        // the bottom row. That is enough for a picture of a single colour.
        JSAMPROW rows[1] = {row.data()};
        while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, rows, 1);
        d = {true, cinfo.output_width, cinfo.output_height, row[0]};
        // libjpeg accepts this call once the scanlines have been read to the end, which the loop
        // above ensures.
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    return d;
}
}  // namespace

TEST_F(RenderTargetTest, ScreenCaptureWritesARealJpegOfTheWindowAtItsCentre) {
    Scene* scene = Scene::create();
    scene->addChild(Node::create());
    Size window = Director::shared().windowSize();
    RenderTarget* target = RenderTarget::create(int(window.width), int(window.height));
    ASSERT_NE(target, nullptr);
    target->setPosition(Vec2(window.width / 2, window.height / 2));
    target->begin();
    target->drawNode(scene);
    target->end();
    ASSERT_TRUE(target->saveToFile("qz_screenshot.jpg", ImageFormat::JPEG));

    Decoded jpeg = decodeJpeg(Fixtures::readFile(env.writableRoot() + "qz_screenshot.jpg"));
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.width, unsigned(window.width));
    EXPECT_EQ(jpeg.height, unsigned(window.height));

    auto saves = Journal::shared().find("render", "save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].field("file"), "qz_screenshot.jpg");
    // The fixture's window is 640 by 960, so its centre, where the target was placed, is (320,
    // 480).
    EXPECT_EQ(saves[0].field("width"), "640");
    EXPECT_EQ(saves[0].field("height"), "960");
    EXPECT_EQ(saves[0].field("x"), "320");
    EXPECT_EQ(saves[0].field("y"), "480");
    auto visits = Journal::shared().find("render", "visit");
    // One drawNode call is journalled as one visit of the node passed in, while the draw list gets
    // an entry for the child as well.
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].field("node"), "engine::Scene");
    EXPECT_EQ(target->drawList().size(), 2u);  // the scene and its child
}

TEST_F(RenderTargetTest, PixelSizeFollowsTheContentScaleAndTheClearColourFillsThePicture) {
    Director::shared().setContentScaleFactor(0.5f);
    RenderTarget* target = RenderTarget::create(101, 51);
    // 101 * 0.5 is 50.5 and 51 * 0.5 is 25.5; the fraction is dropped, giving 50 by 25 pixels. The
    // sprite keeps its size in points, 101 by 51.
    EXPECT_EQ(target->getTexture()->pixelsWide(), 50);
    EXPECT_EQ(target->getTexture()->pixelsHigh(), 25);
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(101, 51));
    EXPECT_TRUE(target->getSprite()->isFlipY());
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    ASSERT_TRUE(target->saveToFile("red.jpg"));
    Decoded jpeg = decodeJpeg(Fixtures::readFile(env.writableRoot() + "red.jpg"));
    EXPECT_EQ(jpeg.width, 50u);
    // JPEG is lossy, so a full red of 255 may come back slightly lower.
    EXPECT_GT(jpeg.firstRed, 240);
}

// A 640-wide picture scrolled by 40 is drawn as two slices: 600 wide from x 40, placed at 0, and
// the remaining 40 placed at 600. Running the pass twice shows that opening a pass empties the
// list; otherwise four entries would be left.
TEST_F(RenderTargetTest, ScrollSlicesAreRecordedWithSourceAndDestination) {
    env.writeAsset("bg/12-1.png", Fixtures::pngHeader(640, 200));
    Texture* picture = TextureCache::shared().addImage("bg/12-1.png");
    RenderTarget* target = RenderTarget::create(640, 200);
    for (int pass = 0; pass < 2; ++pass) {
        target->beginWithClear(0, 0, 0, 0);
        target->drawTexture(picture, Rect(40, 0, 600, 200), Vec2(0, 0));
        target->drawTexture(picture, Rect(0, 0, 40, 200), Vec2(600, 0));
        target->end();
    }
    const auto& list = target->drawList();  // the last pass only
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].source, Rect(40, 0, 600, 200));
    EXPECT_EQ(list[0].destination, Vec2(0, 0));
    EXPECT_EQ(list[1].source, Rect(0, 0, 40, 200));
    EXPECT_EQ(list[1].destination, Vec2(600, 0));
}

// The sprite sits at (3, 4) in a parent at (500, 500). Drawn by itself it lands at (3, 4), not
// (503, 504), because the parent's transform is left out.
TEST_F(RenderTargetTest, NodesDrawWithTheirOwnTransformOnlyAndNotOutsideAPass) {
    Node* parent = Node::create();
    parent->setPosition(Vec2(500, 500));
    Sprite* sprite = Sprite::create();
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(Vec2(3, 4));
    parent->addChild(sprite);
    RenderTarget* target = RenderTarget::create(10, 10);
    target->drawNode(sprite);  // no pass open
    EXPECT_TRUE(target->drawList().empty());
    target->begin();
    target->drawNode(sprite);
    target->end();
    ASSERT_EQ(target->drawList().size(), 1u);
    EXPECT_EQ(target->drawList()[0].destination, Vec2(3, 4));
}

// Refused names include an absolute path, paths that climb with "..", and one with a doubled
// slash. A good name is refused too while a pass is open, and a target with a zero side isn't
// created at all.
TEST_F(RenderTargetTest, UnsafeNamesAndOpenPassesAreNotSaved) {
    RenderTarget* target = RenderTarget::create(4, 4);
    for (const char* name : {"", "/tmp/x.jpg", "../x.jpg", "shots/../x.jpg", "a//b.jpg"})
        EXPECT_FALSE(target->saveToFile(name)) << name;
    target->begin();
    EXPECT_FALSE(target->saveToFile("open.jpg"));
    target->end();
    EXPECT_TRUE(target->saveToFile("ok.png", ImageFormat::PNG));
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
}

TEST_F(RenderTargetTest, ClipStencilEntersAndExitsWithTheClipNode) {
    Scene* scene = Scene::create();
    // The scene has to be on stage before the clip node joins it, or the stencil could not enter
    // along with the node.
    Director::shared().runWithScene(scene);
    Director::shared().step(0);
    ShapeNode* stencil = ShapeNode::create();
    stencil->drawPolygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, RgbaF{1, 1, 1, 1}, 0, RgbaF{0, 0, 0, 0});
    ClipNode* clip = ClipNode::create(stencil);
    EXPECT_EQ(clip->getAlphaThreshold(), 1);
    EXPECT_FALSE(clip->isInverted());
    clip->setAlphaThreshold(0.01f);
    clip->setInverted(true);
    clip->setContentSize(Size(100, 50));

    scene->addChild(clip);
    EXPECT_TRUE(stencil->isOnStage());
    ShapeNode* next = ShapeNode::create();
    // Swapping the stencil while the clip node is on stage makes the old one leave and the new one
    // enter at once.
    clip->setStencil(next);
    EXPECT_FALSE(stencil->isOnStage());
    EXPECT_TRUE(next->isOnStage());
    clip->removeFromParent(true);
    EXPECT_FALSE(next->isOnStage());
    // Leaving the stage takes the stencil off stage but doesn't detach it from the clip node.
    EXPECT_EQ(clip->getStencil(), next);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.01f);
}

TEST_F(RenderTargetTest, ShapesAreKeptForChecking) {
    ShapeNode* shapes = ShapeNode::create();
    shapes->drawPolygon({{0, 0}, {64, 0}, {64, 32}, {0, 32}}, RgbaF{1, 0, 0, 1}, 1, RgbaF{0, 0, 0, 1});
    shapes->drawPolygon({{0, 0}, {1, 1}}, RgbaF{}, 0, RgbaF{});  // not a polygon
    shapes->drawDot(Vec2(100, 100), 5, RgbaF{});
    shapes->drawSegment(Vec2(0, 0), Vec2(10, 0), 2, RgbaF{});
    // Four draw calls leave three shapes: the two-point polygon is dropped without taking a slot,
    // so index 1 is the dot.
    ASSERT_EQ(shapes->shapes().size(), 3u);
    EXPECT_EQ(shapes->shapes()[0].kind, ShapeNode::Kind::POLYGON);
    EXPECT_EQ(shapes->shapes()[0].points[2], Vec2(64, 32));
    EXPECT_EQ(shapes->shapes()[1].radius, 5);
    // The segment's radius of 2 around (0, 0) reaches -2, and the dot at 100 with radius 5 reaches
    // 105, so each side is 105 + 2 = 107.
    EXPECT_EQ(shapes->bounds(), Rect(-2, -2, 107, 107));
    shapes->clear();
    EXPECT_TRUE(shapes->shapes().empty());
    EXPECT_EQ(shapes->bounds(), Rect());
}
