#pragma once

#include <string>
#include <vector>

#include "app/server/BattleHousekeeping.h"

// The battle system as the shell sees it, with answers a test chooses and every call noted
// in order. Call install() after the test environment's reset (in SetUp); the destructor
// puts the default back.
class FakeBattleHousekeeping : public BattleHousekeeping {
public:
    ~FakeBattleHousekeeping() override { BattleHousekeeping::install(nullptr); }
    void install() { BattleHousekeeping::install(this); }

    bool isSaveData() override { return note("isSaveData"), saveData; }
    bool isSaveDataOfNoClearConnect() override { return note("isSaveDataOfNoClearConnect"), unacknowledgedResult; }
    void ensureSystem() override { note("ensureSystem"); }
    void setupAttackTypeConfigs() override { note("setupAttackTypeConfigs"); }
    void saveForSuspend() override { note("saveForSuspend"); }
    void initWithClearData() override { note("initWithClearData"); }
    void deleteAll() override { note("deleteAll"); }
    void destroySystem() override { note("destroySystem"); }
    bool saveBattleDataWithString(const std::string& text) override {
        note("saveBattleDataWithString");
        storedBattle = text;
        return acceptBattle;
    }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    bool saveData = false;
    bool unacknowledgedResult = false;
    bool acceptBattle = true;
    std::string storedBattle;
    std::vector<std::string> calls;

private:
    void note(const char* call) { calls.push_back(call); }
};
