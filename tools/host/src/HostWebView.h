#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "PageFetcher.h"
#include "PageLinks.h"
#include "engine/bridge/WebViewBackend.h"
#include "engine/core/Guard.h"

namespace engine {
class WebView;
}

namespace host {

// The host's web view: every load the game asks for is really fetched (with its POST body)
// and answered through the kit's delegate as a device's web view would: load start when the
// load begins, then page finished or page error. A tap on a link goes through URL access
// and, when the delegate lets it through, load start and the fetch.
//
// Plain http is fetched only from a loopback host (the rule of the game's own requests);
// an HTTP status of 400 or more counts as a page error. One fetch runs at a time on a
// worker thread; pump() on the main thread starts and delivers them, so every delegate
// callback arrives on the main thread, never inside a load call.
class HostWebView : public engine::WebViewBackend {
public:
    // A page that finished loading in a live view.
    struct Page {
        engine::WebView* view = nullptr;  // not retained; cleared when the view goes
        std::string url;
        long status = 0;
        PageLinks links;
        unsigned long long serial = 0;  // counts finished pages from 1
    };
    using Notice = std::function<void(const std::string& line)>;

    HostWebView();
    ~HostWebView() override;

    // --- Queries
    // A load waiting or being fetched.
    bool isBusy() const { return !queue_.empty() || inFlight_.has_value(); }
    // The last finished page while its view lives and loads nothing newer; null otherwise.
    const Page* currentPage() const { return page_ ? &*page_ : nullptr; }
    unsigned long long loadsStarted() const { return loadsStarted_; }
    // A server URL without the server base ("mypage/index?x=1"); any other URL as it is.
    std::string shortUrl(const std::string& url) const;
    // The path of a short URL without its query, fragment or leading "/".
    static std::string pagePath(std::string path);

    // --- Commands
    // Becomes the kit's backend; the destructor leaves it again.
    void install();
    // Every notice is masked (SecretMask) before it is handed on.
    void setNotice(Notice notice) { notice_ = std::move(notice); }
    void setCaFile(const std::string& path) { fetcher_->setCaFile(path); }
    // Shortens server URLs in the notices ("mypage/index" instead of the whole URL).
    void setServerBase(const std::string& base) { serverBase_ = base; }
    // One notice per link of every page that finishes.
    void setListsLinks(bool on) { listsLinks_ = on; }
    // Taps a link of the current page. Answers true when the view went on to load it as a
    // page; false when the delegate kept it (a command) or refused it.
    bool follow(const std::string& url);
    // Main thread, once a frame: delivers a finished fetch, then starts the next one.
    void pump();
    // Blocks until the fetch in flight is done, then delivers it (as fast as possible mode).
    void settle();

    // --- WebViewBackend
    void loadRequested(engine::WebView* view, const std::string& url, const std::string& method,
                       const std::string& body) override;
    void viewDestroyed(engine::WebView* view) override;

private:
    struct Load {
        engine::RefPtr<engine::WebView> view;
        std::string url;
        std::string method;
        std::string body;
        bool startReported = false;  // a tap has told the delegate already
        bool dropped = false;        // superseded or its view went: the answer is ignored
    };

    void startNext();
    void deliver(Load load, PageResponse response);
    void cancelLoadsOf(engine::WebView* view);
    void notice(const std::string& line) const;

    std::unique_ptr<PageFetcher> fetcher_;
    std::deque<Load> queue_;
    std::optional<Load> inFlight_;
    std::future<PageResponse> result_;
    std::optional<Page> page_;
    unsigned long long pages_ = 0;
    unsigned long long loadsStarted_ = 0;
    size_t cookieDeletionsSeen_ = 0;
    bool installed_ = false;
    bool listsLinks_ = false;
    std::string serverBase_;
    Notice notice_;
};

}  // namespace host
