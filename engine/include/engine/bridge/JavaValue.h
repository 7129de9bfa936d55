#pragma once

#include <string>
#include <vector>

namespace engine {

// An argument to, or an answer from, a Java method. Strings cross as UTF-8.
class JavaValue {
public:
    enum class Type { Void, Bool, Int, Long, Float, String };

    JavaValue() = default;  // void
    static JavaValue ofBool(bool value);
    static JavaValue ofInt(int value);
    static JavaValue ofLong(long long value);
    static JavaValue ofFloat(float value);
    static JavaValue ofString(const std::string& value);

    Type type() const { return type_; }
    bool isVoid() const { return type_ == Type::Void; }
    // Numbers convert between each other (bool is nonzero); a string or void answers 0.
    bool asBool() const;
    int asInt() const;
    long long asLong() const;
    float asFloat() const;
    // Empty unless the value is a string.
    const std::string& asString() const { return text_; }
    // "Z" "I" "J" "F" "String" or "V": the kind only, never the value.
    const char* typeName() const;

    bool operator==(const JavaValue& other) const;
    bool operator!=(const JavaValue& other) const { return !(*this == other); }

private:
    Type type_ = Type::Void;
    long long integer_ = 0;
    float real_ = 0;
    std::string text_;
};

using JavaArgs = std::vector<JavaValue>;

}  // namespace engine
