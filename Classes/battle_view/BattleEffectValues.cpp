/*
 * Wraps plain numbers, texts and points in the value objects an effect dictionary holds, choosing
 * float or integer by the key alone. In a development build it also remembers which dictionaries
 * the set-ups have written into during the current battle generation, so that a second set-up from
 * the same one can be reported.
 */
#include "battle_view/BattleEffectValues.h"

#include <algorithm>
#include <deque>

#include "battle/BattleSystem.h"
#include "engine/core/RefArray.h"
#include "engine/core/Guard.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

namespace {
// The match is exact and case-sensitive. A new key for a time must be added here, or its value is
// boxed as an integer and loses its fraction.
bool readAsFloat(const std::string& key) {
    return key == "Delay" || key == "Duration" || key == "SEDelay" || key == "SEDuration" || key == "ActionDuration";
}
#ifdef VQ_DEV_TOOLS
// Held, so a freed dictionary's address is never taken for a returning one; bounded.
constexpr size_t kNotedLimit = 256;
#endif
}  // namespace

void BattleEffectValues::setNumber(engine::RefDict* dictionary, const std::string& key, double value) {
    if (!dictionary) return;
    // "Delay" with 0.5 is stored as the float 0.5; under a key outside the list the same 0.5 is
    // cut to the integer 0.
    if (readAsFloat(key))
        dictionary->set(key, engine::FloatValue::create(static_cast<float>(value)));
    else
        dictionary->set(key, engine::IntValue::create(static_cast<long long>(value)));
}

void BattleEffectValues::setText(engine::RefDict* dictionary, const std::string& key, const std::string& text) {
    if (dictionary) dictionary->set(key, engine::StringValue::create(text));
}

void BattleEffectValues::setPoint(engine::RefDict* dictionary, const std::string& key, float x, float y) {
    if (!dictionary) return;
    engine::RefArray* xy = engine::RefArray::create();
    xy->append(engine::FloatValue::create(x));
    xy->append(engine::FloatValue::create(y));
    dictionary->set(key, xy);
}

void BattleEffectValues::noteWrittenInto(engine::RefDict* dictionary, const char* setup) {
#ifdef VQ_DEV_TOOLS
    if (!dictionary) return;
    static unsigned generation = 0;
    static std::deque<engine::RefPtr<engine::RefDict>> noted;
    // The list starts empty for each battle generation, so a dictionary noted in an earlier one is
    // not reported.
    if (generation != BattleSystem::currentGeneration()) {
        generation = BattleSystem::currentGeneration();
        noted.clear();
    }
    bool again = std::any_of(noted.begin(), noted.end(),
                             [dictionary](const engine::RefPtr<engine::RefDict>& d) { return d.get() == dictionary; });
    SOFT_ASSERT(!again, std::string(setup) + " set up twice from one dictionary: its own earlier writes are read back");
    if (again) return;
    // The oldest entry goes first, so a dictionary is forgotten once 256 others have been noted
    // after it.
    if (noted.size() >= kNotedLimit) noted.pop_front();
    noted.emplace_back(dictionary);
#else
    (void)dictionary;
    (void)setup;
#endif
}
