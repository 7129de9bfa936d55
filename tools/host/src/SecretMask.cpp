/*
 * Hides secrets in two passes over a text: the first masks the code after a hand-over prefix, the
 * second masks the values of secret keys in what the first returned. Both copy other text through
 * unchanged and keep the prefix or key readable. An empty code or value gets no mask.
 */
#include "SecretMask.h"

#include "app/data/SecretKeys.h"

namespace host {

namespace {

char lower(char c) { return ('A' <= c && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isKeyChar(char c) {
    return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || ('0' <= c && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where a query value stops: the token itself holds "+", "/" and "=", so only these end it.
bool endsValue(char c) { return c == '&' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || isSpace(c); }

bool endsSegment(char c) { return c == '/' || c == '?' || endsValue(c); }

// The personal values the local server masks too, beside the game's own secret keys.
bool isSecretName(const std::string& key) {
    if (SecretKeys::isSecretKey(key)) return true;
    std::string name;
    for (char c : key) name += lower(c);
    return name == "email" || name == "fb_id" || name == "fb_email";
}

std::string maskedSegments(const std::string& text) {
    struct Prefix {
        const char* text;
        bool encoded;  // inside another URL's query: "%2F" ends the code
    };
    static const Prefix kPrefixes[] = {
        {"native://handover/", false},       {"xxx/hand/", false},       {"xxx/hand2/", false},
        {"native%3a%2f%2fhandover%2f", true}, {"xxx%2fhand%2f", true},    {"xxx%2fhand2%2f", true},
    };
    // Folding swaps one character for one, so an index into folded is also valid in text. The
    // prefixes are matched against folded and must therefore be written in lower case.
    std::string folded;
    for (char c : text) folded += lower(c);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t matched = 0;
        bool encoded = false;
        for (const Prefix& prefix : kPrefixes) {
            const std::string p = prefix.text;
            // Near the end compare sees fewer characters than p has and reports a difference, so
            // no length check is needed.
            if (folded.compare(i, p.size(), p) == 0) {
                matched = p.size();
                encoded = prefix.encoded;
            }
        }
        if (matched == 0) {
            out += text[i++];
            continue;
        }
        out.append(text, i, matched);
        i += matched;
        const size_t start = i;
        while (i < text.size() && !endsSegment(text[i]) && !(encoded && text[i] == '%')) ++i;
        if (i > start) out += SecretMask::kMask;
    }
    return out;
}

// The escape must be given in lower case; "%3D" and "%3d" in the text then both match. Running
// past the end counts as no match.
bool hasAt(const std::string& text, size_t at, const char* escape) {
    for (size_t k = 0; escape[k]; ++k)
        if (at + k >= text.size() || lower(text[at + k]) != escape[k]) return false;
    return true;
}

// Where a key may start: the text's start, after a space or a query separator, written
// plain or percent-encoded (a URL carried in another's query).
bool startsKey(const std::string& text, size_t at) {
    if (at == 0) return true;
    const char before = text[at - 1];
    if (before == '?' || before == '&' || before == ';' || isSpace(before)) return true;
    // The at >= 3 test keeps the unsigned at - 3 from wrapping.
    return at >= 3 && (hasAt(text, at - 3, "%26") || hasAt(text, at - 3, "%3f"));
}

std::string maskedValues(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (!startsKey(text, i) || !isKeyChar(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && isKeyChar(text[end])) ++end;
        const std::string key = text.substr(i, end - i);
        out += key;
        i = end;
        // Length of the separator after the key: 1 for "=", 3 for "%3d", 0 for neither. An encoded
        // one also lets "%26" end the value, so "email%3Da%26b" becomes "email%3D<masked>%26b".
        const size_t equals = i < text.size() && text[i] == '=' ? 1 : hasAt(text, i, "%3d") ? 3 : 0;
        // The key is already copied and i stands past it, so the scan goes on with the character
        // after it.
        if (equals == 0 || !isSecretName(key)) continue;
        const bool encoded = equals == 3;
        out.append(text, i, equals);
        i += equals;
        const size_t start = i;
        while (i < text.size() && !endsValue(text[i]) && !(encoded && hasAt(text, i, "%26"))) ++i;
        if (i > start) out += SecretMask::kMask;
    }
    return out;
}

}  // namespace

std::string SecretMask::masked(const std::string& text) { return maskedValues(maskedSegments(text)); }

}  // namespace host
