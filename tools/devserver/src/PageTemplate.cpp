/*
 * Renders a template in one left-to-right scan that copies plain text, fills in variables and
 * recurses into the sections it keeps. findSectionEnd pairs each opening tag with its own close,
 * so a dropped section is skipped whole, nested ones included.
 */
#include "PageTemplate.h"

#include <algorithm>

namespace devserver {

namespace {

std::string escapeHtml(std::string_view text) {
    std::string out;
    // Each character is escaped once and the output is not scanned again, so "&lt;" in a variable
    // becomes "&amp;lt;" and shows as typed.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

bool flagIsSet(const PageTemplate::Flags& flags, const std::string& name) {
    auto it = flags.find(name);
    return it != flags.end() && it->second;
}

// The end of the section that opens just before from: the position of its matching
// "{{/name}}", or npos.
size_t findSectionEnd(std::string_view text, size_t from, const std::string& name) {
    // Both opening forms end with the same close tag, so both must raise the depth. In
    // "{{#a}}{{^a}}x{{/a}}y{{/a}}" the inner opening makes it 2, the first close 1, and the second
    // close is returned.
    std::string open1 = "{{#" + name + "}}", open2 = "{{^" + name + "}}", close = "{{/" + name + "}}";
    int depth = 1;
    size_t at = from;
    while (true) {
        size_t c = text.find(close, at);
        if (c == std::string_view::npos) return c;
        size_t o1 = text.find(open1, at), o2 = text.find(open2, at);
        size_t o = std::min(o1, o2);
        // A missing opening is npos, which is larger than c, so it needs no test of its own. Both
        // opening tags have the same length, so open1.size() serves for either.
        if (o < c) {
            ++depth;
            at = o + open1.size();
            continue;
        }
        if (--depth == 0) return c;
        at = c + close.size();
    }
}

void renderInto(std::string_view text, const PageTemplate::Flags& flags, const PageTemplate::Vars& vars,
                std::string& out) {
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find("{{", at);
        if (open == std::string_view::npos) break;
        size_t shut = text.find("}}", open + 2);
        if (shut == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        std::string tag(text.substr(open + 2, shut - open - 2));
        size_t after = shut + 2;
        if (!tag.empty() && (tag[0] == '#' || tag[0] == '^')) {
            std::string name = tag.substr(1);
            size_t end = findSectionEnd(text, after, name);
            if (end == std::string_view::npos) {
                // Only the opening tag is written out here; the text after it is still rendered as
                // usual.
                out.append(text.substr(open, after - open));
                at = after;
                continue;
            }
            // With the flag unset, "#" compares false with true and drops the section, while "^"
            // compares false with false and keeps it.
            bool keep = flagIsSet(flags, name) == (tag[0] == '#');
            if (keep) renderInto(text.substr(after, end - after), flags, vars, out);
            at = end + name.size() + 5;  // "{{/" name "}}"
        } else if (!tag.empty() && tag[0] == '/') {
            out.append(text.substr(open, after - open));
            at = after;
        } else {
            auto it = vars.find(tag);
            if (it != vars.end()) out += escapeHtml(it->second);
            at = after;
        }
    }
    // Writes what follows the last handled tag, including a "{{" that never closes; nothing is
    // left when the scan reached the end.
    out.append(text.substr(std::min(at, text.size())));
}

}  // namespace

std::string PageTemplate::render(std::string_view text, const Flags& flags, const Vars& vars) {
    std::string out;
    out.reserve(text.size());
    renderInto(text, flags, vars, out);
    return out;
}

}  // namespace devserver
