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
    static const char* const kPrefixes[] = {"native://handover/", "xxx/hand/", "xxx/hand2/"};
    std::string folded;
    for (char c : text) folded += lower(c);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t matched = 0;
        for (const char* prefix : kPrefixes) {
            const std::string p = prefix;
            if (folded.compare(i, p.size(), p) == 0) matched = p.size();
        }
        if (matched == 0) {
            out += text[i++];
            continue;
        }
        out.append(text, i, matched);
        i += matched;
        const size_t start = i;
        while (i < text.size() && !endsSegment(text[i])) ++i;
        if (i > start) out += SecretMask::kMask;
    }
    return out;
}

std::string maskedValues(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const bool boundary = i == 0 || text[i - 1] == '?' || text[i - 1] == '&' || text[i - 1] == ';' ||
                              isSpace(text[i - 1]);
        if (!boundary || !isKeyChar(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && isKeyChar(text[end])) ++end;
        const std::string key = text.substr(i, end - i);
        out += key;
        i = end;
        if (i >= text.size() || text[i] != '=' || !isSecretName(key)) continue;
        out += '=';
        const size_t start = ++i;
        while (i < text.size() && !endsValue(text[i])) ++i;
        if (i > start) out += SecretMask::kMask;
    }
    return out;
}

}  // namespace

std::string SecretMask::masked(const std::string& text) { return maskedValues(maskedSegments(text)); }

}  // namespace host
