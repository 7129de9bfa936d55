/*
 * Runs one blocking HTTP transfer per perform() call on a fresh libcurl easy handle and turns the
 * outcome into a result. libcurl's callbacks append the body and poll an atomic flag, through
 * which cancel() can stop a transfer from another thread.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/net/CurlOptionSetter.h"
#include "engine/net/HttpRequest.h"

namespace engine {

namespace {
std::once_flag g_curlInit;

size_t appendBody(char* data, size_t size, size_t count, void* out) {
    // libcurl may call this many times per response. Returning fewer bytes than it was given would
    // abort the transfer.
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

int checkCancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// Rounds to the nearest millisecond, so 0.25 gives 250. Zero and negative input give 0, which
// libcurl takes as its default connect timeout, or as no limit for the whole transfer.
long milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0; }

}  // namespace

CurlTransport::CurlTransport() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransport::~CurlTransport() = default;

void CurlTransport::cancel() { cancelled_ = true; }

HttpTransferResult CurlTransport::perform(const HttpTransferRequest& request) {
    HttpTransferResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not create a transfer";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    CurlOptionSetter set(curl, observer_);
    set.text(CURLOPT_URL, request.url);
    // Keeps libcurl from using signals for timeouts, which matters off the main thread.
    set.number(CURLOPT_NOSIGNAL, 1L);
    set.number(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connectTimeout));
    set.number(CURLOPT_TIMEOUT_MS, milliseconds(request.readTimeout));
    // A redirect is returned to the caller with its 3xx status.
    set.number(CURLOPT_FOLLOWLOCATION, 0L);
    set.number(CURLOPT_SSL_VERIFYPEER, 1L);
    set.number(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) set.text(CURLOPT_CAINFO, caFile_);
    curl_slist* headers = nullptr;
    if (request.method == HttpMethod::Post) {
        // No "Expect: 100-continue" wait before large bodies.
        headers = curl_slist_append(headers, "Expect:");
        set.pointer(CURLOPT_HTTPHEADER, headers);
        set.number(CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. libcurl does not copy POSTFIELDS, so
        // request.body must stay unchanged until the transfer ends.
        set.number(CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        set.pointer(CURLOPT_POSTFIELDS, request.body.data());
    } else {
        set.number(CURLOPT_HTTPGET, 1L);
    }
    set.pointer(CURLOPT_ERRORBUFFER, errorText);
    set.pointer(CURLOPT_WRITEFUNCTION, &appendBody);
    set.pointer(CURLOPT_WRITEDATA, &result.body);
    set.number(CURLOPT_NOPROGRESS, 0L);
    set.pointer(CURLOPT_XFERINFOFUNCTION, &checkCancelled);
    set.pointer(CURLOPT_XFERINFODATA, &cancelled_);

    CURLcode code = set.status();
    // An option that could not be set skips the transfer and is reported like a failed one.
    if (code == CURLE_OK) code = curl_easy_perform(curl);
    result.finished = code == CURLE_OK;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (!result.finished) result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    curl_easy_cleanup(curl);
    // The header list must outlive the transfer that uses it.
    curl_slist_free_all(headers);
    // Cleared at the end and not at the start, so a cancel that arrives just before perform()
    // still takes effect.
    cancelled_ = false;
    return result;
}

}  // namespace engine
