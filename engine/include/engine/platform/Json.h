#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"

namespace engine {

enum class JsonKind { False, True, Null, Number, String, Array, Object };

class JsonDocument;
struct JsonTree;
struct JsonValueRef;

// A view of one node of a parsed document. Views are cheap to copy and retain their
// document, so a view never dangles. A default view (or one for a missing member)
// is empty: valid() is false and every query answers its zero value.
class JsonNode {
public:
    JsonNode() = default;

    bool valid() const { return value_ != nullptr; }
    explicit operator bool() const { return valid(); }
    JsonKind kind() const;  // Null for an empty view
    bool isNull() const { return kind() == JsonKind::Null; }
    bool isBool() const { return kind() == JsonKind::True || kind() == JsonKind::False; }
    bool isNumber() const { return kind() == JsonKind::Number; }
    bool isString() const { return kind() == JsonKind::String; }
    bool isArray() const { return kind() == JsonKind::Array; }
    bool isObject() const { return kind() == JsonKind::Object; }

    // The member name when this node is a member of an object; "" otherwise.
    bool hasName() const { return name_ != nullptr; }
    std::string name() const;

    // Strings: the text as decoded, except that \uXXXX escapes stay as their six
    // characters. Empty for other kinds.
    const char* text() const;
    size_t textLength() const;
    std::string string() const;

    // Numbers. An integral literal (no fraction, no exponent, within 64 bits) keeps
    // its exact value in asInt64 (one above the int64 range saturates); any other
    // number gives the double truncated toward zero, saturated. Zero for other kinds.
    double asDouble() const;
    int64_t asInt64() const;
    bool isIntegralLiteral() const;

    // Children of arrays and objects, in document order.
    size_t count() const;
    JsonNode child(size_t index) const;  // empty past the end
    // The first member, in document order, whose name equals key ignoring ASCII case.
    JsonNode member(const std::string& key) const;

    JsonDocument* document() const { return doc_.get(); }

private:
    friend class JsonDocument;
    JsonNode(JsonDocument* doc, const JsonValueRef* value, const JsonValueRef* name)
        : doc_(doc), value_(value), name_(name) {}

    RefPtr<JsonDocument> doc_;
    const JsonValueRef* value_ = nullptr;
    const JsonValueRef* name_ = nullptr;
};

// Owns one parsed tree. Parsing is strict: trailing data (anything but JSON white
// space after the value, a NUL included), comments, NaN and Infinity fail, and so do a
// \u escape without four hex digits and a number beyond the double range. Every other
// number reads as its correctly rounded double. Deep nesting cannot overflow the stack.
class JsonDocument : public RefObject {
public:
    // Autoreleased, or null (one error line logged) when the text does not parse.
    static JsonDocument* create(const std::string& text);
    static JsonDocument* create(const char* data, size_t length);
    // Reads the name through Files (search paths apply); null when unreadable.
    static JsonDocument* createFromFile(const std::string& name);
    ~JsonDocument() override;

    JsonNode root();

    bool init(const char* data, size_t length);

private:
    std::unique_ptr<JsonTree> tree_;
};

}  // namespace engine
