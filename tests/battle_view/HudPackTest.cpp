/*
 * Checks the packaged assets themselves rather than placeholders: picture sizes are read straight
 * from the PNG headers, and the battle sheet is copied into the test environment and loaded
 * through the frame cache. Both tests look under the assets folder of VQ_SOURCE_DIR, or of the
 * working directory when that variable is unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/gfx/FrameCache.h"
#include "support/EngineTest.h"

namespace {

// Width and height from a packaged PNG's header; (0, 0) when it is missing.
std::pair<unsigned, unsigned> packagedSize(const std::string& name) {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/assets/" + name, std::ios::binary);
    unsigned char h[24] = {};
    // The first 24 bytes of a PNG reach just to the end of the width and height. A file shorter
    // than that fails the read as well and also gives (0, 0).
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    // PNG stores its numbers with the high byte first: the bytes 0, 0, 2, 128 give 2 * 256 + 128 =
    // 640.
    auto be = [&h](int at) { return (unsigned)h[at] << 24 | (unsigned)h[at + 1] << 16 | (unsigned)h[at + 2] << 8 | h[at + 3]; };
    return {be(16), be(20)};
}

struct PictureCase {
    const char* name;
    unsigned w, h;
};
const PictureCase kPictures[] = {
    {"images/battle/battle-table_1.png", 640, 100}, {"images/battle/battle-btn_.png", 130, 50},
    {"images/battle/battle-btn_3.png", 130, 50},    {"images/battle/battle-btn_15.png", 130, 50},
    {"images/battle/battle-btn_skill_heal2.png", 130, 50}, {"images/battle/battle-btn_all.png", 130, 50},
    {"images/battle/battle_mp_1.png", 526, 18},     {"images/battle/battle_mp_2.png", 526, 18},
    {"images/battle/b06.png", 24, 24},              {"images/battle/icon_heal.png", 28, 28},
    {"images/battle/unit_frame-6.png", 100, 100},   {"images/battle/btn-start.png", 100, 50},
    {"images/battle/btn-stop.png", 100, 50},        {"phtml/sp/image/card/char/10011.png", 200, 200},
};

class HudPack : public EngineTest {};

}  // namespace

TEST_F(HudPack, ThePackHoldsTheHudPicturesAtTheirSizes) {
    for (const PictureCase& c : kPictures) {
        EXPECT_EQ(packagedSize(c.name), std::make_pair(c.w, c.h)) << c.name;
    }
}

TEST_F(HudPack, TheBattleSheetHoldsTheFaceFrames) {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    for (const char* name : {"images/battle_pack.plist", "images/battle_pack.png"}) {
        std::ifstream in(std::string(dir ? dir : ".") + "/assets/" + name, std::ios::binary);
        // An assertion rather than an expectation, since without both files the frame lookups
        // below would say nothing.
        ASSERT_TRUE(in.good()) << name;
        env.writeAsset(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    ASSERT_TRUE(engine::FrameCache::shared().addFramesFromFile("images/battle_pack.plist"));
    for (const char* frame : {"unit_frame_bg.png", "unit_frame.png", "target_blue.png"}) {
        EXPECT_NE(engine::FrameCache::shared().frameByName(std::string("images/battle_pack/") + frame), nullptr) << frame;
    }
}
