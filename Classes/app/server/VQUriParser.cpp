/*
 * Takes a URL apart by position and decodes percent-escaped text. create() stores the URL with a
 * few escapes undone, and splitUri() then cuts it from left to right into a list that the getters
 * read by index. The query stays one raw text until queryDictionary() splits it into pairs. The
 * static helpers keep no state; urlToDecode() is separate from the parser, so a caller who wants
 * decoded values has to call it.
 */
#include "app/server/VQUriParser.h"

#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Gives 0 for a character that is no hex digit, so a caller that must tell the two apart asks
// isHex first, as urlToDecode does.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// "%0A" or "%0D" (either case) at position p.
bool escapeIs(const std::string& t, size_t p, char upper) {
    // Adding 32 gives the lower-case ASCII letter: 'A' is 65 and 'a' is 97.
    return p + 2 < t.size() && t[p] == '%' && t[p + 1] == '0' && (t[p + 2] == upper || t[p + 2] == upper + 32);
}

}  // namespace

VQUriParser* VQUriParser::create(const char* uri, const char* method, const char* body) {
    auto* p = new VQUriParser();
    p->init();
    p->setUri(uri);
    // Reads uri_, so it has to come after setUri.
    p->splitUri();
    p->setMethod(method);
    p->setBody(body);
    return p;
}

void VQUriParser::setUri(const char* text) {
    std::string u = text ? text : "";
    u = replace(u, "%7B", "{");
    u = replace(u, "%7D", "}");
    u = replace(u, "%22", "\"");
    uri_ = u;
}

std::string VQUriParser::replace(const std::string& text, const std::string& from, const std::string& to) const {
    // An empty search text is found at every position, so the loop below would not end.
    if (from.empty()) return text;
    std::string out = text;
    size_t pos = 0;
    while ((pos = out.find(from, pos)) != std::string::npos) {
        out.replace(pos, from.size(), to);
        // Going on behind the inserted text keeps a replacement that contains the searched text
        // from being replaced again.
        pos += to.size();
    }
    return out;
}

void VQUriParser::splitUri() {
    const std::string& u = uri_;
    size_t colon = u.find(':');
    std::string scheme = colon == std::string::npos ? u : u.substr(0, colon);
    // Past "://"; with no ":" the rest starts at the third character. Short texts leave it empty.
    size_t restStart = colon == std::string::npos ? 2 : colon + 3;
    std::string rest = restStart < u.size() ? u.substr(restStart) : std::string();

    std::string host = rest;
    size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        host = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    std::string controller = rest;
    slash = rest.find('/');
    if (slash != std::string::npos) {
        controller = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    std::string query;
    size_t q = rest.find('?');
    if (q != std::string::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    std::string action = rest, actionOther;
    slash = rest.find('/');
    if (slash != std::string::npos) {
        action = rest.substr(0, slash);
        actionOther = rest.substr(slash + 1);
    }
    // The getters read these by fixed index, so the order must not change. The port is a constant;
    // a port written in the URL stays in the host part.
    parts_.push_back(scheme);
    parts_.push_back(host);
    parts_.push_back("80");
    parts_.push_back(controller);
    parts_.push_back(action);
    parts_.push_back(actionOther);
    parts_.push_back(query);
}

engine::RefDict* VQUriParser::queryDictionary() const {
    engine::RefDict* dict = engine::RefDict::create();
    std::string q = query();
    if (q.empty()) return dict;
    for (const std::string& piece : split(q, "&")) {
        // "k=" gives two pieces and is kept with an empty value; "k" gives one and "k=a=b" three,
        // and both are left out.
        std::vector<std::string> kv = split(piece, "=");
        if (kv.size() == 2) dict->set(kv[0], engine::StringValue::create(kv[1]));
    }
    return dict;
}

std::vector<std::string> VQUriParser::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    if (separator.empty()) {
        out.push_back(text);
        return out;
    }
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

char VQUriParser::hexToChar(char high, char low) {
    // '4' and '1' give 4 * 16 + 1 = 65, the letter "A".
    return static_cast<char>((hexValue(high) << 4) | hexValue(low));
}

int VQUriParser::isLF(const std::string& text, size_t length, size_t position, bool* pair) {
    if (pair) *pair = false;
    if (position + 2 >= length || position + 2 >= text.size()) return 0;
    if (escapeIs(text, position, 'A')) return 3;
    if (escapeIs(text, position, 'D')) {
        // A carriage return followed by a line feed is one break, so all six characters are
        // consumed together and produce a single "<br>".
        if (position + 5 < length && escapeIs(text, position + 3, 'A')) {
            if (pair) *pair = true;
            return 6;
        }
        return 3;
    }
    return 0;
}

std::string VQUriParser::urlToDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
            ++i;
        } else if (c == '%' && i + 2 < n && isHex(text[i + 1]) && isHex(text[i + 2])) {
            int lf = isLF(text, n, i, nullptr);
            if (lf) {
                out += "<br>";
                i += static_cast<size_t>(lf);
                continue;
            }
            char byte = hexToChar(text[i + 1], text[i + 2]);
            if (byte != '\0') out += byte;  // a NUL would cut the text short wherever it goes next
            i += 3;
        } else {
            // A "%" without two hex digits behind it is kept as it stands, so "5%" stays "5%".
            out += c;
            ++i;
        }
    }
    return out;
}
