#pragma once

#include <string>

namespace host {

struct PageRequest {
    std::string url;
    std::string method;  // "GET" or "POST"
    std::string body;
};

struct PageResponse {
    bool finished = false;  // a response arrived, whatever its status
    long status = 0;
    std::string url;        // where the page came from, after the redirects followed
    std::string html;
    std::string error;      // why nothing usable arrived; empty when finished
};

// The host web view's network side: libcurl with peer and host verification on, a cookie
// store that lives as long as the fetcher, and redirects followed only to https (at most
// five). One transfer at a time, from any one thread.
class PageFetcher {
public:
    PageFetcher();
    ~PageFetcher();
    PageFetcher(const PageFetcher&) = delete;
    PageFetcher& operator=(const PageFetcher&) = delete;

    // A CA bundle to verify peers against; empty uses the system's.
    void setCaFile(const std::string& path) { caFile_ = path; }
    void setTimeouts(double connectSeconds, double totalSeconds);

    PageResponse fetch(const PageRequest& request);
    void clearCookies();

    static constexpr int kMaxRedirects = 5;
    // Whether a redirect with this status from one URL to another resends the POST body;
    // the body carries the account token, so only 307/308 within the same origin do.
    static bool redirectKeepsBody(long status, const std::string& from, const std::string& to);

private:
    void* curl_ = nullptr;  // CURL*, kept for its cookies
    std::string caFile_;
    long connectMs_ = 20000;
    long totalMs_ = 30000;
};

}  // namespace host
