/*
 * Reads the title and the links out of a page's HTML by scanning the text, without building a
 * document tree. parse() finds each anchor, reads its attributes, collects its visible text and
 * resolves its href against the page's URL. The helpers pass positions along: each reports where
 * it stopped and the next starts there. Tags left open or quotes left unclosed run to the end of
 * the text, so damaged HTML still ends the scan.
 */
#include "PageLinks.h"

#include <cstdlib>
#include <map>

namespace host {

namespace {

// ASCII only and independent of the locale, so the bytes of UTF-8 text pass through unchanged.
char lower(char c) { return ('A' <= c && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Position of the next "<name" (case-insensitive) followed by a space, "/" or ">", from pos.
size_t findTag(const std::string& html, const std::string& name, size_t pos) {
    // The name must be given in lower case, as only the page's side is folded. The character after
    // the name is checked so that "a" does not match "<abbr".
    while ((pos = html.find('<', pos)) != std::string::npos) {
        size_t i = pos + 1;
        size_t k = 0;
        while (k < name.size() && i < html.size() && lower(html[i]) == name[k]) ++i, ++k;
        if (k == name.size() && i < html.size() && (isSpace(html[i]) || html[i] == '>' || html[i] == '/'))
            return pos;
        ++pos;
    }
    return std::string::npos;
}

// The attributes of the tag that starts at pos (names lower-cased); *end is just past ">".
std::map<std::string, std::string> attributesOf(const std::string& html, size_t pos, size_t* end) {
    std::map<std::string, std::string> attributes;
    size_t i = pos + 1;
    while (i < html.size() && !isSpace(html[i]) && html[i] != '>') ++i;  // the tag name
    // Each pass reads one attribute. From <a HREF='x' data-autoplay=1> come href "x" and
    // data-autoplay "1"; an attribute without "=" gets an empty value.
    while (i < html.size()) {
        while (i < html.size() && (isSpace(html[i]) || html[i] == '/')) ++i;
        if (i >= html.size() || html[i] == '>') break;
        std::string name;
        while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>') name += lower(html[i++]);
        while (i < html.size() && isSpace(html[i])) ++i;
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && isSpace(html[i])) ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                // Inside quotes a ">" belongs to the value and does not end the tag.
                const char quote = html[i++];
                size_t close = html.find(quote, i);
                if (close == std::string::npos) close = html.size();
                value = html.substr(i, close - i);
                // After an unclosed quote this lies one past the end of the text, which is why
                // each read checks i against the size and *end is clamped.
                i = close + 1;
            } else {
                while (i < html.size() && !isSpace(html[i]) && html[i] != '>') value += html[i++];
            }
        }
        // The first of several equal names wins, as in browsers. Entities are decoded after the
        // value has been cut out, so a &quot; cannot close it.
        if (!name.empty() && !attributes.count(name)) attributes[name] = PageLinks::decodeEntities(value);
    }
    *end = i < html.size() ? i + 1 : html.size();
    return attributes;
}

// Position of the text (ASCII case ignored) from pos, or npos.
size_t findCaseless(const std::string& html, const std::string& needle, size_t pos) {
    // Adding on the left avoids the unsigned wrap that size() minus the needle's length would give
    // on a short text. The needle must be in lower case.
    for (; pos + needle.size() <= html.size(); ++pos) {
        size_t k = 0;
        while (k < needle.size() && lower(html[pos + k]) == needle[k]) ++k;
        if (k == needle.size()) return pos;
    }
    return std::string::npos;
}

// Visible text between start and the closing tag: tags dropped, spaces collapsed.
std::string textUntil(const std::string& html, size_t start, const std::string& closing, size_t* end) {
    size_t close = findCaseless(html, closing, start);
    // "</a" must not take "</abbr>".
    while (close != std::string::npos && close + closing.size() < html.size() &&
           !isSpace(html[close + closing.size()]) && html[close + closing.size()] != '>')
        close = findCaseless(html, closing, close + 1);
    // Without a closing tag the rest of the page is the text, and *end at the size makes the
    // caller's next search find nothing.
    if (close == std::string::npos) close = html.size();
    *end = close;
    std::string text;
    bool inTag = false;
    bool space = false;
    for (size_t i = start; i < close; ++i) {
        char c = html[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) {
            if (isSpace(c)) {
                // A space is only remembered here and written ahead of the next visible character.
                // So "  Go \n <b>now</b> " becomes "Go now": leading and trailing blanks go, and a
                // run across a tag counts once.
                space = !text.empty();
            } else {
                if (space) text += ' ';
                space = false;
                text += c;
            }
        }
    }
    // Decoded last, so that an escaped "&lt;" stays text and is not taken for the start of a tag.
    return PageLinks::decodeEntities(text);
}

// Writes one to four bytes by the size of the code: 0xE9 becomes C3 A9, 0x20AC becomes E2 82 AC.
// The code must not exceed 0x10FFFF, which decodeEntities() checks.
void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

PageLinks PageLinks::parse(const std::string& html, const std::string& pageUrl) {
    PageLinks page;
    size_t end = 0;
    size_t title = findTag(html, "title", 0);
    if (title != std::string::npos) {
        // Called for the end position alone; the title's attributes are not used.
        attributesOf(html, title, &end);
        page.title_ = textUntil(html, end, "</title", &end);
    }
    size_t pos = 0;
    while ((pos = findTag(html, "a", pos)) != std::string::npos) {
        auto attributes = attributesOf(html, pos, &end);
        PageLink link;
        // Moves pos to the closing tag before the skip below, so the loop advances for anchors
        // without a usable href too.
        link.text = textUntil(html, end, "</a", &pos);
        auto href = attributes.find("href");
        if (href == attributes.end() || href->second.empty()) continue;
        link.href = resolve(href->second, pageUrl);
        auto autoplay = attributes.find("data-autoplay");
        link.autoplay = autoplay != attributes.end() && autoplay->second == "1";
        page.links_.push_back(std::move(link));
    }
    return page;
}

const PageLink* PageLinks::autoplayLink() const {
    for (const PageLink& link : links_)
        if (link.autoplay) return &link;
    return nullptr;
}

size_t PageLinks::nativeLinkCount() const {
    size_t count = 0;
    for (const PageLink& link : links_)
        if (link.href.compare(0, 9, "native://") == 0) ++count;
    return count;
}

// Works in one pass and does not read its own output again: "&amp;lt;" becomes "&lt;", not "<".
// What it cannot decode, such as "&nbsp;", stays as written.
std::string PageLinks::decodeEntities(const std::string& text) {
    static const std::map<std::string, char> kNamed = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        // A semicolon more than ten characters on is taken as ordinary punctuation, so a lone "&"
        // in a sentence stays itself.
        if (semi == std::string::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        const std::string name = text.substr(i + 1, semi - i - 1);
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string digits = name.substr(hex ? 2 : 1);
            char* stop = nullptr;
            unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // The whole number must have been read: "&#65;" and "&#x41;" both give "A", while
            // "&#6z;" stays text. Zero and codes above the Unicode range are left undecoded as
            // well.
            if (!digits.empty() && *stop == '\0' && code > 0 && code <= 0x10FFFF) {
                appendUtf8(out, code);
                i = semi;
                continue;
            }
        } else if (auto found = kNamed.find(name); found != kNamed.end()) {
            out += found->second;
            i = semi;
            continue;
        }
        // Copies just the "&"; the characters after it follow in the next rounds.
        out += text[i];
    }
    return out;
}

std::string PageLinks::resolve(const std::string& href, const std::string& pageUrl) {
    size_t colon = href.find(':');
    size_t firstSlash = href.find('/');
    if (colon != std::string::npos && colon > 0 && (firstSlash == std::string::npos || colon < firstSlash))
        return href;
    size_t sep = pageUrl.find("://");
    if (sep == std::string::npos) return href;
    size_t pathStart = pageUrl.find('/', sep + 3);
    const std::string origin = pathStart == std::string::npos ? pageUrl : pageUrl.substr(0, pathStart);
    // Keeps the page's scheme with its colon, as in "https:", and takes the host from the href.
    if (href.compare(0, 2, "//") == 0) return pageUrl.substr(0, sep + 1) + href;
    if (!href.empty() && href[0] == '/') return origin + href;
    std::string path = pathStart == std::string::npos ? "/" : pageUrl.substr(pathStart);
    size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.erase(cut);
    // Drops the last path segment: on a page at "/quest/list?p=2" the query goes first, "/quest/"
    // remains, and the href "detail" gives "/quest/detail". Cutting the query first keeps a slash
    // inside it from being taken for the last one.
    path.erase(path.rfind('/') + 1);
    return origin + path + href;
}

}  // namespace host
