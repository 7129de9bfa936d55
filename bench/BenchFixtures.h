#pragma once
// Fixtures the benchmarks share, found from the source tree the build was configured from
// (not from __FILE__, which ccache makes relative).
#include <string>

#include "battle/BattleCharacter.h"
#include "engine/core/RefArray.h"
#include "engine/testing/Fixtures.h"

namespace bench {

// The normal six-against-five battle the battle tests also read.
inline const std::string& normalBattleText() {
    static const std::string text =
        engine::Fixtures::readFile(std::string(VQ_SOURCE_DIR) + "/tests/battle/fixtures/battle_normal.json");
    return text;
}

// Sends every gauge that is nearly full back, so a timed battle-run frame stays one: nobody
// comes to act.
inline void holdGauges(engine::RefArray* characters) {
    for (engine::RefObject* o : *characters) {
        auto* c = static_cast<BattleCharacter*>(o);
        if (c->getWait() <= 100.0f) {
            c->setWait(600.0f);
            c->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
        }
    }
}

}  // namespace bench
