/*
 * Records who collects how much from one drop, matching receivers and counts by position. `init()`
 * must run before the other methods, which use both arrays without a check. `setReceivers` and
 * `addReceiver` fill the arrays in step; the two array setters each replace one side only, so the
 * readers allow for different lengths.
 */
#include "battle/BattleResultDropItemData.h"

#include "engine/core/Values.h"

namespace {

// An element that is not an integer box counts as 0.
long long intAt(const engine::RefArray* array, size_t i) {
    auto* v = array->atAs<engine::IntValue>(i);
    return v ? v->value() : 0;
}

void copyInto(engine::RefArray* into, engine::RefArray* from) {
    // Handing a record its own array back must not empty it.
    if (into == from) return;
    into->removeAll();
    for (engine::RefObject* o : engine::each(from)) into->append(o);
}

}  // namespace

bool BattleResultDropItemData::init() {
    receivers_ = engine::RefArray::create();
    counts_ = engine::RefArray::create();
    return receivers_ && counts_;
}

void BattleResultDropItemData::setTargetNumber(engine::RefArray* numbers) { copyInto(receivers_.get(), numbers); }

void BattleResultDropItemData::setDropCount(engine::RefArray* counts) { copyInto(counts_.get(), counts); }

void BattleResultDropItemData::setReceivers(const std::map<int, int>& countByNumber) {
    // Both sides are emptied before adding, so that new pairs start at the same position.
    receivers_->removeAll();
    counts_->removeAll();
    for (const auto& entry : countByNumber) addReceiver(entry.first, entry.second);
}

void BattleResultDropItemData::addReceiver(int number, int count) {
    receivers_->append(engine::IntValue::create(number));
    counts_->append(engine::IntValue::create(count));
}

int BattleResultDropItemData::getAllDropCount() const {
    // The sum runs in 64 bits and is narrowed once, at the end.
    long long total = 0;
    for (size_t i = 0; i < counts_->count(); ++i) total += intAt(counts_.get(), i);
    return static_cast<int>(total);
}

int BattleResultDropItemData::dropCountTotalWithTargetNumber(int number) const {
    for (size_t i = 0; i < receivers_->count(); ++i) {
        // The search stops at the first match. With receivers {2, 5} and counts {3}, number 2
        // gives 3 and number 5 gives 0.
        if (intAt(receivers_.get(), i) == number) return i < counts_->count() ? static_cast<int>(intAt(counts_.get(), i)) : 0;
    }
    return 0;
}

std::string BattleResultDropItemData::description() const {
    std::string text = "BattleResultDropItemData :: description {\n";
    text += "   Type:" + std::to_string(type_) + "\n";
    for (size_t i = 0; i < receivers_->count(); ++i) {
        text += "   targetNumber[" + std::to_string(i) + "]:" + std::to_string(intAt(receivers_.get(), i)) + "\n";
    }
    // A loop of its own, since the arrays can differ in length.
    for (size_t i = 0; i < counts_->count(); ++i) {
        text += "   dropCount[" + std::to_string(i) + "]:" + std::to_string(intAt(counts_.get(), i)) + "\n";
    }
    text += "}\n";
    return text;
}
