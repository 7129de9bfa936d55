#pragma once

#include <string>

// SERVER_BASE_URL: the game server's base URL, "scheme://host[:port]/", put in front of
// every API path, page path and the default asset host. The build sets it (CMake
// VQ_SERVER_BASE_URL, https by default); the host program or a developer screen may point
// it at another server before start-up. Plain http is accepted only for a loopback host
// (the local development server) unless the build sets VQ_ALLOW_PLAIN_HTTP, so the account
// token never crosses a network in the clear. Main thread.
class ServerBaseUrl {
public:
    // --- Queries
    static const std::string& get();
    static std::string scheme();  // lower case
    static std::string host();    // lower case, without port or brackets
    // The full URL of a server path: the base URL followed by the path as it is.
    static std::string urlForPath(const std::string& path);
    // The URL has the server's scheme and host (exact, ignoring letter case).
    static bool isServerUrl(const std::string& url);

    // --- Rules shared by every transfer that may carry the account
    // https to any host; http only to a loopback host (to any host with VQ_ALLOW_PLAIN_HTTP).
    static bool isAllowedTransportUrl(const std::string& url);
    // "localhost", 127.x.x.x and ::1.
    static bool isLoopbackHost(const std::string& host);
    // A path that keeps base + path on the server: not "//..." and no scheme before its first
    // "/", no backslash and no control character. One leading "/" is fine.
    static bool isWellFormedServerPath(const std::string& path);
    // A page-supplied path: well formed, and no "<br>" (a decoded line break) or "..".
    static bool isSafeServerPath(const std::string& path);

    // --- Commands
    // Replaces the base URL (a missing final "/" is added). False, and the old one kept,
    // when it is not scheme://host[:port]/ with http or https, or is refused by the
    // transport rule above.
    static bool set(const std::string& url);

    static void resetForTests();  // back to the build's value
};

inline const std::string& SERVER_BASE_URL() { return ServerBaseUrl::get(); }
