/*
 * A tagged value for one Java argument or result. Each factory sets the type and the one field
 * that holds it: integer_ for bool, int and long, real_ for float, text_ for string. The numeric
 * accessors convert between these fields.
 */
#include "engine/bridge/JavaValue.h"

namespace engine {

JavaValue JavaValue::ofBool(bool value) {
    JavaValue v;
    v.type_ = Type::Bool;
    v.integer_ = value ? 1 : 0;
    return v;
}

JavaValue JavaValue::ofInt(int value) {
    JavaValue v;
    v.type_ = Type::Int;
    v.integer_ = value;
    return v;
}

JavaValue JavaValue::ofLong(long long value) {
    JavaValue v;
    v.type_ = Type::Long;
    v.integer_ = value;
    return v;
}

JavaValue JavaValue::ofFloat(float value) {
    JavaValue v;
    v.type_ = Type::Float;
    v.real_ = value;
    return v;
}

JavaValue JavaValue::ofString(const std::string& value) {
    JavaValue v;
    v.type_ = Type::String;
    v.text_ = value;
    return v;
}

// Only a float is read from real_; the other types read integer_, so the text of a string is not
// parsed.
bool JavaValue::asBool() const { return type_ == Type::Float ? real_ != 0 : integer_ != 0; }

// A float loses its fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
int JavaValue::asInt() const { return type_ == Type::Float ? static_cast<int>(real_) : static_cast<int>(integer_); }

long long JavaValue::asLong() const { return type_ == Type::Float ? static_cast<long long>(real_) : integer_; }

float JavaValue::asFloat() const { return type_ == Type::Float ? real_ : static_cast<float>(integer_); }

const char* JavaValue::typeName() const {
    switch (type_) {
        case Type::Bool: return "Z";
        case Type::Int: return "I";
        case Type::Long: return "J";
        case Type::Float: return "F";
        case Type::String: return "String";
        case Type::Void: break;
    }
    return "V";
}

bool JavaValue::operator==(const JavaValue& other) const {
    // The type counts too, so ofInt(1) and ofBool(true) differ although both store 1 in integer_.
    return type_ == other.type_ && integer_ == other.integer_ && real_ == other.real_ && text_ == other.text_;
}

}  // namespace engine
