/*
 * Boxes plain values in reference-counted objects, returned autoreleased, so a caller that wants
 * one to outlive the pool's next drain must retain it.
 */
#include "engine/core/Values.h"

namespace engine {

StringValue* StringValue::create(std::string value) { return autoreleased(new StringValue(std::move(value))); }
IntValue* IntValue::create(long long value) { return autoreleased(new IntValue(value)); }
FloatValue* FloatValue::create(float value) { return autoreleased(new FloatValue(value)); }
DoubleValue* DoubleValue::create(double value) { return autoreleased(new DoubleValue(value)); }
BoolValue* BoolValue::create(bool value) { return autoreleased(new BoolValue(value)); }

}  // namespace engine
