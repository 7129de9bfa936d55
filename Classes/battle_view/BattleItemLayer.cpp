#include "battle_view/BattleItemLayer.h"

#include <algorithm>
#include <climits>

void BattleItemLayer::addNumber(int amount) {
    numberBefore_ = number_;
    // Saturates: the counters take the server's amounts.
    const long long next = static_cast<long long>(numberNext_) + amount;
    numberNext_ = static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX));
}
