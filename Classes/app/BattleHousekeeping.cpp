/*
 * Keeps one process-wide pointer to the current battle's housekeeping object. install() swaps the
 * pointer and takes no ownership, and shared() falls back to a static object when nothing is
 * installed, so callers get a usable reference.
 */
#include "app/BattleHousekeeping.h"

#include "engine/testing/EngineTestEnv.h"

namespace {

BattleHousekeeping*& installed() {
    static BattleHousekeeping** slot = [] {
        auto** s = new BattleHousekeeping*(nullptr);
        // Registered once, when the slot is first used, so a test reset drops an installed object
        // that may already be gone.
        engine::registerTestReset("BattleHousekeeping", [] { BattleHousekeeping::install(nullptr); });
        return s;
    }();
    return *slot;
}

}  // namespace

BattleHousekeeping& BattleHousekeeping::shared() {
    static BattleHousekeeping noBattle;
    BattleHousekeeping* current = installed();
    return current ? *current : noBattle;
}

void BattleHousekeeping::install(BattleHousekeeping* housekeeping) { installed() = housekeeping; }
