/*
 * Builds the coin counter and pads its figure with zeros to six characters: 42 gives 000042, while
 * 1234567 keeps its seven digits.
 */
#include "battle_view/BattleSilverCoinLayer.h"

#include <cstdio>

BattleSilverCoinLayer* BattleSilverCoinLayer::createWithNumber(int number) {
    BattleSilverCoinLayer* counter = engine::createWith<BattleSilverCoinLayer>();
    if (counter) counter->initWithNumber(number, "battle-icon01.png", "000000");
    return counter;
}

std::string BattleSilverCoinLayer::formatNumber(int number) const {
    char text[32];
    std::snprintf(text, sizeof text, "%06d", number);
    return text;
}
