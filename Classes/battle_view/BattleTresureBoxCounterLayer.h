#pragma once

#include <string>

#include "battle_view/BattleItemNumberLayer.h"

// The header counter of collected treasure boxes ("×%02d").
class BattleTresureBoxCounterLayer : public BattleItemNumberLayer {
public:
    // Null when the node cannot be made; a missing icon or font leaves that part out.
    static BattleTresureBoxCounterLayer* createWithNumber(int number);
    std::string formatNumber(int number) const override;
};
