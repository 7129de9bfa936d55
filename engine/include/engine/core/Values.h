/*
 * Wraps single plain values in reference-counted objects, so they can sit in containers of
 * RefObject pointers. Each box takes its value in the constructor and has no setter, so all
 * holders of a shared box read the same value.
 */
#pragma once

#include <string>

#include "engine/core/RefObject.h"

namespace engine {

// Boxed values are distinct dynamic types and convert nothing themselves: the
// game's converter is strict about which box it is handed.
class StringValue : public RefObject {
public:
    static StringValue* create(std::string value);
    explicit StringValue(std::string value = {}) : value_(std::move(value)) {}
    const std::string& value() const { return value_; }
    // Compares the text, so two separate boxes holding "a" are equal; a null other is never equal.
    bool equals(const StringValue* other) const { return other && other->value_ == value_; }

private:
    std::string value_;
};

class IntValue : public RefObject {
public:
    static IntValue* create(long long value);
    explicit IntValue(long long value = 0) : value_(value) {}
    long long value() const { return value_; }

private:
    long long value_;
};

// Not interchangeable with DoubleValue: RefDict::getAs<DoubleValue> answers null for a key that
// holds this box.
class FloatValue : public RefObject {
public:
    static FloatValue* create(float value);
    explicit FloatValue(float value = 0) : value_(value) {}
    float value() const { return value_; }

private:
    float value_;
};

class DoubleValue : public RefObject {
public:
    static DoubleValue* create(double value);
    explicit DoubleValue(double value = 0) : value_(value) {}
    double value() const { return value_; }

private:
    double value_;
};

class BoolValue : public RefObject {
public:
    static BoolValue* create(bool value);
    explicit BoolValue(bool value = false) : value_(value) {}
    bool value() const { return value_; }

private:
    bool value_;
};

}  // namespace engine
