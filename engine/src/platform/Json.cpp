#include "engine/platform/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstring>
#include <limits>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

struct JsonTree {
    rapidjson::Document doc;
};

namespace {

const char* kTag = "json";
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;

const rapidjson::Value* raw(const JsonValueRef* v) { return reinterpret_cast<const rapidjson::Value*>(v); }
const JsonValueRef* ref(const rapidjson::Value* v) { return reinterpret_cast<const JsonValueRef*>(v); }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Rewrites every \uXXXX inside a string literal as \\uXXXX, so the parser keeps the
// six characters. False when a \u lacks its four hex digits.
bool keepUnicodeEscapes(const char* data, size_t length, std::string& out) {
    out.clear();
    out.reserve(length + 16);
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        char c = data[i];
        if (!inString) {
            if (c == '"') inString = true;
            out += c;
            continue;
        }
        if (c == '"') {
            inString = false;
            out += c;
        } else if (c == '\\' && i + 1 < length) {
            char next = data[i + 1];
            if (next == 'u') {
                if (i + 5 >= length || !isHex(data[i + 2]) || !isHex(data[i + 3]) || !isHex(data[i + 4]) ||
                    !isHex(data[i + 5]))
                    return false;
                out += "\\\\";
            } else {
                out += c;
                out += next;
                ++i;
            }
        } else {
            out += c;
        }
    }
    return true;
}

bool equalsIgnoringAsciiCase(const char* a, size_t aLength, const std::string& b) {
    if (aLength != b.size()) return false;
    for (size_t i = 0; i < aLength; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// ---- JsonNode -----------------------------------------------------------------

JsonKind JsonNode::kind() const {
    if (!value_) return JsonKind::Null;
    switch (raw(value_)->GetType()) {
        case rapidjson::kFalseType: return JsonKind::False;
        case rapidjson::kTrueType: return JsonKind::True;
        case rapidjson::kNullType: return JsonKind::Null;
        case rapidjson::kNumberType: return JsonKind::Number;
        case rapidjson::kStringType: return JsonKind::String;
        case rapidjson::kArrayType: return JsonKind::Array;
        case rapidjson::kObjectType: return JsonKind::Object;
    }
    return JsonKind::Null;
}

std::string JsonNode::name() const {
    if (!name_) return std::string();
    return std::string(raw(name_)->GetString(), raw(name_)->GetStringLength());
}

const char* JsonNode::text() const { return isString() ? raw(value_)->GetString() : ""; }

size_t JsonNode::textLength() const { return isString() ? raw(value_)->GetStringLength() : 0; }

std::string JsonNode::string() const { return std::string(text(), textLength()); }

double JsonNode::asDouble() const { return isNumber() ? raw(value_)->GetDouble() : 0.0; }

int64_t JsonNode::asInt64() const {
    if (!isNumber()) return 0;
    const rapidjson::Value& v = *raw(value_);
    if (v.IsInt64()) return v.GetInt64();
    if (v.IsUint64()) return std::numeric_limits<int64_t>::max();  // above the int64 range
    double d = v.GetDouble();
    if (d != d) return 0;
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);  // toward zero
}

bool JsonNode::isIntegralLiteral() const { return isNumber() && !raw(value_)->IsDouble(); }

size_t JsonNode::count() const {
    if (isArray()) return raw(value_)->Size();
    if (isObject()) return raw(value_)->MemberCount();
    return 0;
}

JsonNode JsonNode::child(size_t index) const {
    if (index >= count()) return JsonNode();
    const rapidjson::Value& v = *raw(value_);
    if (v.IsArray()) return JsonNode(doc_.get(), ref(&v[static_cast<rapidjson::SizeType>(index)]), nullptr);
    auto it = v.MemberBegin() + static_cast<rapidjson::SizeType>(index);
    return JsonNode(doc_.get(), ref(&it->value), ref(&it->name));
}

JsonNode JsonNode::member(const std::string& key) const {
    if (!isObject()) return JsonNode();
    const rapidjson::Value& v = *raw(value_);
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
        if (equalsIgnoringAsciiCase(it->name.GetString(), it->name.GetStringLength(), key))
            return JsonNode(doc_.get(), ref(&it->value), ref(&it->name));
    return JsonNode();
}

// ---- JsonDocument ---------------------------------------------------------------

JsonDocument* JsonDocument::create(const std::string& text) { return create(text.data(), text.size()); }

JsonDocument* JsonDocument::create(const char* data, size_t length) {
    return createWith<JsonDocument>(data, length);
}

JsonDocument* JsonDocument::createFromFile(const std::string& name) {
    std::string bytes;
    if (!Files::shared().readBytes(name, bytes)) {
        Log::error(kTag, "cannot read " + name);
        return nullptr;
    }
    return create(bytes);
}

JsonDocument::~JsonDocument() = default;

bool JsonDocument::init(const char* data, size_t length) {
    if (!data) return false;
    tree_ = std::make_unique<JsonTree>();
    std::string rewritten;
    const char* text = data;
    if (length >= 2 && std::memchr(data, '\\', length)) {
        if (!keepUnicodeEscapes(data, length, rewritten)) {
            Log::error(kTag, "parse failed: a \\u escape without four hex digits");
            return false;
        }
        text = rewritten.data();
        length = rewritten.size();
    }
    tree_->doc.Parse<kParseFlags>(text, length);
    if (tree_->doc.HasParseError()) {
        Log::error(kTag, std::string("parse failed at offset ") + std::to_string(tree_->doc.GetErrorOffset()) + ": " +
                             rapidjson::GetParseError_En(tree_->doc.GetParseError()));
        return false;
    }
    return true;
}

JsonNode JsonDocument::root() { return JsonNode(this, ref(&tree_->doc), nullptr); }

}  // namespace engine
