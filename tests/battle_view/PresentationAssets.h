#pragma once

#include <string>

#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Fixtures.h"

namespace presentation {

// The battle fonts and the pictures the stage, bar and combo read, as small placeholders.
inline void writeFontsAndBars(engine::EngineTestEnv& env) {
    using engine::Fixtures;
    const std::string chars = "0123456789.-+ HITENMYPLAR,:/";
    for (const char* font : {"fonts/gsan-serif-std.fnt", "fonts/gsan-serif-number.fnt"}) {
        env.writeAsset(font, Fixtures::fnt(32, Fixtures::glyphs(chars, 10), "gsan.png"));
    }
    env.writeAsset("fonts/gsan.png", Fixtures::pngHeader(128, 128));
    env.writeAsset("images/battle/bar.png", Fixtures::pngHeader(130, 18));
    env.writeAsset("images/common/gage3.png", Fixtures::pngHeader(128, 16));
}

}  // namespace presentation
