#pragma once

#include <string>

#include "battle_view/BattleItemNumberLayer.h"

// The header counter of collected silver coins ("%06d").
class BattleSilverCoinLayer : public BattleItemNumberLayer {
public:
    // Null when the node cannot be made; a missing icon or font leaves that part out.
    static BattleSilverCoinLayer* createWithNumber(int number);
    std::string formatNumber(int number) const override;
};
