/*
 * Judges names and destinations by their text alone, without asking the file system, so symbolic
 * links are not resolved. isSafeRelativeName scans a raw name once, while isPathInsideFolder first
 * brings both paths to the form normalisedPath gives and then compares prefixes.
 */
#include "app/data/ResourcePaths.h"

#include <vector>

bool isSafeRelativeName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '/') return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    size_t segmentStart = 0;
    // Runs one past the end so the last segment is checked too: "a/.." is refused there, while
    // "a..b" passes because only a whole segment counts.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (name.compare(segmentStart, i - segmentStart, "..") == 0 && i - segmentStart == 2) return false;
            segmentStart = i + 1;
            continue;
        }
        // Unsigned, so UTF-8 bytes above 0x7f do not turn negative and fall under 0x20.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string normalisedPath(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." that a relative path cannot resolve is kept: "a/../../b" gives "../b", while
            // "/../b" gives "/b".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out.empty() ? "." : out;
}

bool isPathInsideFolder(const std::string& folder, const std::string& destination) {
    const std::string base = normalisedPath(folder);
    const std::string dest = normalisedPath(destination);
    if (dest == base || dest == ".." || dest.compare(0, 3, "../") == 0) return false;
    if (base == ".") return dest[0] != '/';
    // The closing slash keeps a sibling out: for the folder "a/b", "a/bc" does not start with
    // "a/b/".
    const std::string prefix = base == "/" ? "/" : base + "/";
    return dest.compare(0, prefix.size(), prefix) == 0;
}
