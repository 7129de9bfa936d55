/*
 * Sends HTTP requests one at a time on a worker thread and hands the responses back on the main
 * thread. send() copies the request data into a Transfer and queues it; the worker takes it,
 * performs it through the current transport and posts deliver(), which builds the response and
 * notifies the request. A mutex guards the queue, the settings and the transport, and it is not
 * held during a transfer or a callback. A transfer counts as pending from send() until deliver()
 * takes it up.
 */
#include "engine/net/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
const double kDefaultConnectTimeout = 30;
const double kDefaultReadTimeout = 60;

// One sent request. The references are taken and dropped on the main thread.
struct Transfer {
    HttpRequest* request = nullptr;
    RefObject* target = nullptr;
    HttpTransferRequest data;
    // Set by a reset, so that a delivery already posted to the main thread does nothing when it
    // runs.
    bool cancelled = false;
};

// The default of a program without a network transport.
class NoTransport : public HttpTransport {
public:
    HttpTransferResult perform(const HttpTransferRequest&) override {
        HttpTransferResult result;
        result.error = HttpClient::kNoTransportError;
        return result;
    }
};
}  // namespace

struct HttpClient::State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<Transfer>> queue;
    // Holds queued, running and finished transfers until their delivery starts, so it is a
    // superset of queue.
    std::vector<std::shared_ptr<Transfer>> undelivered;
    std::shared_ptr<HttpTransport> transport;
    std::shared_ptr<HttpTransport> performing;  // set while the worker is inside perform()
    std::thread worker;
    HttpClient::TransportFactory factory = nullptr;
    bool stopping = false;
    double connectTimeout = kDefaultConnectTimeout;
    double readTimeout = kDefaultReadTimeout;

    // Without a factory, each request completes with an error instead of a null transport reaching
    // the worker.
    std::shared_ptr<HttpTransport> makeDefault() const {
        return factory ? factory() : std::make_shared<NoTransport>();
    }
    void run();
    void deliver(const std::shared_ptr<Transfer>& transfer, const HttpTransferResult& result);
    void releaseReferences(Transfer& transfer);
};

HttpClient& HttpClient::shared() {
    // Never destroyed: the worker may still be parked on its condition at exit.
    static HttpClient* client = [] {
        auto* c = new HttpClient();
        registerTestReset("HttpClient", [] { HttpClient::shared().resetForTests(); });
        return c;
    }();
    return *client;
}

HttpClient::HttpClient() : state_(std::make_shared<State>()) { state_->transport = state_->makeDefault(); }

double HttpClient::timeoutForConnect() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->connectTimeout;
}

double HttpClient::timeoutForRead() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->readTimeout;
}

size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->undelivered.size();
}

std::shared_ptr<HttpTransport> HttpClient::transport() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->transport;
}

void HttpClient::setTimeoutForConnect(double seconds) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->connectTimeout = seconds;
}

void HttpClient::setTimeoutForRead(double seconds) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->readTimeout = seconds;
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Null restores the default. A transfer in progress keeps the transport it started with,
    // because the worker holds its own pointer.
    state_->transport = transport ? std::move(transport) : state_->makeDefault();
}

void HttpClient::setDefaultTransport(TransportFactory factory) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->factory = factory;
    // Takes effect at once and also replaces a transport given to setTransport.
    state_->transport = state_->makeDefault();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto transfer = std::make_shared<Transfer>();
    assignRetained(transfer->request, request);
    assignRetained(transfer->target, request->target());
    // The worker reads only these copies, so changing the request after send() does not affect the
    // transfer.
    transfer->data.method = request->method();
    transfer->data.url = request->url();
    transfer->data.body = request->body();
    transfer->data.tag = request->tag();
    Journal::shared().record("http", "send",
                             {{"method", httpMethodName(request->method())},
                              {"url", request->url()},
                              {"tag", request->tag()},
                              {"bytes", std::to_string(request->body().size())}});
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Timeouts are fixed at send time; later changes apply to later requests.
    transfer->data.connectTimeout = state_->connectTimeout;
    transfer->data.readTimeout = state_->readTimeout;
    state_->undelivered.push_back(transfer);
    state_->queue.push_back(transfer);
    // The thread starts with the first request, and again with the first one after a reset has
    // joined it.
    if (!state_->worker.joinable()) {
        State* s = state_.get();
        state_->worker = std::thread([s] { s->run(); });
    }
    state_->wake.notify_one();
}

