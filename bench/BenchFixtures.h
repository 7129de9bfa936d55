#pragma once
// Fixtures the benchmarks share, found from the source tree the build was configured from
// (not from __FILE__, which ccache makes relative).
#include <string>

#include "engine/testing/Fixtures.h"

namespace bench {

// The normal six-against-five battle the battle tests also read.
inline const std::string& normalBattleText() {
    static const std::string text =
        engine::Fixtures::readFile(std::string(VQ_SOURCE_DIR) + "/tests/battle/fixtures/battle_normal.json");
    return text;
}

}  // namespace bench
