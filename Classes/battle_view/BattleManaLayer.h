#pragma once

#include <string>

#include "battle_view/BattleItemNumberLayer.h"

// The header counter of collected mana ("%06d").
class BattleManaLayer : public BattleItemNumberLayer {
public:
    // Null when the node cannot be made; a missing icon or font leaves that part out.
    static BattleManaLayer* createWithNumber(int number);
    std::string formatNumber(int number) const override;
};