void HttpClient::State::run() {
    for (;;) {
        std::shared_ptr<Transfer> transfer;
        std::shared_ptr<HttpTransport> via;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            transfer = queue.front();
            queue.pop_front();
            via = transport;
            // Set under the same lock as the pop, so waitIdle() cannot see an empty queue and no
            // transport while a request is in hand.
            performing = via;
        }
        // Runs unlocked, so other threads can send requests or cancel this transfer meanwhile.
        HttpTransferResult result = via->perform(transfer->data);
        std::lock_guard<std::mutex> lock(mutex);
        if (!stopping) {
            // Posted before the worker reports idle, so waitIdle() guarantees the next drain delivers.
            postToMainThread([this, transfer, result] { deliver(transfer, result); });
        }
        performing.reset();
        idle.notify_all();
    }
}

void HttpClient::State::deliver(const std::shared_ptr<Transfer>& transfer, const HttpTransferResult& result) {
    // The references were already dropped by the reset, so nothing in the transfer may be used.
    if (transfer->cancelled) return;
    {
        // Removed before the callback, so pendingCount() no longer counts this transfer there. The
        // lock ends with this block because the callback may call send(), and the mutex is not
        // recursive.
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = undelivered.begin(); it != undelivered.end(); ++it) {
            if (*it == transfer) {
                undelivered.erase(it);
                break;
            }
        }
    }
    auto* response = new HttpResponse();
    response->init(transfer->request, result);
    Journal::shared().record("http", "deliver",
                             {{"url", transfer->data.url},
                              {"tag", transfer->data.tag},
                              {"status", std::to_string(result.status)},
                              {"succeeded", response->succeeded() ? "true" : "false"},
                              {"error", result.error}});
    transfer->request->notify(&HttpClient::shared(), response);
    response->release();
    // Comes after notify(), which needs the request and its target alive.
    releaseReferences(*transfer);
}

void HttpClient::State::releaseReferences(Transfer& transfer) {
    safeRelease(transfer.target);
    safeRelease(transfer.request);
}

// Returning means that results are posted, not that callbacks have run. It also returns while a
// transport is holding a request, even if more are queued behind it.
void HttpClient::waitIdle() {
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        if (s.queue.empty() && !s.performing) return;
        if (s.performing && s.performing->isHolding()) return;
        // A transport that starts holding does not signal us; look again shortly.
        s.idle.wait_for(lock, std::chrono::milliseconds(2));
    }
}

void HttpClient::resetForTests() {
    State& s = *state_;
    std::shared_ptr<HttpTransport> inProgress;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Makes the worker leave its loop and keeps a transfer that is just finishing from posting
        // its result.
        s.stopping = true;
        s.queue.clear();
        inProgress = s.performing;
    }
    s.wake.notify_all();
    // Called on a copied pointer, which keeps the transport alive. It comes before the join, which
    // would otherwise wait for the transfer to finish by itself.
    if (inProgress) inProgress->cancel();
    // The mutex must be free here, because the worker needs it to finish.
    if (s.worker.joinable()) s.worker.join();
    std::vector<std::shared_ptr<Transfer>> dropped;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        dropped.swap(s.undelivered);
        s.stopping = false;
        s.performing.reset();
        s.transport = s.makeDefault();
        s.connectTimeout = kDefaultConnectTimeout;
        s.readTimeout = kDefaultReadTimeout;
    }
    // Released without the lock, since dropping the last reference can run destructors that call
    // the client.
    for (auto& t : dropped) {
        t->cancelled = true;
        s.releaseReferences(*t);
    }
}

}  // namespace engine
