/*
 * Fetches one page with a libcurl handle that is reused for every request, so cookies carry over
 * from page to page. fetch() follows redirects itself, one transfer per hop, to apply the https
 * rule and decide about the POST body before anything is sent to the next URL. Options stay set on
 * the handle between transfers, so each hop sets them afresh and detaches pointers to its local
 * buffers and lists before they go.
 */
#include "PageFetcher.h"

#include <curl/curl.h>

#include <mutex>

namespace host {

namespace {

// libcurl's global set-up has to happen once per process, however many fetchers are made.
std::once_flag g_curlInit;

// libcurl takes any other return value than the full byte count as a write error and ends the
// transfer.
size_t appendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isHttps(const std::string& url) {
    if (url.size() < 8) return false;
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme)
        if ('A' <= c && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme == "https://";
}

// "scheme://host[:port]" in lower case; "" when the text has no authority.
std::string originOf(const std::string& url) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) return "";
    // The search starts behind "://", whose own slashes would otherwise end the origin.
    size_t end = url.find_first_of("/?#", sep + 3);
    std::string origin = url.substr(0, end);
    for (char& c : origin)
        if ('A' <= c && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return origin;
}

}  // namespace

bool PageFetcher::redirectKeepsBody(long status, const std::string& from, const std::string& to) {
    return (status == 307 || status == 308) && !originOf(from).empty() && originOf(from) == originOf(to);
}

PageFetcher::PageFetcher() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // On failure curl_ stays null; fetch() then answers with an error and the other methods do
    // nothing.
    CURL* curl = curl_easy_init();
    if (curl) curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // cookies in memory only
    curl_ = curl;
}

PageFetcher::~PageFetcher() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

void PageFetcher::setTimeouts(double connectSeconds, double totalSeconds) {
    // libcurl takes whole milliseconds: 1.5 seconds become 1500. A total of 0 means no limit.
    connectMs_ = static_cast<long>(connectSeconds * 1000);
    totalMs_ = static_cast<long>(totalSeconds * 1000);
}

void PageFetcher::clearCookies() {
    if (curl_) curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_COOKIELIST, "ALL");
}

PageResponse PageFetcher::fetch(const PageRequest& request) {
    PageResponse response;
    CURL* curl = static_cast<CURL*>(curl_);
    if (!curl) {
        response.error = "could not create a transfer";
        return response;
    }
    std::string url = request.url;
    std::string method = request.method;
    for (int hop = 0;; ++hop) {
        std::string html;
        char errorText[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Fetches run on a worker thread, where libcurl's signal-based timeouts must not be used.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs_);
        // The limit holds for one hop: with the default 30 seconds, a page behind five redirects
        // may take up to 180.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs_);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.empty() ? nullptr : caFile_.c_str());
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "GrenmoorHost/1.0 (headless web view)");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &html);
        curl_slist* headers = nullptr;
        if (method == "POST") {
            // A header name without a value removes the "Expect: 100-continue" that libcurl may
            // add, and with it the wait for the server's go-ahead.
            headers = curl_slist_append(headers, "Expect:");
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // With an explicit size the body may contain zero bytes. libcurl does not copy it, so
            // request.body must stay alive until the transfer ends.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
            // Takes the handle out of the POST mode an earlier hop or request left it in.
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char* next = nullptr;
        // libcurl gives the absolute target even for a relative Location. The text belongs to the
        // handle, so it is copied before the next transfer.
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
        const std::string location = next ? next : "";
        // The handle outlives the list; it must not keep pointing at it.
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(headers);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
        if (code != CURLE_OK) {
            response.error = errorText[0] ? errorText : curl_easy_strerror(code);
            return response;
        }
        // A redirect status without a target is handed back as an ordinary response.
        if (isRedirect(status) && !location.empty()) {
            if (!isHttps(location)) {
                response.error = "redirect to a page that is not https refused";
                return response;
            }
            // hop counts from 0, so five redirects are followed and the sixth, met at hop 5, is
            // refused.
            if (hop + 1 > kMaxRedirects) {
                response.error = "too many redirects";
                return response;
            }
            // Must be worked out while url still holds the page that redirected. Once the method
            // has become GET, later hops keep it.
            const bool keepsBody = redirectKeepsBody(status, url, location);
            url = location;
            if (!keepsBody) method = "GET";
            continue;
        }
        response.finished = true;
        response.status = status;
        response.url = url;
        response.html = std::move(html);
        return response;
    }
}

}  // namespace host
