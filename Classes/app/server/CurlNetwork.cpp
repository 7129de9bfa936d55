/*
 * Fetches one archive into a local file through libcurl and hooks that fetch, with a factory for
 * curl transports, into the downloader and the HTTP client. fetchArchive blocks its calling
 * thread; inside curl_easy_perform, libcurl calls writeToFile and reportProgress back with the
 * Sink and Progress that live on fetchArchive's stack. The outcome is judged only after the
 * transfer is cleaned up and the file is closed.
 */
#include "app/server/CurlNetwork.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "app/server/Download.h"
#include "engine/net/CurlOptionSetter.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"

namespace {

// fetchArchive opens and closes the file; written counts the bytes fwrite accepted, for the check
// against the announced length.
struct Sink {
    FILE* file = nullptr;
    curl_off_t written = 0;
};

struct Progress {
    std::atomic<unsigned>& percent;
    const std::atomic<bool>& cancel;
};

size_t writeToFile(char* data, size_t size, size_t count, void* out) {
    auto* sink = static_cast<Sink*>(out);
    const size_t n = size * count;
    const size_t done = std::fwrite(data, 1, n, sink->file);
    sink->written += static_cast<curl_off_t>(done);
    return done;  // short: the transfer fails
}

int reportProgress(void* data, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* progress = static_cast<Progress*>(data);
    // A non-zero return makes libcurl abort the transfer, so cancelling takes effect at the next
    // progress call.
    if (progress->cancel.load()) return 1;
    // The total is 0 while the length is unknown; the percentage then stays where it was.
    if (total > 0 && now >= 0) {
        const auto t = static_cast<unsigned long long>(total);
        const auto n = static_cast<unsigned long long>(now);
        // 50 of 200 bytes gives 50 * 100 / 200 = 25. When n * 100 would overflow, t is divided
        // first; as that quotient is rounded down, the result can pass 100 and is clamped below.
        const unsigned long long percent = n >= t ? 100 : (n <= ~0ull / 100 ? n * 100 / t : n / (t / 100));
        progress->percent = static_cast<unsigned>(percent > 100 ? 100 : percent);
    }
    return 0;
}

// Rounds to the nearest millisecond: 0.25 s gives 250. Zero or less gives 0, which libcurl takes
// as its default connect time-out.
long milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0; }

bool fetchArchive(const Download::ArchiveRequest& job, std::atomic<unsigned>& percent,
                  const std::atomic<bool>& cancel, std::string& why) {
    // O_NOFOLLOW makes the open fail when the archive path itself is a symbolic link.
    const int fd = ::open(job.archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    Sink sink;
    sink.file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!sink.file) {
        // A failed fdopen leaves the descriptor open; after a successful one, fclose closes both.
        if (fd >= 0) ::close(fd);
        why = "cannot create " + job.archive;
        return false;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(sink.file);
        why = "could not create a transfer";
        return false;
    }
    Progress progress{percent, cancel};
    char errorText[CURL_ERROR_SIZE] = {0};
    engine::CurlOptionSetter set(curl, job.observer);
    set.text(CURLOPT_URL, job.url);
    set.number(CURLOPT_HTTPGET, 1L);
    // Transfers run on worker threads, where libcurl must not use signals for its time-outs.
    set.number(CURLOPT_NOSIGNAL, 1L);
    set.number(CURLOPT_SSL_VERIFYPEER, 1L);
    set.number(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caFile.empty()) set.text(CURLOPT_CAINFO, job.caFile);
    set.number(CURLOPT_FAILONERROR, 1L);
    set.text(CURLOPT_PROTOCOLS_STR, "http,https");
    set.number(CURLOPT_FOLLOWLOCATION, 1L);
    set.number(CURLOPT_MAXREDIRS, 5L);
    set.text(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set.number(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(job.timing.connectTimeout));
    set.number(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set.number(CURLOPT_LOW_SPEED_TIME, job.timing.lowSpeedSeconds);
    set.number(CURLOPT_TIMEOUT_MS, 0L);  // archives are large: only the low-speed limit ends a slow one
    set.pointer(CURLOPT_ERRORBUFFER, errorText);
    set.pointer(CURLOPT_WRITEFUNCTION, &writeToFile);
    set.pointer(CURLOPT_WRITEDATA, &sink);
    set.number(CURLOPT_NOPROGRESS, 0L);
    set.pointer(CURLOPT_XFERINFOFUNCTION, &reportProgress);
    set.pointer(CURLOPT_XFERINFODATA, &progress);

    // An option that could not be set skips the transfer, but the cleanup and close below still
    // run.
    CURLcode code = set.status();
    if (code == CURLE_OK) code = curl_easy_perform(curl);
    long status = 0;
    // Stays negative when the server announces no length, which turns the length check off.
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(curl);
    // fclose writes out the last buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(sink.file) == 0;

    if (code != CURLE_OK) {
        why = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (status != 200) {
        why = "HTTP status " + std::to_string(status);
    } else if (length >= 0 && sink.written != length) {
        why = "body of " + std::to_string(sink.written) + " bytes, announced " + std::to_string(length);
    } else if (!closed) {
        why = "cannot close " + job.archive;
    } else {
        return true;
    }
    return false;
}

}  // namespace

void CurlNetwork::install() {
    // Not safe beside other threads' transfers: done here, before any worker starts.
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    engine::HttpClient::shared().setDefaultTransport(
        []() -> std::shared_ptr<engine::HttpTransport> { return std::make_shared<engine::CurlTransport>(); });
    Download::setArchiveFetch(&fetchArchive);
}
