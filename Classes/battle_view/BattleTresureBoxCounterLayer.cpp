/*
 * Builds the treasure-box counter on the shared number layer and pads its count to two digits, so
 * 7 gives ×07 and 120 gives ×120.
 */
#include "battle_view/BattleTresureBoxCounterLayer.h"

#include <cstdio>

BattleTresureBoxCounterLayer* BattleTresureBoxCounterLayer::createWithNumber(int number) {
    BattleTresureBoxCounterLayer* counter = engine::createWith<BattleTresureBoxCounterLayer>();
    if (counter) counter->initWithNumber(number, "battle-icon03.png", "x00");
    return counter;
}

std::string BattleTresureBoxCounterLayer::formatNumber(int number) const {
    char text[32];
    std::snprintf(text, sizeof text, "×%02d", number);
    return text;
}
