#pragma once

#include <string>

// The checks the web hub applies to what pages hand it: which URLs are web pages, which
// belong to the game server, and how page values read as numbers.
class WebPageRules {
public:
    // An http or https URL (scheme in any letter case).
    static bool isWebUrl(const std::string& url);
    static bool isHttpsUrl(const std::string& url);
    // The scheme is "native", in any letter case.
    static bool isNativeScheme(const std::string& scheme);
    // The host part of a parsed URL (which may carry a port) is the server's host, exact
    // and ignoring letter case; with scheme, also the server's scheme. A host with user
    // information is never the server's.
    static bool isServerHost(const std::string& authority);
    static bool isServerHost(const std::string& scheme, const std::string& authority);
    // The leading decimal integer of the text (sign allowed), saturated to int; 0 when
    // there is none.
    static int leadingInt(const std::string& text);
    // Development builds log what was refused, without query or body.
    static void logRefused(const char* what, const std::string& value);
};
