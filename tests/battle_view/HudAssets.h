/*
 * Writes the placeholder files that the battle HUD loads into a test environment, so tests of it
 * need no packaged art. The loose pictures are PNG headers that carry just a size, the string
 * table holds three labels, and the sprite sheet is a plist built from text together with a
 * picture as wide as its frames. The functions share no state beyond the environment passed in, so
 * a test calls the ones it needs, before the code that loads the files.
 */
#pragma once

#include <string>

#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Fixtures.h"

namespace hud {

// The command row's, the panels' and the header buttons' pictures as small placeholders.
inline void writePictures(engine::EngineTestEnv& env) {
    using engine::Fixtures;
    // Names are relative to images/battle/, so "b01.png" lands at images/battle/b01.png.
    const auto png = [&env](const std::string& name, int w, int h) {
        env.writeAsset("images/battle/" + name, Fixtures::pngHeader(w, h));
    };
    png("btn-start.png", 100, 50);
    png("btn-stop.png", 100, 50);
    // The empty string is a real case: it gives "battle-btn_.png", the button without a number.
    // The numbers jump from 11 to 14, so 12 and 13 have no picture here.
    for (const char* n : {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "14", "15"}) {
        png(std::string("battle-btn_") + n + ".png", 130, 50);
    }
    for (const char* n : {"skill_attack", "skill_heal1", "skill_heal2", "skill_heal3", "skill_a_up", "skill_d_up",
                          "skill_s_up", "skill_a_down", "skill_d_down", "skill_s_down", "skill_poison",
                          "skill_paralyze", "skill_sleep", "skill_petrify", "random", "all"}) {
        png(std::string("battle-btn_") + n + ".png", 130, 50);
    }
    png("battle_mp_1.png", 526, 18);
    png("battle_mp_2.png", 526, 18);
    png("battle-table_1.png", 640, 100);
    for (int i = 1; i <= 6; ++i) {
        png("b0" + std::to_string(i) + ".png", 24, 24);
        png("unit_frame-" + std::to_string(i) + ".png", 100, 100);
    }
    for (const char* n : {"icon_a_up", "icon_a_down", "icon_d_up", "icon_d_down", "icon_s_up", "icon_s_down",
                          "icon_poison", "icon_paralyze", "icon_sleep", "icon_petrify", "icon_heal"}) {
        png(std::string(n) + ".png", 28, 28);
    }
    env.writeAsset("localize/strings_jp.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>BattleProgressController_001</key><string>Normal</string>"
                   "<key>BattleProgressController_002</key><string>Fast</string>"
                   "<key>BattleProgressController_003</key><string>Stop</string>"
                   "</dict></plist>\n");
}

// The battle sheet with the face frames and the target mark.
inline void writePack(engine::EngineTestEnv& env) {
    std::string frames;
    // Appends one square frame to the plist text: x is its left edge in the sheet and w serves as
    // both width and height. The zero offset and a source size equal to the frame describe an
    // untrimmed, unrotated picture.
    const auto frame = [&frames](const char* name, int x, int w) {
        frames += std::string("<key>images/battle_pack/") + name + "</key><dict><key>frame</key><string>{{" +
                  std::to_string(x) + ",0},{" + std::to_string(w) + "," + std::to_string(w) +
                  "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{" + std::to_string(w) + "," + std::to_string(w) + "}</string></dict>";
    };
    // The frames lie side by side, each x being the sum of the widths before it: 0, 64, 128, 228.
    // The last one ends at 228 + 100 = 328, the width given to the sheet's picture below, so a new
    // or resized frame must change both.
    frame("target_red.png", 0, 64);
    frame("target_blue.png", 64, 64);
    frame("unit_frame_bg.png", 128, 100);
    frame("unit_frame.png", 228, 100);
    env.writeAsset("images/battle_pack.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
                       frames +
                       "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                       "<key>textureFileName</key><string>battle_pack.png</string></dict></dict></plist>\n");
    env.writeAsset("images/battle_pack.png", engine::Fixtures::pngHeader(328, 100));
}

// A unit's portrait by master id.
inline void writePortrait(engine::EngineTestEnv& env, int masterId) {
    env.writeAsset("phtml/sp/image/card/char/" + std::to_string(masterId) + ".png", engine::Fixtures::pngHeader(200, 200));
}

}  // namespace hud
