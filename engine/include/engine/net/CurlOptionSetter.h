#pragma once

#include <curl/curl.h>

#include <functional>
#include <string>

#include "engine/net/CurlTransport.h"

namespace engine {

// Sets options on one libcurl transfer and tells an observer about each numeric and text
// option (pointers are not reported); the first failure is kept.
class CurlOptionSetter {
public:
    using Observer = std::function<void(const CurlOptionSetting&)>;

    CurlOptionSetter(CURL* curl, const Observer& observer) : curl_(curl), observer_(observer) {}

    void number(CURLoption option, long value) {
        keep(curl_easy_setopt(curl_, option, value));
        if (observer_) observer_(CurlOptionSetting{static_cast<int>(option), value, {}});
    }
    void text(CURLoption option, const std::string& value) {
        keep(curl_easy_setopt(curl_, option, value.c_str()));
        if (observer_) observer_(CurlOptionSetting{static_cast<int>(option), 0, value});
    }
    template <class T>
    void pointer(CURLoption option, T value) {
        keep(curl_easy_setopt(curl_, option, value));
    }
    CURLcode status() const { return status_; }

private:
    void keep(CURLcode code) {
        if (status_ == CURLE_OK) status_ = code;
    }
    CURL* curl_;
    const Observer& observer_;
    CURLcode status_ = CURLE_OK;
};

}  // namespace engine
