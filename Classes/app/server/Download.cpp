/*
 * Works through a list of archives as a state machine shared by the main thread and detached
 * workers. execDownload starts a download worker and schedules the poll; updateDownload then leads
 * from a finished fetch to the unzip worker, and from there to the next file or the finish
 * callback. The result field passes the turn: the main thread sets it to RUNNING before starting a
 * worker, and the worker sets DONE or FAILED as its last step. Workers hold only the Shared block
 * and a copied Job, so they can outlive the Download.
 */
#include "app/server/Download.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/data/VQFileUtils.h"
#include "app/server/ServerBaseUrl.h"
#include "app/server/ZipUnpacker.h"
#include "engine/core/Guard.h"
#include "engine/core/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

constexpr const char* kTag = "Download";

// RUNNING means a worker has the turn and the poll must leave everything alone.
enum Result { RUNNING = 0, DONE = 1, FAILED = 2 };
// Tells the poll which stage a result belongs to: FAILED with DOWNLOADING is a failed fetch,
// FAILED with another state a failed unpacking.
enum State { DOWNLOADING = 0, UNPACK_REQUESTED = 1, UNPACKING = 2, UNPACKED = 3 };

// Both workers write "tmp.zip": one of them runs at a time in the process, whichever
// download started it.
std::mutex& workerMutex() {
    static std::mutex mutex;
    return mutex;
}

// timing and observer are plain values, copied into a Job on the main thread; fetch is atomic
// because the worker reads it itself.
struct Settings {
    Download::Timing timing;
    Download::CurlObserver observer;
    std::atomic<Download::ArchiveFetch> fetch{nullptr};
};

Settings& settings() {
    // Allocated once and never deleted, so a detached worker can still read it while the process
    // exits.
    static Settings* s = [] {
        auto* created = new Settings();
        engine::registerTestReset("Download", [] {
            Download::setTiming(Download::Timing());
            Download::setCurlOptionObserver(nullptr);
        });
        return created;
    }();
    return *s;
}

// What one worker needs, copied on the main thread when it starts.
struct Job : Download::ArchiveRequest {
    std::string target;
};

}  // namespace

// One block serves the whole run. The main thread resets progress, state and result for each file,
// while cancel is only ever set, so a cancelled block stays cancelled.
struct Download::Shared {
    std::atomic<unsigned> progress{0};
    std::atomic<int> state{DOWNLOADING};
    std::atomic<int> result{DONE};
    std::atomic<bool> cancel{false};
    std::mutex textMutex;
    std::string failure;  // under textMutex; set before the result says FAILED

    // The text is stored before the result, so a poll that sees FAILED reads the matching reason.
    void finish(int outcome, const std::string& why = std::string()) {
        {
            std::lock_guard<std::mutex> lock(textMutex);
            failure = why;
        }
        result = outcome;
    }
    std::string failureText() {
        std::lock_guard<std::mutex> lock(textMutex);
        return failure;
    }
};

