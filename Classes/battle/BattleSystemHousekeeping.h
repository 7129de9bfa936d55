#pragma once

#include <string>

#include "app/server/BattleHousekeeping.h"

// The shell's battle housekeeping answered by the battle system and its data store: the
// intake checks of a new battle's JSON, the resume and unreported-result queries, the
// quick save on entering the background, deleting the saves and tearing the system down.
class BattleSystemHousekeeping : public BattleHousekeeping {
public:
    // Puts the battle's housekeeping in place for the life of the process (start-up), unless
    // another implementation is already installed.
    static void installShared();

    bool isSaveData() override;
    bool isSaveDataOfNoClearConnect() override;
    void ensureSystem() override;
    void setupAttackTypeConfigs() override;
    void saveForSuspend() override;
    void initWithClearData() override;
    void deleteAll() override;
    void destroySystem() override;
    // Refused as the data store refuses it (no JSON, "error" 9, missing or malformed lists,
    // a battle count outside the waves); the web hub then opens "err/fatal".
    bool saveBattleDataWithString(const std::string& text) override;
};
