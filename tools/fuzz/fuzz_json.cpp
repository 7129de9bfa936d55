// The JSON reader against a bare parse of the same text (numbers handed over as their
// literals, so each can be checked against the C library's correctly rounded conversion),
// a round trip through a writer, and VQJSON's typed reads of every member.
#include <rapidjson/document.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "app/data/VQJSON.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Json.h"
#include "engine/testing/Journal.h"

namespace {

// Bounds the recursion of the tree walks here. Beyond it overflows and compare stop looking, write
// gives up, and sameTree still compares the node itself but not its children.
constexpr int kMaxDepth = 256;

// Aborts so that the fuzzer records the input as a crash; unlike assert it also works when NDEBUG
// is set.
void check(bool ok) {
    if (!ok) std::abort();
}

using Bare = rapidjson::Document;
// The iterative flag keeps deeply nested text from using up the call stack during the bare parse.
// The other flag delivers numbers as strings holding their literal, so in the bare tree the number
// 12 and the string "12" look alike.
constexpr unsigned kBareFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// Looks at the first character only, so a quoted "12" passes as well. That is why compare also
// asks whether our own node is a number.
bool isNumberLiteral(const rapidjson::Value& v) {
    if (!v.IsString() || v.GetStringLength() == 0) return false;
    char c = v.GetString()[0];
    return c == '-' || (c >= '0' && c <= '9');
}

// Uses a C locale of its own, created once, so the decimal point is a dot whatever locale the
// process has set.
double strtodC(const std::string& literal) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(literal.c_str(), nullptr, c);
}

// Stricter than ==, which treats 0.0 and -0.0 as equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// True when some number literal of the bare tree lies beyond the double range.
bool overflows(const rapidjson::Value& v, int depth) {
    if (depth > kMaxDepth) return false;
    if (v.IsArray()) {
        for (const auto& e : v.GetArray())
            if (overflows(e, depth + 1)) return true;
    } else if (v.IsObject()) {
        for (const auto& m : v.GetObject())
            if (overflows(m.value, depth + 1)) return true;
    } else if (isNumberLiteral(v)) {
        // strtod returns infinity for a literal that is too large, such as 1e999.
        return std::isinf(strtodC(std::string(v.GetString(), v.GetStringLength())));
    }
    return false;
}

// Literals without a dot or exponent that fit int64, or uint64 when unsigned, must be kept as
// integers; the rest must equal strtod bit for bit. For example 18446744073709551615 fits uint64,
// so asInt64 must saturate at INT64_MAX while asDouble keeps the magnitude. One more,
// 18446744073709551616, makes from_chars fail and falls through to the double check.
void checkNumber(const engine::JsonNode& n, const std::string& literal) {
    check(n.isNumber());
    bool integral = literal.find_first_of(".eE") == std::string::npos;
    if (integral) {
        int64_t i = 0;
        uint64_t u = 0;
        if (literal[0] == '-' && std::from_chars(literal.data(), literal.data() + literal.size(), i).ec == std::errc()) {
            check(n.isIntegralLiteral() && n.asInt64() == i);
            check(n.asDouble() == static_cast<double>(i));
            return;
        }
        if (literal[0] != '-' && std::from_chars(literal.data(), literal.data() + literal.size(), u).ec == std::errc()) {
            check(n.isIntegralLiteral());
            check(n.asInt64() == (u > INT64_MAX ? INT64_MAX : static_cast<int64_t>(u)));
            check(n.asDouble() == static_cast<double>(u));
            return;
        }
    }
    check(!n.isIntegralLiteral());
    check(sameBits(n.asDouble(), strtodC(literal)));
}

