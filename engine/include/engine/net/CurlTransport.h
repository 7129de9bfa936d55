#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

// One option as the transport set it, for checking the security settings.
struct CurlOptionSetting {
    int option;         // the CURLOPT_ value
    long number;        // for numeric options
    std::string text;   // for text options
};

// The network transport of the device and of the desktop host: libcurl with peer and
// host verification on, no redirects and no signals. It lives in its own library
// (engine_curl): a program that makes real requests links it and makes it the client's
// default (HttpClient::setDefaultTransport).
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    std::string caFile() const override { return caFile_; }
    // A CA bundle to verify peers against; empty uses the system's.
    void setCaFile(const std::string& path) override { caFile_ = path; }
    // Called for every option set on a transfer (tests).
    void setOptionObserver(std::function<void(const CurlOptionSetting&)> observer) { observer_ = std::move(observer); }

    HttpTransferResult perform(const HttpTransferRequest& request) override;
    void cancel() override;

private:
    std::string caFile_;
    std::function<void(const CurlOptionSetting&)> observer_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
