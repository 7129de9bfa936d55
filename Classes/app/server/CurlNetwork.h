#pragma once

// The game's network through libcurl: the HTTP client's default transport (CurlTransport)
// and the downloader's archive fetch. It lives in its own library (game_curl) so that a
// program that never goes on the network (the battle simulator) loads no libcurl and no
// TLS stack; the host and the tests link it and install it at start.
class CurlNetwork {
public:
    // Once, on the main thread, before the first request or download.
    static void install();
};
