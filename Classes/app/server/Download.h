#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {
class StringValue;
struct CurlOptionSetting;
}  // namespace engine

// Fetches a list of asset archives one at a time and unpacks each into the writable data
// directory ("AppData/"). A download worker writes the current archive to "tmp.zip" there;
// once it has closed the file an unzip worker unpacks it (ZipUnpacker) and deletes it; the
// main thread polls both every frame, counts finished files and calls its owner back after
// each file and once at the end. The finished count is the resume point of an interrupted
// run (the download screen stores it).
//
// Transfers are GETs without token or cookies, verified TLS (the launch step's CA file),
// redirects only to https, a final 200 of the full announced length; a failed try deletes
// "tmp.zip" and is tried again after 1, 2, 4 and 8 s, five tries per file. An archive that
// does not unpack is fetched again at most twice. Then the run stops and the failure
// callback runs on the main thread; retry() takes up the same file with a fresh budget. No
// file is ever skipped.
//
// Workers share one state object with this download (progress, result, cancel flag), never
// the download itself; the destructor cancels the worker and unschedules the poll, so a
// released download calls nobody back. One worker runs at a time in the process.
class Download : public engine::RefObject {
public:
    // Waits and time-outs, in seconds (tests use fractions).
    struct Timing {
        std::vector<double> retryWaits{1, 2, 4, 8};  // between the tries of one file
        double connectTimeout = 15;
        long lowSpeedSeconds = 30;  // a transfer slower than 1 byte/s for this long fails
        int unpackRefetches = 2;    // fetches of an archive again after it failed to unpack
    };

    using FinishFn = std::function<void()>;
    using FileFn = std::function<void(engine::StringValue* url)>;
    using CurlObserver = std::function<void(const engine::CurlOptionSetting&)>;

    static constexpr const char* kArchiveName = "tmp.zip";

    // One try at one archive, as a worker hands it to the network side.
    struct ArchiveRequest {
        std::string url;
        std::string archive;  // the file the body goes to
        std::string caFile;   // the HTTP client's transport's; empty for the system's
        Timing timing;
        CurlObserver observer;
    };
    // Runs on the worker: true when the whole archive is in the file and the file is closed;
    // else false with the reason. Sets progress (percent) as bytes come and stops when
    // cancel is set.
    using ArchiveFetch = bool (*)(const ArchiveRequest& request, std::atomic<unsigned>& progress,
                                  const std::atomic<bool>& cancel, std::string& why);
    // The text a try fails with while no fetch is installed.
    static constexpr const char* kNoFetchError = "no archive transport in this program";

    static Download* create();
    virtual bool init();
    ~Download() override;

    // --- Queries
    std::vector<std::string> getDownloadFiles() const { return files_; }
    unsigned getNumFinishDownloadFiles() const { return finished_; }
    // Percent of the current archive, 0-100.
    float getProgressForDataPer() const;
    // finished / files in whole numbers, times 100: 0 or 100; -100 for an empty list.
    int getProgressForFilesPer() const;
    // Why the run stopped, once the failure callback has run.
    const std::string& failureText() const { return failure_; }
    bool isRunning() const { return scheduled_; }

    // --- Commands
    void addDownloadFile(const std::string& url);
    void setDownloadFiles(const std::vector<std::string>& urls);
    void setFinishDownloadCount(unsigned count);
    template <class T>
    void setFinishCallBack(T* target, void (T::*fn)()) {
        onFinish_ = [target, fn] { (target->*fn)(); };
    }
    template <class T>
    void setCompleteFileDownloadCallBack(T* target, void (T::*fn)(engine::StringValue*)) {
        onFile_ = [target, fn](engine::StringValue* url) { (target->*fn)(url); };
    }
    template <class T>
    void setFailureCallBack(T* target, void (T::*fn)()) {
        onFailure_ = [target, fn] { (target->*fn)(); };
    }
    void setFinishCallBack(FinishFn fn) { onFinish_ = std::move(fn); }
    void setCompleteFileDownloadCallBack(FileFn fn) { onFile_ = std::move(fn); }
    void setFailureCallBack(FinishFn fn) { onFailure_ = std::move(fn); }

    // Starts the run: 0 for an empty list (nothing happens), else 1. A finished count at or
    // beyond the list's length completes the last file once more, then finishes.
    int execDownload();
    // The download worker for the file at the finished count.
    void startDownloadThread();
    // Starts the next file; false when every file is done.
    bool nextDownloadFile();
    // The unzip worker for the archive just fetched.
    void startUnzipThread();
    // The main-thread poll, every frame while the run goes.
    void updateDownload(float dt);
    // After a failure: the same file again with a fresh budget of tries.
    void retry();

    // --- Helpers
    static bool deleteFile(const std::string& path);
    // The pieces between separators, empty pieces and the last piece included.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // The first path piece that splits at "." into three numbers ("01.20.03"), else "".
    static std::string getVersionFromUrl(const std::string& url);
    // Every part's leading digits read as a non-zero number, or the part is "0" or "00".
    static bool isDigitByVectorString(const std::vector<std::string>& parts);

    // --- Settings of every download started afterwards (tests)
    static void setTiming(const Timing& timing);
    static Timing timing();
    // Called on the worker for every libcurl option set.
    static void setCurlOptionObserver(CurlObserver observer);
    // The network side of every try, installed at start by a program that downloads
    // (CurlNetwork::install); null: every try fails with kNoFetchError.
    static void setArchiveFetch(ArchiveFetch fetch);

    struct Shared;  // the state the workers hold

private:
    void schedulePoll();
    void unschedulePoll();
    void fail(const std::string& why);

    std::vector<std::string> files_;
    unsigned finished_ = 0;
    int unpackFailures_ = 0;
    bool scheduled_ = false;
    std::string failure_;
    std::shared_ptr<Shared> shared_;
    engine::RefObject* poller_ = nullptr;  // retained; scheduled in place of this object
    FinishFn onFinish_;
    FileFn onFile_;
    FinishFn onFailure_;
};
