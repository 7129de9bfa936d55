#pragma once

#include <string>

namespace engine {

enum class HttpMethod;

// One transfer as the client hands it to its transport, with the time-outs in force
// when the request was sent.
struct HttpTransferRequest {
    HttpMethod method{};
    std::string url;
    std::string body;
    std::string tag;
    double connectTimeout = 0;  // seconds to establish the connection
    double readTimeout = 0;     // seconds for the whole transfer
};

struct HttpTransferResult {
    bool finished = false;  // a complete response arrived, whatever its status
    long status = 0;
    std::string body;
    std::string error;  // why the transfer did not finish; empty when it did
};

// The seam between the client and the network. perform() runs on the client's worker
// thread, one transfer at a time.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    virtual HttpTransferResult perform(const HttpTransferRequest& request) = 0;
    // Ends the transfer in progress as soon as it can (shutdown); later ones run normally.
    virtual void cancel() {}
    // True while perform() is parked on purpose (a scripted late or missing answer),
    // so that waiting for the client to go idle does not wait for it.
    virtual bool isHolding() const { return false; }

    // The CA bundle a TLS transport verifies peers against; empty for the system's. A
    // transport without TLS ignores it.
    virtual void setCaFile(const std::string&) {}
    virtual std::string caFile() const { return std::string(); }
};

}  // namespace engine
