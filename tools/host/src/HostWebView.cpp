/*
 * Queues the page loads a game's views ask for, runs them one at a time through the fetcher and
 * turns each outcome into delegate calls. A load moves from queue_ to inFlight_ in startNext() and
 * from there to deliver(), which keeps a successful page in page_ for follow() to tap links on.
 * Delegate calls can re-enter loadRequested() or viewDestroyed(), so the members are brought up to
 * date before such a call and the view is held by a RefPtr across it. queue_, inFlight_ and page_
 * are touched without a lock, so they belong to the thread that calls pump().
 */
#include "HostWebView.h"

#include <chrono>

#include "SecretMask.h"
#include "app/server/ServerBaseUrl.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewKit.h"

namespace host {

namespace {

std::string lowerScheme(const std::string& url) {
    size_t sep = url.find("://");
    std::string scheme = sep == std::string::npos ? std::string() : url.substr(0, sep);
    for (char& c : scheme)
        if ('A' <= c && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme;
}

}  // namespace

HostWebView::HostWebView() : fetcher_(std::make_unique<PageFetcher>()) {}

HostWebView::~HostWebView() {
    // The worker holds a raw pointer to the fetcher, so a running fetch must end before the
    // members go.
    if (result_.valid()) result_.wait();
    // A backend installed after this one stays in place.
    if (installed_ && engine::WebViewKit::shared().backend() == this) engine::WebViewKit::shared().setBackend(nullptr);
}

void HostWebView::install() {
    engine::WebViewKit::shared().setBackend(this);
    // The counter's present value is the baseline: deletions made before the install do not clear
    // the fetcher's cookies.
    cookieDeletionsSeen_ = engine::WebViewKit::shared().cookieDeletions();
    installed_ = true;
}

void HostWebView::loadRequested(engine::WebView* view, const std::string& url, const std::string& method,
                                const std::string& body) {
    // A new load ends whatever the view was doing.
    cancelLoadsOf(view);
    Load load;
    load.view = view;
    load.url = url;
    load.method = method;
    load.body = body;
    queue_.push_back(std::move(load));
}

void HostWebView::viewDestroyed(engine::WebView* view) { cancelLoadsOf(view); }

void HostWebView::cancelLoadsOf(engine::WebView* view) {
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->view.get() == view)
            it = queue_.erase(it);
        else
            ++it;
    }
    // A running transfer is not aborted. It keeps its slot until it ends, and deliver() then
    // throws the answer away.
    if (inFlight_ && inFlight_->view.get() == view) inFlight_->dropped = true;
    if (page_ && page_->view == view) page_.reset();
}

bool HostWebView::follow(const std::string& url) {
    if (!page_ || !page_->view) return false;
    // Page::view is not retained, and the delegate may let go of the view during the navigation
    // call.
    engine::RefPtr<engine::WebView> view(page_->view);
    if (!view->simulateNavigation(url, "GET", "")) return false;
    // The delegate let it through and has heard the load start: fetch it as that load.
    const std::string scheme = lowerScheme(url);
    if (scheme != "http" && scheme != "https") return false;
    cancelLoadsOf(view.get());
    Load load;
    load.view = view;
    load.url = url;
    load.method = "GET";
    // Keeps startNext() from reporting the load start a second time.
    load.startReported = true;
    queue_.push_back(std::move(load));
    return true;
}

void HostWebView::pump() {
    if (inFlight_ && result_.valid() &&
        result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // The slot is emptied before the delivery, so a load requested from a delegate callback
        // does not find the finished one still in flight.
        Load load = std::move(*inFlight_);
        inFlight_.reset();
        PageResponse response = result_.get();
        deliver(std::move(load), std::move(response));
    }
    // Also picks up a load that the delivery above has just queued.
    if (!inFlight_) startNext();
}

void HostWebView::settle() {
    // Goes on until nothing is queued or in flight, so loads that the callbacks add are fetched
    // and delivered too.
    while (inFlight_ || !queue_.empty()) {
        if (inFlight_ && result_.valid()) result_.wait();
        pump();
    }
}

