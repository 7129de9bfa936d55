#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

// Conversions between the engine's boxed values and plain values. Each reader is strict
// about the box it is handed: an integer object read as a float gives 0, as plist and
// save data only ever hold strings and the battle code relies on the fixed answers.
// Number text is read and written in the C locale. Object results are autoreleased.
class DataConverter {
public:
    // String object: its text; anything else (also null): "".
    static std::string toString(const engine::RefObject* object);
    // Integer object: its value (saturated at the int range); string object: its leading
    // decimal integer; anything else: 0.
    static int toInt(const engine::RefObject* object);
    // As toInt, without the int saturation: ids and amounts above 2^31.
    static int64_t toInt64(const engine::RefObject* object);
    // Float object: its value; string object: its leading decimal number; anything else: 0.
    static float toFloat(const engine::RefObject* object);
    // Double object: its value; string object: its leading decimal number; anything else: 0.
    static double toDouble(const engine::RefObject* object);
    // Bool object: its value; string object: toBoolObject of its text, false when that is
    // null; anything else: false.
    static bool toBool(const engine::RefObject* object);

    static engine::StringValue* toStringObject(int value);        // "%d"
    static engine::StringValue* toStringObject(long long value);  // "%lld"
    static engine::StringValue* toStringObject(float value);      // "%f"
    static engine::StringValue* toStringObject(double value);     // "%f"
    static engine::StringValue* toStringObject(const char* text);
    static engine::StringValue* toStringObject(const std::string& text);
    static engine::StringValue* toStringObject(bool value);       // "true" / "false"

    // The leading number of the text, boxed.
    static engine::IntValue* toIntObject(const std::string& text);
    static engine::FloatValue* toFloatObject(const std::string& text);
    static engine::DoubleValue* toDoubleObject(const std::string& text);
    // toInt, toFloat, toDouble of the object, boxed.
    static engine::IntValue* toIntObject(const engine::RefObject* object);
    static engine::FloatValue* toFloatObject(const engine::RefObject* object);
    static engine::DoubleValue* toDoubleObject(const engine::RefObject* object);
    // True for "true", "1", "yes"; false for "false", "0", "no"; null for any other text
    // (case matters).
    static engine::BoolValue* toBoolObject(const std::string& text);
    static engine::BoolValue* toBoolObject(const engine::RefObject* object);

    // A new dictionary with every key mapped to the same value object; empty for null.
    static engine::RefDict* copyDictionary(const engine::RefDict* dictionary);

    // Replaces every occurrence of from by to, in place, resuming after each replacement.
    // An empty from changes nothing.
    static void replaceString(std::string& text, const std::string& from, const std::string& to);
    // The pieces between the delimiters; the piece after the last delimiter is always
    // included, even when empty. An empty delimiter gives the whole text.
    static std::vector<std::string> splitString(const std::string& text, const std::string& delimiter);
};
