/*
 * Checks how sprite sheets become named frames in the shared frame cache, and how those frames
 * leave it again. Each test writes a plist, and mostly its picture, into the fixture's asset root,
 * loads it with addFramesFromFile and looks frames up by name. The picture has to be there before
 * the load, since a sheet without one is refused as a whole. The journal's "frames" entries tell a
 * real load from a repeated request that the cache answered itself.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

class SpriteSheet : public EngineTest {
protected:
    FrameCache& frames = FrameCache::shared();

    // Writes a sheet of two unlike frames: icon_coin.png has an offset and a source size of 32 by
    // 24 around a 30 by 20 rectangle, and icon_heart.png is rotated. The picture itself isn't
    // written here, so a test has to add it or count on the load failing.
    void writeSheet(const std::string& plist, const std::string& texture, int format = 2) {
        env.writeAsset(plist, Fixtures::sheetPlist({{"icon_coin.png", "{{2,4},{30,20}}", false, "{1,-1}", "{32,24}"},
                                                    {"icon_heart.png", "{{40,0},{16,18}}", true, "{0,0}", ""}},
                                                   texture, format));
    }
};

TEST_F(SpriteSheet, SheetFramesCarryRectOffsetRotationAndSourceSize) {
    env.writeAsset("images/battle_pack/battle_pack.png", Fixtures::pngHeader(128, 64));
    for (int format : {2, 3}) {
        // Both formats define the same frame names, so without this the second round could pass on
        // frames left from the first. The journal is cleared for the same reason: exactly one load
        // is expected per round.
        frames.removeAllFrames();
        Journal::shared().clear();
        std::string plist = "images/battle_pack/battle_pack" + std::to_string(format) + ".plist";
        writeSheet(plist, "battle_pack.png", format);
        ASSERT_TRUE(frames.addFramesFromFile(plist)) << format;
        SpriteFrame* coin = frames.frameByName("icon_coin.png");
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->rect(), Rect(2, 4, 30, 20));
        EXPECT_EQ(coin->offset(), Vec2(1, -1));
        EXPECT_EQ(coin->originalSize(), Size(32, 24));
        EXPECT_FALSE(coin->isRotated());
        // The plist names the picture without a folder, and it is found in the plist's own folder.
        EXPECT_EQ(coin->texture()->path(), env.assetRoot() + "images/battle_pack/battle_pack.png");
        SpriteFrame* heart = frames.frameByName("icon_heart.png");
        ASSERT_NE(heart, nullptr);
        EXPECT_TRUE(heart->isRotated());
        EXPECT_EQ(heart->originalSize(), Size(16, 18));  // no source size: the rectangle's
        auto loads = Journal::shared().find("frames", "load");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].field("frames"), "2");
    }
}

TEST_F(SpriteSheet, TextureDefaultsToThePlistNameWithPng) {
    writeSheet("ui/sheet.plist", "");
    env.writeAsset("ui/sheet.png", Fixtures::pngHeader(64, 64));
    ASSERT_TRUE(frames.addFramesFromFile("ui/sheet.plist"));
    // The picture's path is the plist's, with .png in place of .plist.
    EXPECT_EQ(frames.frameByName("icon_coin.png")->texture()->path(), env.assetRoot() + "ui/sheet.png");
}

TEST_F(SpriteSheet, SheetRectanglesAreInPointsUnderTheContentScale) {
    Director::shared().setContentScaleFactor(0.5f);
    writeSheet("s.plist", "s.png");
    env.writeAsset("s.png", Fixtures::pngHeader(64, 64));
    ASSERT_TRUE(frames.addFramesFromFile("s.plist"));
    SpriteFrame* coin = frames.frameByName("icon_coin.png");
    // Sheet numbers are pixels and are divided by the scale: {2,4},{30,20} at 0.5 becomes (4, 8,
    // 60, 40), and the 32 by 24 source size becomes 64 by 48.
    EXPECT_EQ(coin->rect(), Rect(4, 8, 60, 40));
    EXPECT_EQ(coin->originalSize(), Size(64, 48));
}

TEST_F(SpriteSheet, UnreadableSheetsLoadNothing) {
    env.writeAsset("bad.plist", "<plist><dict><key>frames</key>");
    env.writeAsset("noframes.plist", Fixtures::plistDict({{"metadata", "x"}}));
    // This plist is well formed, but its picture doesn't exist. The load must fail without leaving
    // the sheet's frames behind, which the lookup of icon_coin.png below confirms.
    writeSheet("notexture.plist", "missing.png");
    for (const char* plist : {"none.plist", "bad.plist", "noframes.plist", "notexture.plist"}) {
        EXPECT_FALSE(frames.addFramesFromFile(plist)) << plist;
        EXPECT_FALSE(frames.isLoaded(plist)) << plist;
    }
    EXPECT_EQ(frames.count(), 0u);
    EXPECT_EQ(frames.frameByName("icon_coin.png"), nullptr);
    EXPECT_EQ(Journal::shared().find("frames", "miss").size(), 1u);
}

TEST_F(SpriteSheet, FramesGoByFileByDisuseOrAll) {
    writeSheet("a.plist", "a.png");
    env.writeAsset("a.png", Fixtures::pngHeader(64, 64));
    // The second sheet uses the same picture as the first, so frames are removed by the sheet they
    // came from and not by their texture.
    env.writeAsset("b.plist", Fixtures::sheetPlist({{"other.png", "{{0,0},{8,8}}", false, "{0,0}", ""}}, "a.png"));
    ASSERT_TRUE(frames.addFramesFromFile("a.plist"));
    ASSERT_TRUE(frames.addFramesFromFile("b.plist"));
    ASSERT_TRUE(frames.addFramesFromFile("a.plist"));  // already loaded: not read again
    EXPECT_EQ(Journal::shared().find("frames", "load").size(), 2u);
    // Two frames from a.plist and one from b.plist; the repeated request succeeds but adds neither
    // a frame nor a load entry.
    EXPECT_EQ(frames.count(), 3u);

    frames.removeFramesFromFile("b.plist");
    EXPECT_EQ(frames.frameByName("other.png"), nullptr);
    EXPECT_EQ(frames.count(), 2u);

    // Draining the pool first drops references that are merely waiting there, which would
    // otherwise make a frame look used.
    AutoreleasePool::drainMain();
    Sprite* sprite = Sprite::createWithSpriteFrameName("icon_coin.png");
    ASSERT_NE(sprite, nullptr);
    // This explicit reference keeps the coin in use whatever the sprite holds. The heart has no
    // such holder, so removeUnusedFrames brings the count from 2 down to 1.
    RefPtr<SpriteFrame> held = frames.frameByName("icon_coin.png");
    frames.removeUnusedFrames();
    EXPECT_EQ(frames.count(), 1u);
    EXPECT_NE(frames.frameByName("icon_coin.png"), nullptr);

    frames.removeAllFrames();
    EXPECT_EQ(frames.count(), 0u);
    EXPECT_FALSE(frames.isLoaded("a.plist"));
}
