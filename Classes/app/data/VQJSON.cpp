/*
 * Gives typed access to a JSON tree by wrapping one node and converting its members on request.
 * The parse functions build a document and keep its root, while initWithJSON takes a node of an
 * existing tree; baseJsonFlg_ records which, and clear acts on it. The getters look up a member,
 * then convert it by kind through the shared helpers, so the plain and boxed forms agree. A
 * default replaces a missing member, whereas a mistyped one gets a fixed answer such as 0.
 */
#include "app/data/VQJSON.h"

#include <climits>

#include "app/data/NumberText.h"

using engine::JsonKind;
using engine::JsonNode;

namespace {

std::string numberText(const JsonNode& n) {
    if (n.isIntegralLiteral()) {
        const int64_t v = n.asInt64();
        // The two ends of the int64 range are not printed as integers; 9223372036854775807 takes
        // the double path below.
        if (v != INT64_MAX && v != INT64_MIN) return NumberText::formatInteger(v);
    }
    return NumberText::formatNumber(n.asDouble());
}

// The answers of the integer and real getters for a member that exists.
int64_t integerOf(const JsonNode& m) {
    if (m.isString()) return NumberText::leadingInteger(m.string());
    if (m.isNumber()) return m.asInt64();
    return 0;
}

double realOf(const JsonNode& m) {
    if (m.isString()) return NumberText::leadingReal(m.string());
    if (m.isNumber()) return m.asDouble();
    return 0.0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Picks one to four bytes by the size of the code point: the first byte carries the length mark
// and the top bits, each later one six bits. U+3042 becomes E3 81 82.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp <= 0x7F) {
        out += static_cast<char>(cp);
    } else if (cp <= 0x7FF) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool decode_unicode_escape_to_utf8(const std::string& text, std::string& out) {
    // Built aside and moved into out only at the end, so a failed decoding leaves out alone.
    std::string decoded;
    decoded.reserve(text.size());
    // Holds the high half of a surrogate pair until its low half is read. Zero can mean none,
    // since a high half is at least 0xD800.
    uint32_t pendingHigh = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        if (text[i] == '\\' && i + 1 < n && text[i + 1] == 'u') {
            if (i + 6 > n) return false;
            uint32_t u = 0;
            for (size_t k = i + 2; k < i + 6; ++k) {
                const int d = hexDigit(text[k]);
                if (d < 0) return false;
                u = u * 16 + static_cast<uint32_t>(d);
            }
            i += 6;
            if (pendingHigh) {
                if (u < 0xDC00 || u > 0xDFFF) return false;
                // Joins the halves, ten bits from each: D83D and DE00 give 0x10000 + 0x3D * 0x400
                // + 0x200 = 0x1F600.
                appendUtf8(decoded, 0x10000 + (pendingHigh - 0xD800) * 0x400 + (u - 0xDC00));
                pendingHigh = 0;
            } else if (u >= 0xD800 && u <= 0xDBFF) {
                pendingHigh = u;
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                return false;
            } else {
                appendUtf8(decoded, u);
            }
            continue;
        }
        // A high half must be followed directly by another escape, so an ordinary character here
        // fails.
        if (pendingHigh) return false;
        decoded += text[i++];
    }
    out = std::move(decoded);
    return true;
}

VQJSON* VQJSON::create() { return engine::createWith<VQJSON>(); }

VQJSON* VQJSON::createWithJSONString(const std::string& text) {
    VQJSON* json = new VQJSON();
    if (!json->initWithJSONString(text)) {
        // Nobody else holds the object yet, so a failed init has to give up the reference from
        // new; only a successful one goes to the autorelease pool.
        json->release();
        return nullptr;
    }
    return engine::autoreleased(json);
}

VQJSON* VQJSON::createWithDataFromFile(const std::string& path) {
    VQJSON* json = new VQJSON();
    if (!json->initWithDataFromFile(path)) {
        json->release();
        return nullptr;
    }
    return engine::autoreleased(json);
}

VQJSON* VQJSON::createWithJSON(const JsonNode& node) {
    VQJSON* json = new VQJSON();
    if (!json->initWithJSON(node)) {
        json->release();
        return nullptr;
    }
    return engine::autoreleased(json);
}

VQJSON::~VQJSON() { clear(); }

bool VQJSON::init() {
    baseJsonFlg_ = true;
    return true;
}

bool VQJSON::initWithDataFromFile(const std::string& path) {
    parseFromFile(path.c_str());
    // Set here as well because parseFromFile sets it only when a document was made; the object
    // counts as owning even after a failed read.
    baseJsonFlg_ = true;
    return node_.valid();
}

bool VQJSON::initWithJSONString(const std::string& text) {
    parse(text);
    baseJsonFlg_ = true;
    return node_.valid();
}

bool VQJSON::initWithJSON(const JsonNode& node) {
    node_ = node;
    // Marks the node as borrowed, which makes clear leave it in place.
    baseJsonFlg_ = false;
    return node_.valid();
}

void VQJSON::clear() {
    if (baseJsonFlg_ && node_.valid()) node_ = JsonNode();
}

