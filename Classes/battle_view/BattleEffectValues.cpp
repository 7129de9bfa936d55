#include "battle_view/BattleEffectValues.h"

#include "engine/core/RefArray.h"
#include "engine/core/Values.h"

namespace {
bool readAsFloat(const std::string& key) {
    return key == "Delay" || key == "Duration" || key == "SEDelay" || key == "SEDuration" || key == "ActionDuration";
}
}  // namespace

void BattleEffectValues::setNumber(engine::RefDict* dictionary, const std::string& key, double value) {
    if (!dictionary) return;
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
