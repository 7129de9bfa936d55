/*
 * Holds the one base URL that server paths are appended to, and decides which URLs and paths may
 * be used with it. The scheme and host queries and the URL checks parse with the same split
 * function, so they compare lower-case parts without user info, port or brackets. A new base
 * replaces the old one only after its shape and then its transport have been accepted; until then
 * the build's value is used as it is. The stored string is shared process-wide without a lock.
 */
#include "app/server/ServerBaseUrl.h"

#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"

#ifndef VQ_SERVER_BASE_URL
#define VQ_SERVER_BASE_URL "https://game.grenmoor.example/"
#endif

namespace {

const char* const kTag = "ServerBaseUrl";

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case, brackets removed
    std::string port;
    std::string rest;    // from the first "/", "?" or "#" after the authority
    bool hasUserInfo = false;
};

// ASCII only, whatever the locale.
bool isDigit(unsigned char c) { return '0' <= c && c <= '9'; }
bool isAlnum(unsigned char c) { return isDigit(c) || ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z'); }

std::string lowered(std::string text) {
    for (char& c : text)
        if ('A' <= c && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// False when the text has no "scheme://authority".
bool split(const std::string& url, UrlParts& out) {
    size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return false;
    for (size_t i = 0; i < sep; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!isAlnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    out.scheme = lowered(url.substr(0, sep));
    size_t start = sep + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    out.rest = url.substr(end);
    // The last @ ends the user info, so an earlier @ inside it does not end up in the host.
    size_t at = authority.rfind('@');
    if (at != std::string::npos) {
        out.hasUserInfo = true;
        authority = authority.substr(at + 1);
    }
    // An IPv6 host has colons of its own, so the port is looked for after the closing bracket.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        out.host = lowered(authority.substr(1, close - 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            out.port = authority.substr(close + 2);
        }
    } else {
        size_t colon = authority.find(':');
        out.host = lowered(authority.substr(0, colon));
        if (colon != std::string::npos) out.port = authority.substr(colon + 1);
    }
    return !out.host.empty();
}

bool isDecimalPort(const std::string& port) {
    // At most 5 digits keeps strtol in range; of those, 65535 passes while 65536 and 0 do not.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!isDigit(static_cast<unsigned char>(c))) return false;
    long value = std::strtol(port.c_str(), nullptr, 10);
    return value > 0 && value < 65536;
}

std::string& current() {
    // Created on first use and never freed, so references from get() stay valid, and they see
    // later changes because set() assigns into the same string.
    static std::string* url = [] {
        auto* value = new std::string(VQ_SERVER_BASE_URL);
        engine::registerTestReset("ServerBaseUrl", [] { ServerBaseUrl::resetForTests(); });
        return value;
    }();
    return *url;
}

}  // namespace

const std::string& ServerBaseUrl::get() { return current(); }

std::string ServerBaseUrl::scheme() {
    UrlParts parts;
    return split(current(), parts) ? parts.scheme : std::string();
}

std::string ServerBaseUrl::host() {
    UrlParts parts;
    return split(current(), parts) ? parts.host : std::string();
}

std::string ServerBaseUrl::urlForPath(const std::string& path) { return current() + path; }

bool ServerBaseUrl::isServerUrl(const std::string& url) {
    UrlParts page, base;
    if (!split(url, page) || !split(current(), base)) return false;
    return !page.hasUserInfo && page.scheme == base.scheme && page.host == base.host;
}

bool ServerBaseUrl::isAllowedTransportUrl(const std::string& url) {
    UrlParts parts;
    if (!split(url, parts)) return false;
    if (parts.scheme == "https") return true;
    if (parts.scheme != "http") return false;
#ifdef VQ_ALLOW_PLAIN_HTTP
    return true;
#else
    // split has removed the brackets, so an IPv6 loopback arrives as ::1.
    return isLoopbackHost(parts.host);
#endif
}

bool ServerBaseUrl::isLoopbackHost(const std::string& host) {
    std::string h = lowered(host);
    if (h == "localhost" || h == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    if (h.compare(0, 4, "127.") != 0) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= h.size()) {
        size_t dot = h.find('.', i);
        if (dot == std::string::npos) dot = h.size();
        std::string piece = h.substr(i, dot - i);
        if (piece.empty() || piece.size() > 3) return false;
        for (char c : piece)
            if (!isDigit(static_cast<unsigned char>(c))) return false;
        if (std::atoi(piece.c_str()) > 255) return false;
        ++parts;
        i = dot + 1;
    }
    return parts == 4;
}

bool ServerBaseUrl::isWellFormedServerPath(const std::string& path) {
    if (path.compare(0, 2, "//") == 0) return false;
    size_t slash = path.find('/');
    size_t colon = path.find(':');
    // Without a slash, npos is the largest value, so any colon is refused: "a:b" fails, while
    // "a/b:c" passes with slash 1 and colon 3.
    if (colon != std::string::npos && colon < slash) return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    return true;
}

bool ServerBaseUrl::isSafeServerPath(const std::string& path) {
    return isWellFormedServerPath(path) && path.find("<br>") == std::string::npos &&
           path.find("..") == std::string::npos;
}

bool ServerBaseUrl::set(const std::string& url) {
    std::string candidate = url;
    UrlParts parts;
    // The rest may be only "/" because paths are appended by plain concatenation; a query or
    // directory in the base would end up in front of each path.
    bool wellFormed = split(candidate, parts) && !parts.hasUserInfo &&
                      (parts.scheme == "http" || parts.scheme == "https") &&
                      (parts.port.empty() || isDecimalPort(parts.port)) && (parts.rest.empty() || parts.rest == "/");
    if (!wellFormed) {
        engine::Log::error(kTag, "refused server base URL: not scheme://host[:port]/");
        return false;
    }
    if (!isAllowedTransportUrl(candidate)) {
        engine::Log::error(kTag, "refused server base URL: plain http to a host that is not loopback");
        return false;
    }
    if (parts.rest.empty()) candidate += "/";
    current() = candidate;
    return true;
}

void ServerBaseUrl::resetForTests() { current() = VQ_SERVER_BASE_URL; }