// Ours against the bare tree; strings compare only when the text has no \u escape.
void compare(const engine::JsonNode& ours, const rapidjson::Value& bare, bool compareStrings, int depth) {
    if (depth > kMaxDepth) return;
    if (isNumberLiteral(bare) && ours.isNumber()) {
        checkNumber(ours, std::string(bare.GetString(), bare.GetStringLength()));
        return;
    }
    switch (bare.GetType()) {
        case rapidjson::kNullType: check(ours.isNull()); return;
        case rapidjson::kFalseType: check(ours.kind() == engine::JsonKind::False); return;
        case rapidjson::kTrueType: check(ours.kind() == engine::JsonKind::True); return;
        // Cannot come from a parse with kBareFlags, which turns numbers into strings.
        case rapidjson::kNumberType: std::abort();
        case rapidjson::kStringType:
            check(ours.isString());
            if (compareStrings) check(ours.string() == std::string(bare.GetString(), bare.GetStringLength()));
            return;
        case rapidjson::kArrayType:
            check(ours.isArray() && ours.count() == bare.Size());
            // Children are matched by position, so their order counts, and for objects below a
            // repeated key counts as a member of its own.
            for (rapidjson::SizeType i = 0; i < bare.Size(); ++i) compare(ours.child(i), bare[i], compareStrings, depth + 1);
            return;
        case rapidjson::kObjectType: {
            check(ours.isObject() && ours.count() == bare.MemberCount());
            size_t i = 0;
            for (const auto& m : bare.GetObject()) {
                engine::JsonNode child = ours.child(i++);
                if (compareStrings) check(child.name() == std::string(m.name.GetString(), m.name.GetStringLength()));
                compare(child, m.value, compareStrings, depth + 1);
            }
            return;
        }
    }
}

void writeString(const std::string& s, std::string& out) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Only the short escapes decode to control characters (\uXXXX stays raw).
            const char* shortForm = c ? std::strchr("\bb\ff\nn\rr\tt", c) : nullptr;
            // The table holds pairs, a control character followed by its escape letter, so a
            // newline is found and the n after it is written. NUL is kept away from strchr, which
            // would match the table's terminator. A control character without a pair, such as
            // 0x01, aborts here.
            check(shortForm != nullptr);
            out += '\\';
            out += shortForm[1];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Appends the node as JSON text. On false, out holds an unfinished text that must not be parsed;
// the caller then skips the round trip.
bool write(const engine::JsonNode& n, std::string& out, int depth) {
    if (depth > kMaxDepth) return false;
    switch (n.kind()) {
        case engine::JsonKind::Null: out += "null"; return true;
        case engine::JsonKind::True: out += "true"; return true;
        case engine::JsonKind::False: out += "false"; return true;
        case engine::JsonKind::String: writeString(n.string(), out); return true;
        case engine::JsonKind::Number: {
            char buf[64];
            // At the int64 limits asInt64 may be a saturated value, so the double is written
            // instead to keep the magnitude. For smaller integers the exact integer is written,
            // since a double would lose digits above 2 to the 53rd.
            auto r = n.isIntegralLiteral() && n.asInt64() != INT64_MAX && n.asInt64() != INT64_MIN
                         ? std::to_chars(buf, buf + sizeof buf, n.asInt64())
                         : std::to_chars(buf, buf + sizeof buf, n.asDouble());
            std::string literal(buf, r.ptr);
            // A literal such as 1e2 comes out of to_chars as 100, which would be read back as an
            // integer; the added .0 keeps its kind.
            if (!n.isIntegralLiteral() && literal.find_first_of(".e") == std::string::npos) literal += ".0";
            out += literal;
            return true;
        }
        case engine::JsonKind::Array:
        case engine::JsonKind::Object: {
            bool object = n.isObject();
            out += object ? '{' : '[';
            for (size_t i = 0; i < n.count(); ++i) {
                if (i) out += ',';
                engine::JsonNode child = n.child(i);
                if (object) {
                    writeString(child.name(), out);
                    out += ':';
                }
                if (!write(child, out, depth + 1)) return false;
            }
            out += object ? '}' : ']';
            return true;
        }
    }
    return false;
}

