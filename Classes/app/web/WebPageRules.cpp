/*
 * Classifies the addresses and command values that pages supply. Scheme checks ignore case, server
 * checks defer to ServerBaseUrl, and numbers are read without ever failing.
 */
#include "app/web/WebPageRules.h"

#include <climits>
#include <cstdlib>

#include "app/server/ServerBaseUrl.h"
#include "engine/platform/Log.h"

namespace {

std::string lowered(std::string text) {
    // Only ASCII letters change, so the result does not depend on the locale.
    for (char& c : text)
        if ('A' <= c && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    return lowered(text.substr(0, std::char_traits<char>::length(prefix))) == prefix;
}

}  // namespace

bool WebPageRules::isWebUrl(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

bool WebPageRules::isHttpsUrl(const std::string& url) { return startsWithNoCase(url, "https://"); }

bool WebPageRules::isNativeScheme(const std::string& scheme) { return lowered(scheme) == "native"; }

bool WebPageRules::isServerHost(const std::string& authority) {
    return isServerHost(ServerBaseUrl::scheme(), authority);
}

bool WebPageRules::isServerHost(const std::string& scheme, const std::string& authority) {
    // A host holding "/", "?" or "#" would shift where the host ends in the URL built below, so it
    // is refused first.
    if (authority.empty() || authority.find_first_of("/?#") != std::string::npos) return false;
    return ServerBaseUrl::isServerUrl(scheme + "://" + authority + "/");
}

int WebPageRules::leadingInt(const std::string& text) {
    // "12abc" gives 12; "abc" and empty text give 0. Values outside int are clamped, not wrapped.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void WebPageRules::logRefused(const char* what, const std::string& value) {
#ifdef VQ_DEV_TOOLS
    // Query and fragment are cut off, keeping their values out of the log.
    std::string shown = value.substr(0, value.find_first_of("?#"));
    engine::Log::write(engine::LogPriority::DEBUG, "GRWebLayer", std::string("ignored ") + what + ": " + shown);
#else
    (void)what;
    (void)value;
#endif
}
