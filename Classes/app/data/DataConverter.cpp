/*
 * Converts between boxed engine values and plain ones. Each reader tries its own box type first,
 * then a string box, and otherwise returns a zero value; number parsing and formatting are left to
 * NumberText. The boxing functions reuse the plain readers, so both forms agree on odd input. The
 * dictionary copy and the text helpers at the end stand apart from these.
 */
#include "app/data/DataConverter.h"

#include "app/data/NumberText.h"

using engine::BoolValue;
using engine::DoubleValue;
using engine::FloatValue;
using engine::IntValue;
using engine::RefObject;
using engine::StringValue;

namespace {

// Unrecognised text is kept apart from false because the callers differ: toBool() folds it into
// false, while toBoolObject() on text answers null.
enum class BoolText { IS_TRUE, IS_FALSE, NEITHER };

// Matches whole strings only, so "True" and " 1" are both NEITHER.
BoolText readBoolText(const std::string& text) {
    if (text == "true" || text == "1" || text == "yes") return BoolText::IS_TRUE;
    if (text == "false" || text == "0" || text == "no") return BoolText::IS_FALSE;
    return BoolText::NEITHER;
}

}  // namespace

std::string DataConverter::toString(const RefObject* object) {
    // dynamic_cast on a null pointer gives null, so a null object falls through to the empty
    // result without a check of its own; the other readers rely on this too.
    if (auto s = dynamic_cast<const StringValue*>(object)) return s->value();
    return {};
}

// Goes through 64 bits so that large text clamps instead of wrapping: "3000000000" gives
// 2147483647.
int DataConverter::toInt(const RefObject* object) { return NumberText::saturateToInt(toInt64(object)); }

int64_t DataConverter::toInt64(const RefObject* object) {
    if (auto i = dynamic_cast<const IntValue*>(object)) return i->value();
    if (auto s = dynamic_cast<const StringValue*>(object)) return NumberText::leadingInteger(s->value());
    return 0;
}

float DataConverter::toFloat(const RefObject* object) {
    if (auto f = dynamic_cast<const FloatValue*>(object)) return f->value();
    if (auto s = dynamic_cast<const StringValue*>(object)) return static_cast<float>(NumberText::leadingReal(s->value()));
    return 0.0f;
}

double DataConverter::toDouble(const RefObject* object) {
    if (auto d = dynamic_cast<const DoubleValue*>(object)) return d->value();
    if (auto s = dynamic_cast<const StringValue*>(object)) return NumberText::leadingReal(s->value());
    return 0.0;
}

bool DataConverter::toBool(const RefObject* object) {
    if (auto b = dynamic_cast<const BoolValue*>(object)) return b->value();
    // Only IS_TRUE counts, so unknown text such as "on" reads as false here.
    if (auto s = dynamic_cast<const StringValue*>(object)) return readBoolText(s->value()) == BoolText::IS_TRUE;
    return false;
}

StringValue* DataConverter::toStringObject(int value) { return StringValue::create(NumberText::formatInteger(value)); }
StringValue* DataConverter::toStringObject(long long value) {
    return StringValue::create(NumberText::formatInteger(value));
}
StringValue* DataConverter::toStringObject(float value) { return StringValue::create(NumberText::formatReal(value)); }
StringValue* DataConverter::toStringObject(double value) { return StringValue::create(NumberText::formatReal(value)); }
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and ranks above building a std::string. Null becomes empty text.
StringValue* DataConverter::toStringObject(const char* text) { return StringValue::create(text ? text : ""); }
StringValue* DataConverter::toStringObject(const std::string& text) { return StringValue::create(text); }
StringValue* DataConverter::toStringObject(bool value) { return StringValue::create(NumberText::formatBool(value)); }

IntValue* DataConverter::toIntObject(const std::string& text) { return IntValue::create(NumberText::leadingInt(text)); }
FloatValue* DataConverter::toFloatObject(const std::string& text) {
    return FloatValue::create(static_cast<float>(NumberText::leadingReal(text)));
}
DoubleValue* DataConverter::toDoubleObject(const std::string& text) {
    return DoubleValue::create(NumberText::leadingReal(text));
}
IntValue* DataConverter::toIntObject(const RefObject* object) { return IntValue::create(toInt(object)); }
FloatValue* DataConverter::toFloatObject(const RefObject* object) { return FloatValue::create(toFloat(object)); }
DoubleValue* DataConverter::toDoubleObject(const RefObject* object) { return DoubleValue::create(toDouble(object)); }

BoolValue* DataConverter::toBoolObject(const std::string& text) {
    const BoolText read = readBoolText(text);
    // Callers of this overload must be ready for null, which marks text that is neither true nor
    // false.
    return read == BoolText::NEITHER ? nullptr : BoolValue::create(read == BoolText::IS_TRUE);
}

// Unlike the text overload, this boxes false for unreadable text, because toBool() has already
// settled the answer.
BoolValue* DataConverter::toBoolObject(const RefObject* object) { return BoolValue::create(toBool(object)); }

engine::RefDict* DataConverter::copyDictionary(const engine::RefDict* dictionary) {
    engine::RefDict* copy = engine::RefDict::create();
    if (dictionary)
        for (const auto& entry : *dictionary) copy->set(entry.first, entry.second);
    return copy;
}

void DataConverter::replaceString(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so the loop below would never end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text so that it is not searched again: replacing "a" by "aa" in "aa"
        // gives "aaaa" and stops, though the new text contains "a".
        pos += to.size();
    }
}

// Splitting "a,,b" at "," gives "a", "" and "b"; "a," gives "a" and "", and empty text gives one
// empty piece.
std::vector<std::string> DataConverter::splitString(const std::string& text, const std::string& delimiter) {
    // An empty delimiter would match at start without moving it, and the loop would push pieces
    // forever.
    if (delimiter.empty()) return {text};
    std::vector<std::string> pieces;
    size_t start = 0, pos;
    while ((pos = text.find(delimiter, start)) != std::string::npos) {
        pieces.push_back(text.substr(start, pos - start));
        start = pos + delimiter.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}