void HostWebView::startNext() {
    while (!inFlight_ && !queue_.empty()) {
        Load load = std::move(queue_.front());
        queue_.pop_front();
        if (load.view->isDestroyed()) continue;
        const std::string scheme = lowerScheme(load.url);
        const bool web = scheme == "http" || scheme == "https";
        engine::RefPtr<engine::WebView> view = load.view;
        ++loadsStarted_;
        if (page_ && page_->view == view.get()) page_.reset();
        if (!load.startReported) {
            load.startReported = true;
            view->simulateLoadStart(load.url, load.method, load.body);
            // The delegate may have loaded something else, or ended the view, meanwhile.
            bool superseded = view->isDestroyed();
            // The load is in neither queue_ nor inFlight_ during the callback, so cancelLoadsOf()
            // could not mark it. A newer entry for the same view is the sign that it was replaced.
            for (const Load& waiting : queue_) superseded = superseded || waiting.view.get() == view.get();
            if (superseded) continue;
        }
        // Checks the first URL; the fetcher applies its own rule to redirects.
        if (!web || !ServerBaseUrl::isAllowedTransportUrl(load.url)) {
            notice("page " + load.method + " " + shortUrl(load.url) + " refused: " +
                   (web ? "plain http only to a loopback host" : "not a web page"));
            view->simulatePageError(load.url);
            continue;
        }
        const size_t deletions = engine::WebViewKit::shared().cookieDeletions();
        // Any change of the counter means one clearing, however many deletions happened since the
        // last fetch. It runs on the worker just ahead of the fetch, in the same task, so the
        // transfer handle is not used by two threads at once.
        const bool clearCookies = deletions != cookieDeletionsSeen_;
        cookieDeletionsSeen_ = deletions;
        PageRequest request{load.url, load.method, load.body};
        PageFetcher* fetcher = fetcher_.get();
        result_ = std::async(std::launch::async, [fetcher, request, clearCookies] {
            if (clearCookies) fetcher->clearCookies();
            return fetcher->fetch(request);
        });
        inFlight_ = std::move(load);
    }
}

void HostWebView::deliver(Load load, PageResponse response) {
    if (load.dropped || load.view->isDestroyed()) return;
    engine::RefPtr<engine::WebView> view = load.view;
    const std::string what = "page " + load.method + " " + shortUrl(load.url);
    if (!response.finished) {
        notice(what + " failed: " + response.error);
        // A failed response carries no URL, so the requested one is reported.
        view->simulatePageError(load.url);
        return;
    }
    if (response.status >= 400) {
        notice(what + " -> http " + std::to_string(response.status));
        view->simulatePageError(response.url);
        return;
    }
    Page page;
    page.view = view.get();
    page.url = response.url;
    page.status = response.status;
    page.links = PageLinks::parse(response.html, response.url);
    page.serial = ++pages_;
    std::string line = what + " -> http " + std::to_string(response.status);
    if (!page.links.title().empty()) line += " \"" + page.links.title() + "\"";
    line += ", " + std::to_string(page.links.nativeLinkCount()) + " native links";
    if (const PageLink* autoplay = page.links.autoplayLink()) line += ", autoplay " + shortUrl(autoplay->href);
    notice(line);
    if (listsLinks_)
        for (const PageLink& link : page.links.links())
            notice("  link " + shortUrl(link.href) + (link.autoplay ? " (autoplay)" : "") + " \"" + link.text + "\"");
    // Stored before the callback: a load started from inside it resets page_ through
    // cancelLoadsOf(), which a later assignment would undo.
    page_ = std::move(page);
    view->simulatePageFinished(response.url);
}

std::string HostWebView::shortUrl(const std::string& url) const {
    if (!serverBase_.empty() && url.compare(0, serverBase_.size(), serverBase_) == 0)
        return url.substr(serverBase_.size());
    return url;
}

std::string HostWebView::pagePath(std::string path) {
    // "/mypage/index?x=1#top" is cut at the "?" and then loses its leading slash, leaving
    // "mypage/index".
    size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.erase(cut);
    while (!path.empty() && path[0] == '/') path.erase(0, 1);
    return path;
}

void HostWebView::notice(const std::string& line) const {
    if (notice_) notice_(SecretMask::masked(line));
}

}  // namespace host