void sameTree(const engine::JsonNode& a, const engine::JsonNode& b, int depth) {
    check(a.kind() == b.kind());
    check(a.name() == b.name());
    check(a.string() == b.string());
    if (a.isNumber()) {
        check(a.asDouble() == b.asDouble());
        // A saturated integer was written through its double and may return as a non-integral
        // number: 18446744073709551615 rounds up to a value beyond uint64. Only the doubles are
        // compared for these.
        bool saturated = a.isIntegralLiteral() && (a.asInt64() == INT64_MAX || a.asInt64() == INT64_MIN);
        if (!saturated) check(a.isIntegralLiteral() == b.isIntegralLiteral() && a.asInt64() == b.asInt64());
    }
    check(a.count() == b.count());
    if (depth > kMaxDepth) return;
    for (size_t i = 0; i < a.count(); ++i) sameTree(a.child(i), b.child(i), depth + 1);
}

void typedReads(VQJSON* json) {
    size_t n = json->getDataSize();
    for (size_t i = 0; i < n && i < 64; ++i) {
        std::string key = json->getKeyNameByIndex(i)->value();
        engine::JsonNode m = json->getJsonData().member(key);
        int integer = json->getIntegerByKey(key, 0);
        float real = json->getFloatByKey(key, 0.0f);
        (void)json->getStringByKey(key, "");
        (void)json->getBoolByKey(key, false);
        // The limit keeps the cast to int below in range, as int ends at 2147483647.
        if (m.isNumber() && std::fabs(m.asDouble()) < 2e9) {
            // Fractional literals must be cut towards zero, so 3.7 reads as 3 and -3.7 as -3.
            // Integral literals are exempt from this check.
            check(integer == static_cast<int>(m.asDouble()) || m.isIntegralLiteral());
            check(real == static_cast<float>(m.asDouble()));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer runs on the first input only, so the journal is switched off once per
    // process.
    static const bool quiet = (engine::Journal::shared().setEnabled(false), true);
    (void)quiet;
    engine::PoolScope pool;
    const char* text = reinterpret_cast<const char*>(data);
    engine::JsonDocument* ours = engine::JsonDocument::create(text, size);

    Bare bare;
    bare.Parse<kBareFlags>(text, size);
    const bool hasNul = std::memchr(text, '\0', size) != nullptr;
    // The bare parse skips each byte of a byte order mark on its own; the reader only a whole mark.
    const bool partialMark = size > 0 && (data[0] == 0xEF || data[0] == 0xBB || data[0] == 0xBF) &&
                             !(size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF);
    const bool hasUnicodeEscape = std::string(text, size).find("\\u") != std::string::npos;
    // With a partial mark the two parsers may disagree about accepting the text, so neither
    // verdict is checked and the trees are not compared.
    if (partialMark) {
    } else if (ours) {
        check(!hasNul);
        // A text we accept may fail the bare parse for these two reasons only.
        check(!bare.HasParseError() || bare.GetParseError() == rapidjson::kParseErrorNumberTooBig ||
              bare.GetParseError() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid);
    } else if (!bare.HasParseError() && !hasNul) {
        // When only our reader refuses a text without NUL bytes, a number beyond the double range
        // must be the reason.
        check(overflows(bare, 0));
    }
    if (!ours) return 0;
    if (!bare.HasParseError() && !partialMark) compare(ours->root(), bare, !hasUnicodeEscape, 0);

    std::string written;
    // Reading our own output back must give the same tree, which also covers texts the bare parse
    // refused.
    if (write(ours->root(), written, 0)) {
        engine::JsonDocument* again = engine::JsonDocument::create(written);
        check(again != nullptr);
        sameTree(ours->root(), again->root(), 0);
    }

    VQJSON* json = VQJSON::createWithJSONString(std::string(text, size));
    check(json != nullptr);
    if (json->getJsonData().isObject()) typedReads(json);
    return 0;
}
