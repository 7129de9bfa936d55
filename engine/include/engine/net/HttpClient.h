#pragma once

#include <cstddef>
#include <memory>

#include "engine/net/HttpTransport.h"

namespace engine {

class HttpRequest;

// Sends requests one at a time, in order, on one worker thread started with the first
// send, and hands each response to its request's callback through the main-thread queue.
class HttpClient {
public:
    using TransportFactory = std::shared_ptr<HttpTransport> (*)();

    // The text every request fails with while no default transport is installed.
    static constexpr const char* kNoTransportError = "no network transport in this program";

    static HttpClient& shared();

    double timeoutForConnect() const;
    double timeoutForRead() const;
    // Requests queued but not yet delivered.
    size_t pendingCount() const;
    std::shared_ptr<HttpTransport> transport() const;

    // Seconds; applied to requests sent afterwards.
    void setTimeoutForConnect(double seconds);
    // Bounds the whole transfer, not only the gaps between bytes.
    void setTimeoutForRead(double seconds);
    // Transfers already handed to the old transport finish there; null restores the default.
    void setTransport(std::shared_ptr<HttpTransport> transport);
    // What the client uses unless told otherwise, from now on (also after setTransport(null)
    // and resetForTests): a program that makes real requests installs its network transport
    // at start. Without one (null) every request fails with kNoTransportError, so a
    // program that never goes on the network loads no network library.
    void setDefaultTransport(TransportFactory factory);

    // Retains the request and its callback target until the response has been delivered.
    void send(HttpRequest* request);

    // Blocks until every sent request has been performed and its delivery posted (or its
    // transport holds it on purpose), so the next drain of the main-thread queue delivers.
    void waitIdle();

    // Stops the worker, drops undelivered requests (no callback) and restores the defaults.
    void resetForTests();

private:
    HttpClient();
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
