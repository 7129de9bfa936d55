/*
 * Gives request paths one canonical form and answers questions about them by whole segments.
 * normalisePath rebuilds a path from splitSegments, so both agree on where segments begin and end.
 */
#include "PathRules.h"

namespace devserver {

std::vector<std::string> splitSegments(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = 0;
    // The bound includes the size because start lands there after a trailing "/"; the empty
    // segment found there is dropped, so "a/" gives just "a".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) segments.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return segments;
}

std::string normalisePath(std::string_view path) {
    std::string out;
    for (const auto& segment : splitSegments(path)) {
        if (!out.empty()) out += '/';
        out += segment;
    }
    return out;
}

bool isSafeSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string decodePercentEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a final "%4" is kept as it is. A bad first
        // digit leaves high at -1 and the second is not read. "%41" gives 4 * 16 + 1 = 65, "A".
        int high = i + 2 < text.size() && text[i] == '%' ? hexValue(text[i + 1]) : -1;
        int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            // Skipping the digits means decoded text is not decoded again: "%2541" becomes "%41".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool pathHasPrefix(std::string_view path, std::string_view prefix) {
    if (prefix.empty()) return true;
    if (path.size() < prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return false;
    // The match must end at a segment border: "shop" covers "shop/list" but not "shopping".
    return path.size() == prefix.size() || path[prefix.size()] == '/';
}

}  // namespace devserver
