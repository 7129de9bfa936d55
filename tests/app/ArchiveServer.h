/*
 * Runs a real HTTP server on its own thread, so that a client under test meets genuine short
 * reads, stalls, redirects and error statuses. A test stores a Route for a path; serve() counts
 * the request, takes a copy of the route while spending its cut or stall budget, and then answers
 * from that copy. Routes and counts share one mutex, since the test thread and the server's
 * threads both touch them. The constructor returns once the server runs, and the destructor stops
 * it and joins the thread.
 */
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// An asset host on 127.0.0.1 for the length of a test. Each path serves its bytes with a
// Content-Length, and can be told to misbehave for its next requests.
class ArchiveServer {
public:
    struct Route {
        std::string body;
        int status = 200;
        int cuts = 0;          // next requests closed after cutAfter bytes; -1: every request
        size_t cutAfter = 0;
        int stalls = 0;        // next requests that go quiet after cutAfter bytes; -1: every request
        bool chunked = false;  // no Content-Length
        std::string redirectTo;  // answers 302 to this URL instead

        static Route of(std::string bytes) {
            Route r;
            r.body = std::move(bytes);
            return r;
        }
    };

    ArchiveServer() {
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
        // Binding happens before the thread starts, so port_ is already set when base() is first
        // called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ArchiveServer() {
        // Set before stop() so that a stalled answer leaves its waiting loop within about 10 ms
        // and does not hold up the join.
        released_ = true;
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string url(const std::string& path) const { return base() + path; }

    void put(const std::string& path, Route route) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces the whole route, including budgets left over from the old one, but keeps the
        // request count.
        routes_[path] = std::move(route);
    }
    void heal(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Body, cutAfter, chunked and redirectTo stay as they were. A path not yet known gets an
        // empty route with status 200.
        Route& r = routes_[path];
        r.cuts = r.stalls = 0;
        r.status = 200;
    }
    int requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[path];
    }
    int totalRequests() {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto& c : counts_) n += c.second;
        return n;
    }
    bool sawRangeHeader() const { return sawRange_; }

private:
    void serve(const httplib::Request& req, httplib::Response& res) {
        // Drops the leading slash, so the key is the same path that was given to put() and url().
        const std::string path = req.path.substr(1);
        if (req.has_header("Range")) sawRange_ = true;
        Route route;
        bool cut = false, stall = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++counts_[path];
            auto it = routes_.find(path);
            if (it == routes_.end()) {
                res.status = 404;
                res.set_content("no such archive", "text/plain");
                return;
            }
            Route& r = it->second;
            // Cuts are spent before stalls: with one of each, the first request is cut, the second
            // stalls and the third is served whole. A budget of -1 is not zero, so it applies, and
            // it is not counted down. Redirects and error statuses use up the budget as well.
            cut = r.cuts != 0;
            stall = !cut && r.stalls != 0;
            if (r.cuts > 0) --r.cuts;
            if (stall && r.stalls > 0) --r.stalls;
            route = r;
        }
        if (!route.redirectTo.empty()) {
            res.set_redirect(route.redirectTo);
            return;
        }
        res.status = route.status;
        if (route.status != 200) {
            res.set_content("error page", "text/html");
            return;
        }
        const std::string body = route.body;
        // With a body of 50000 bytes and cutAfter 20000, the client gets 16384 and then 3616 bytes
        // before the answer breaks off. A cutAfter at or past the end of the body leaves the
        // answer whole.
        const size_t limit = cut || stall ? std::min(route.cutAfter, body.size()) : body.size();
        // The server calls this after serve() has returned, so body and limits are captured by
        // value.
        auto provide = [this, body, limit, stall](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset < limit) {
                const size_t n = std::min<size_t>(limit - offset, 16384);
                sink.write(body.data() + offset, n);
                return true;
            }
            if (limit < body.size()) {
                if (stall) {
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
                    // The stall ends after four seconds, or sooner when the server shuts down or
                    // the client goes away.
                    while (!released_ && std::chrono::steady_clock::now() < until && sink.is_writable())
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return false;  // the connection is dropped short of the length
            }
            sink.done();
            return true;
        };
        if (route.chunked) {
            res.set_chunked_content_provider("application/zip", [provide](size_t offset, httplib::DataSink& sink) {
                return provide(offset, 0, sink);
            });
        } else {
            // Announces the full body size even for a cut answer, so the client can tell that
            // bytes are missing.
            res.set_content_provider(body.size(), "application/zip",
                                     [provide](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return provide(offset, length, sink);
                                     });
        }
    }

    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> released_{false};
    std::atomic<bool> sawRange_{false};
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
    int port_ = 0;
};