namespace {

using Shared = Download::Shared;

// Has the signature of a real fetch, so a program without one still goes through the normal tries
// and waits before it fails.
bool noFetch(const Download::ArchiveRequest&, std::atomic<unsigned>&, const std::atomic<bool>&, std::string& why) {
    why = Download::kNoFetchError;
    return false;
}

// Sleeps in short steps; false when cancelled meanwhile.
bool waitUnlessCancelled(double seconds, const std::atomic<bool>& cancel) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The caller holds the worker mutex while waiting; short sleeps let a cancelled download free
    // it within a few milliseconds.
    while (std::chrono::steady_clock::now() < until) {
        if (cancel.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !cancel.load();
}

void runDownload(const std::shared_ptr<Shared>& shared, const Job& job) {
    // Held through every try and wait, so a second download's worker blocks here. If its owner
    // goes away meanwhile, the check at the top of the loop ends it.
    std::lock_guard<std::mutex> lock(workerMutex());
    // Fails at once without using up tries, since trying again cannot change the URL.
    if (!ServerBaseUrl::isAllowedTransportUrl(job.url)) {
        shared->finish(FAILED, "refused archive URL (https, or plain http to loopback only)");
        return;
    }
    const Download::ArchiveFetch fetch = settings().fetch.load();
    const Download::ArchiveFetch fetchOnce = fetch ? fetch : &noFetch;
    // Four waits give five tries; an empty list gives one.
    const size_t tries = job.timing.retryWaits.size() + 1;
    for (size_t attempt = 0;; ++attempt) {
        if (shared->cancel.load()) return shared->finish(FAILED, "cancelled");
        ::unlink(job.archive.c_str());
        shared->progress = 0;
        std::string why;
        if (fetchOnce(job, shared->progress, shared->cancel, why)) {
            // Needed when the server announced no length, as the percentage then never moved.
            shared->progress = 100;
            return shared->finish(DONE);
        }
        ::unlink(job.archive.c_str());
        // Checked before logging, so a cancelled transfer is not reported as a failed try.
        if (shared->cancel.load()) return shared->finish(FAILED, "cancelled");
        engine::Log::error(kTag, "try " + std::to_string(attempt + 1) + " of " + std::to_string(tries) + " for " +
                                     job.url + " failed: " + why);
        // Must come before the wait: with four waits, the fifth try would index past the end of
        // retryWaits.
        if (attempt + 1 >= tries) return shared->finish(FAILED, why);
        if (!waitUnlessCancelled(job.timing.retryWaits[attempt], shared->cancel))
            return shared->finish(FAILED, "cancelled");
    }
}

void runUnzip(const std::shared_ptr<Shared>& shared, const Job& job) {
    std::lock_guard<std::mutex> lock(workerMutex());
    shared->state = UNPACKING;
    // The archive is deleted afterwards whatever the outcome, so a failed unpacking can only be
    // repeated by fetching again.
    const ZipUnpacker::Result result = ZipUnpacker::unpack(job.archive, job.target, &shared->cancel);
    ::unlink(job.archive.c_str());
    if (!result.ok) {
        engine::Log::error(kTag, "unpacking " + job.url + " failed: " + result.error);
        return shared->finish(FAILED, result.error);
    }
    // The state goes first: the poll reads the result and then the state, so once it sees DONE it
    // also sees UNPACKED.
    shared->state = UNPACKED;
    shared->finish(DONE);
}

// Stands in for the download on the scheduler, which retains what it schedules, so the
// owner's release still ends the download.
class Poller : public engine::RefObject {
public:
    explicit Poller(Download* download) : download_(download) {}
    void update(float dt) override { download_->updateDownload(dt); }

private:
    // Not retained, which would be a cycle; ~Download unschedules the poller before it goes away.
    Download* download_;
};

}  // namespace

Download* Download::create() { return engine::createWith<Download>(); }

// Must run before the other methods, which use shared_ and poller_ without checking them.
bool Download::init() {
    shared_ = std::make_shared<Shared>();
    shared_->state = DOWNLOADING;
    poller_ = new Poller(this);
    return true;
}

Download::~Download() {
    // Does not wait for the worker, which keeps the block alive through its own shared_ptr and
    // stops when it next checks the flag.
    if (shared_) shared_->cancel = true;
    unschedulePoll();
    engine::safeRelease(poller_);
}

void Download::setTiming(const Timing& timing) { settings().timing = timing; }

Download::Timing Download::timing() { return settings().timing; }

void Download::setCurlOptionObserver(CurlObserver observer) { settings().observer = std::move(observer); }

void Download::setArchiveFetch(ArchiveFetch fetch) { settings().fetch = fetch; }

float Download::getProgressForDataPer() const { return static_cast<float>(shared_->progress.load()); }

int Download::getProgressForFilesPer() const {
    if (files_.empty()) return -100;
    return static_cast<int>(finished_ / files_.size()) * 100;
}

void Download::addDownloadFile(const std::string& url) { files_.push_back(url); }

void Download::setDownloadFiles(const std::vector<std::string>& urls) { files_ = urls; }

void Download::setFinishDownloadCount(unsigned count) { finished_ = count; }

int Download::execDownload() {
    if (files_.empty()) return 0;
    if (finished_ < files_.size()) {
        startDownloadThread();
    } else {
        // Everything is done already: the first poll completes the last file once more.
        shared_->progress = 100;
        // With three files and a count of 3, this steps back to 2; the poll raises it to 3 again,
        // reports the third file and finishes.
        finished_ = static_cast<unsigned>(files_.size() - 1);
        shared_->state = UNPACKED;
        shared_->result = DONE;
    }
    schedulePoll();
    return 1;
}

void Download::startDownloadThread() {
    if (finished_ >= files_.size()) return;
    // These are set before the thread starts; a later store could overwrite the worker's outcome
    // and leave the poll waiting for ever.
    shared_->progress = 0;
    shared_->state = DOWNLOADING;
    shared_->result = RUNNING;
    Job job;
    job.url = files_[finished_];
    job.archive = VQFileUtils::writablePathForApp() + kArchiveName;
    job.target = VQFileUtils::writablePathForApp();
    job.timing = settings().timing;
    job.observer = settings().observer;
    job.caFile = engine::HttpClient::shared().transport()->caFile();
    std::shared_ptr<Shared> shared = shared_;
    // Captures copies and not this, so the worker never touches the Download.
    engine::Threads::startDetached([shared, job] { runDownload(shared, job); });
}

bool Download::nextDownloadFile() {
    if (finished_ >= files_.size()) return false;
    startDownloadThread();
    return true;
}

void Download::startUnzipThread() {
    shared_->state = UNPACK_REQUESTED;
    shared_->result = RUNNING;
    Job job;
    // The URL is used only in the log message of a failed unpacking.
    job.url = finished_ < files_.size() ? files_[finished_] : std::string();
    job.archive = VQFileUtils::writablePathForApp() + kArchiveName;
    job.target = VQFileUtils::writablePathForApp();
    std::shared_ptr<Shared> shared = shared_;
    engine::Threads::startDetached([shared, job] { runUnzip(shared, job); });
}

void Download::updateDownload(float) {
    const int result = shared_->result.load();
    if (result == RUNNING) return;
    const int state = shared_->state.load();
    if (result == FAILED) {
        // With a limit of 2, an archive is unpacked at most three times. Each new fetch has its
        // full set of tries, and a failed fetch does not count here.
        if (state != DOWNLOADING && unpackFailures_ < settings().timing.unpackRefetches) {
            ++unpackFailures_;
            startDownloadThread();  // the archive did not unpack: fetch it again
            return;
        }
        fail(shared_->failureText());
        return;
    }
    // DONE while still DOWNLOADING means the archive is complete and closed, ready to unpack.
    if (state == DOWNLOADING) {
        startUnzipThread();
        return;
    }
    if (state != UNPACKED) return;
    // Raised before the file callback, so an owner that stores the count there includes this file.
    ++finished_;
    unpackFailures_ = 0;
    const std::string url = files_[finished_ - 1];
    engine::RetainGuard keep(this);  // a callback may release the download
    if (onFile_) onFile_(engine::StringValue::create(url));
    if (!scheduled_) return;
    if (!nextDownloadFile()) {
        // Unscheduled before the callback, so isRunning() is already false there and the callback
        // can start a new run.
        unschedulePoll();
        if (onFinish_) onFinish_();
    }
}

void Download::retry() {
    // Does nothing while a run is going, which would otherwise get a second worker for the same
    // file.
    if (scheduled_ || finished_ >= files_.size()) return;
    unpackFailures_ = 0;
    failure_.clear();
    startDownloadThread();
    schedulePoll();
}

void Download::fail(const std::string& why) {
    // Comes before the callback so that the callback may call retry(), which returns at once while
    // the poll is scheduled.
    unschedulePoll();
    failure_ = why;
    engine::Log::error(kTag, "download stopped at file " + std::to_string(finished_ + 1) + " of " +
                                 std::to_string(files_.size()) + ": " + why);
    engine::RetainGuard keep(this);
    if (onFailure_) onFailure_();
}

void Download::schedulePoll() {
    if (scheduled_) return;
    scheduled_ = true;
    engine::Scheduler::shared().scheduleUpdate(poller_, 0, false);
}

void Download::unschedulePoll() {
    if (!scheduled_) return;
    scheduled_ = false;
    engine::Scheduler::shared().unscheduleUpdate(poller_);
}

bool Download::deleteFile(const std::string& path) { return VQFileUtils::deleteFile(path); }

std::vector<std::string> Download::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at the same place for ever. Otherwise "a//b" split at "/"
    // gives "a", "" and "b".
    if (separator.empty()) return {text};
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// "assets/01.20.03/data.zip" gives "01.20.03": "assets" has one part and "data.zip" two, so
// neither can match.
std::string Download::getVersionFromUrl(const std::string& url) {
    for (const std::string& piece : split(url, "/")) {
        const std::vector<std::string> parts = split(piece, ".");
        if (parts.size() == 3 && isDigitByVectorString(parts)) return piece;
    }
    return "";
}

bool Download::isDigitByVectorString(const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (part == "0" || part == "00") continue;
        bool nonZero = false;
        for (char c : part) {
            // Only the leading digits count: "03" and "1x" pass, while "x1", "000" and an empty
            // part fail.
            if (c < '0' || c > '9') break;
            nonZero = nonZero || c != '0';
        }
        if (!nonZero) return false;
    }
    return true;
}