void VQJSON::parse(const std::string& text) {
    clear();
    engine::JsonDocument* doc = engine::JsonDocument::create(text);
    // Replaces the node in every case, including a borrowed one that clear left alone. The node
    // keeps its document alive, so doc itself need not be stored.
    node_ = doc ? doc->root() : JsonNode();
    if (doc) baseJsonFlg_ = true;
}

void VQJSON::parseFromFile(const char* path) {
    if (!path) return;
    clear();
    engine::JsonDocument* doc = engine::JsonDocument::createFromFile(path);
    node_ = doc ? doc->root() : JsonNode();
    if (doc) baseJsonFlg_ = true;
}

std::string VQJSON::getStringByKey(const std::string& key, const std::string& defaultValue) const {
    const JsonNode m = member(key);
    // A missing member is treated as Null, so it and an explicit null share the path to the
    // default. The numeric getters differ: there an explicit null is an existing member and gives
    // 0.
    switch (m ? m.kind() : JsonKind::Null) {
        case JsonKind::String: return m.string();
        case JsonKind::Number: return numberText(m);
        case JsonKind::True: return "true";
        case JsonKind::False: return "false";
        case JsonKind::Array:
        case JsonKind::Object: return std::string();
        case JsonKind::Null: break;
    }
    return defaultValue;
}

int VQJSON::getIntegerByKey(const std::string& key, int defaultValue) const {
    const JsonNode m = member(key);
    // Converted at 64 bits first and narrowed last, so 3000000000 gives 2147483647 and does not
    // wrap to a negative number.
    return m ? NumberText::saturateToInt(integerOf(m)) : defaultValue;
}

int64_t VQJSON::getInteger64ByKey(const std::string& key, int64_t defaultValue) const {
    const JsonNode m = member(key);
    return m ? integerOf(m) : defaultValue;
}

float VQJSON::getFloatByKey(const std::string& key, float defaultValue) const {
    const JsonNode m = member(key);
    return m ? static_cast<float>(realOf(m)) : defaultValue;
}

double VQJSON::getDoubleByKey(const std::string& key, double defaultValue) const {
    const JsonNode m = member(key);
    return m ? realOf(m) : defaultValue;
}

bool VQJSON::getBoolByKey(const std::string& key, bool defaultValue) const {
    const JsonNode m = member(key);
    if (!m) return defaultValue;
    switch (m.kind()) {
        case JsonKind::String: {
            const std::string text = m.string();
            return text == "true" || text == "1";
        }
        // The fraction is cut before the comparison, so 0.5 is false and 1.5 is true; negative
        // numbers are false.
        case JsonKind::Number: return m.asInt64() > 0;
        case JsonKind::True: return true;
        default: return false;
    }
}

VQJSON* VQJSON::getArrayByKey(const std::string& key) const {
    const JsonNode m = member(key);
    if (!m || !(m.isArray() || m.isObject())) return nullptr;
    return createWithJSON(m);
}

engine::IntValue* VQJSON::getIntegerObjectByKey(const std::string& key, int defaultValue) const {
    // Uses the 64-bit getter although the default is an int, so a large id is boxed without being
    // clamped to the int range.
    return engine::IntValue::create(getInteger64ByKey(key, defaultValue));
}

engine::FloatValue* VQJSON::getFloatObjectByKey(const std::string& key, float defaultValue) const {
    return engine::FloatValue::create(getFloatByKey(key, defaultValue));
}

engine::BoolValue* VQJSON::getBoolObjectByKey(const std::string& key, bool defaultValue) const {
    return engine::BoolValue::create(getBoolByKey(key, defaultValue));
}

engine::StringValue* VQJSON::getStringObjectByKey(const std::string& key, const std::string& defaultValue,
                                                  bool decode) const {
    std::string text = getStringByKey(key, defaultValue);
    // The test and the decoding apply to the default as well, since it has already been put in
    // text for a missing key.
    if (decode && text != "NULL" && text != "null") {
        std::string decoded;
        if (!decode_unicode_escape_to_utf8(text, decoded)) decoded.clear();
        text = std::move(decoded);
    }
    return engine::StringValue::create(text);
}

VQJSON* VQJSON::getJSONByIndex(size_t index) const {
    const JsonNode child = node_.child(index);
    // A child past the end tests false, which gives null before any object is made.
    return child ? createWithJSON(child) : nullptr;
}

engine::StringValue* VQJSON::getStringObjectByIndex(size_t index) const {
    const JsonNode child = node_.child(index);
    return engine::StringValue::create(child.isString() ? child.string() : std::string());
}

engine::StringValue* VQJSON::getKeyNameByIndex(size_t index) const {
    return engine::StringValue::create(node_.child(index).name());
}

engine::RefArray* VQJSON::getAllKeys() const {
    const size_t n = node_.count();
    // Callers must expect null, not an empty array, for an empty object, a plain value or an
    // object without a tree.
    if (n == 0) return nullptr;
    engine::RefArray* keys = engine::RefArray::createWithCapacity(n);
    for (size_t i = 0; i < n; ++i) keys->append(engine::StringValue::create(node_.child(i).name()));
    return keys;
}
