#include "engine/platform/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <limits>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

struct JsonTree {
    std::string text;  // parsed in place: the document's strings point into it
    rapidjson::Document doc;
};

namespace {

const char* kTag = "json";
// Numbers reach the handler as their literal text and are converted there: the reader's own
// full-precision conversion reads some literals wrongly.
// Parsing in place spares copying every string and number. The recursive parser is the
// faster; a text nested deeper than it may safely go is parsed again iteratively.
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;
constexpr unsigned kDeepParseFlags = kParseFlags | rapidjson::kParseIterativeFlag;
constexpr int kRecursiveDepthLimit = 200;

const rapidjson::Value* raw(const JsonValueRef* v) { return reinterpret_cast<const rapidjson::Value*>(v); }
const JsonValueRef* ref(const rapidjson::Value* v) { return reinterpret_cast<const JsonValueRef*>(v); }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Copies the text to out, doubling the backslash of every \uXXXX so the parser keeps the six
// characters; other escapes pass untouched. Backslashes are found with memchr and the spans
// between them copied whole. False when a \u lacks its four hex digits.
bool keepUnicodeEscapes(const char* data, size_t length, std::string& out) {
    out.clear();
    out.reserve(length);
    const char* const end = data + length;
    const char* copied = data;
    const char* p = data;
    while (p < end && (p = static_cast<const char*>(std::memchr(p, '\\', static_cast<size_t>(end - p))))) {
        if (end - p < 2) break;
        if (p[1] != 'u') {
            p += 2;  // the escaped character, which may itself be a backslash
            continue;
        }
        if (end - p < 6 || !isHex(p[2]) || !isHex(p[3]) || !isHex(p[4]) || !isHex(p[5])) return false;
        if (copied == data) out.reserve(length + length / 6 + 1);
        out.append(copied, static_cast<size_t>(p - copied));
        out += '\\';
        copied = p;
        p += 6;
    }
    out.append(copied, static_cast<size_t>(end - copied));
    return true;
}

// The reader refuses a literal whose exponent passes 308 less its fraction digits, even when
// its digits are all zero and it is plainly 0. Such a literal at offset gets its exponent
// digits set to 0 (same length, same value); false when the literal there is no such zero.
bool zeroExponentOfZeroLiteral(std::string& text, size_t offset) {
    size_t i = offset;
    if (i < text.size() && text[i] == '-') ++i;
    bool digits = false;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
        if (text[i] == '.') continue;
        if (text[i] != '0') return false;
        digits = true;
    }
    if (!digits || i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool changed = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        changed = changed || text[i] != '0';
        text[i] = '0';
    }
    return changed;
}

bool isLiteralChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// The same for every such literal outside strings, in one pass, so a text full of them costs
// one more parse, not one per literal.
void zeroExponentsOfZeroLiterals(std::string& text) {
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
        } else if (c == '"') {
            inString = true;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            zeroExponentOfZeroLiteral(text, i);
            while (i < text.size() && isLiteralChar(text[i])) ++i;
        } else {
            ++i;
        }
    }
}

// Hands every event to the document; numbers arrive as literal text and are converted here:
// an integral literal within 64 bits keeps its exact value, any other becomes the correctly
// rounded double. A literal beyond the double range stops the parse.
class ExactNumbers {
public:
    // depthLimit 0: any depth.
    ExactNumbers(rapidjson::Document& doc, int depthLimit) : doc_(doc), depthLimit_(depthLimit) {}

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    bool EndObject(rapidjson::SizeType n) { return --depth_, doc_.EndObject(n); }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return --depth_, doc_.EndArray(n); }

    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const char* end = s + n;
        const bool integral = std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
        if (integral) {
            if (*s == '-') {
                int64_t v = 0;
                auto r = std::from_chars(s, end, v);
                if (r.ec == std::errc() && r.ptr == end) return doc_.Int64(v);
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(s, end, v);
                if (r.ec == std::errc() && r.ptr == end) return doc_.Uint64(v);
            }
        }
        double d = 0.0;
        auto r = std::from_chars(s, end, d);
        if (r.ec == std::errc() && r.ptr == end) return doc_.Double(d);
        if (r.ec != std::errc::result_out_of_range) return false;
        // Out of range: an underflow rounds to zero or a subnormal, an overflow fails.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        const std::string literal(s, n);
        d = strtod_l(literal.c_str(), nullptr, cLocale);
        if (std::isinf(d)) {
            overflowed = true;
            return false;
        }
        return doc_.Double(d);
    }

    bool overflowed = false;
    bool tooDeep = false;

private:
    bool enter() {
        if (depthLimit_ && ++depth_ > depthLimit_) tooDeep = true;
        return !tooDeep;
    }

    rapidjson::Document& doc_;
    const int depthLimit_;
    int depth_ = 0;
};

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
    std::string& text = tree_->text;
    if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {  // a UTF-8 byte order mark
        data += 3;
        length -= 3;
    }
    bool zeroExponents = false;  // set the exponents of zero literals to 0 before parsing
    bool deep = false;
    for (;;) {
        if (!keepUnicodeEscapes(data, length, text)) {
            Log::error(kTag, "parse failed: a \\u escape without four hex digits");
            return false;
        }
        if (zeroExponents) zeroExponentsOfZeroLiterals(text);
        rapidjson::InsituStringStream in(&text[0]);
        rapidjson::Reader reader;
        ExactNumbers handler(tree_->doc, deep ? 0 : kRecursiveDepthLimit);
        rapidjson::ParseResult result;
        auto parse = [&](rapidjson::Document&) {
            result = deep ? reader.Parse<kDeepParseFlags>(in, handler) : reader.Parse<kParseFlags>(in, handler);
            return !result.IsError();
        };
        tree_->doc.Populate(parse);
        if (!result.IsError()) {
            // The reader takes a NUL for the end of the text; whatever follows must be nothing.
            if (in.Tell() == text.size()) return true;
            Log::error(kTag, "parse failed at offset " + std::to_string(in.Tell()) + ": data after the value");
            return false;
        }
        if (handler.tooDeep) {
            deep = true;
            continue;
        }
        // The literal itself is untouched by the parse so far: only string contents move.
        if (!zeroExponents && result.Code() == rapidjson::kParseErrorNumberTooBig &&
            zeroExponentOfZeroLiteral(text, result.Offset())) {
            zeroExponents = true;
            continue;
        }
        const char* why = handler.overflowed ? "a number beyond the double range"
                                             : rapidjson::GetParseError_En(result.Code());
        Log::error(kTag, "parse failed at offset " + std::to_string(result.Offset()) + ": " + why);
        return false;
    }
}

JsonNode JsonDocument::root() { return JsonNode(this, ref(&tree_->doc), nullptr); }

}  // namespace engine
