/*
 * Makes the mana counter and pads its number with zeros to at least six digits, so 42 reads
 * 000042.
 */
#include "battle_view/BattleManaLayer.h"

#include <cstdio>

BattleManaLayer* BattleManaLayer::createWithNumber(int number) {
    BattleManaLayer* counter = engine::createWith<BattleManaLayer>();
    if (counter) counter->initWithNumber(number, "battle-icon02.png", "000000");
    return counter;
}

std::string BattleManaLayer::formatNumber(int number) const {
    char text[32];
    std::snprintf(text, sizeof text, "%06d", number);
    return text;
}
