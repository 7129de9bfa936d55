#pragma once

#include "FormBody.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// What the server received and what it answered, secrets masked.
struct LoggedRequest {
    long seq = 0;  // set by the log, from 1
    std::string method;
    std::string path;  // with the query, its values masked as the body's
    std::string kind;     // "api", "page", "unknown" or "control"
    std::string account;  // the world's alias of the token's account, "unknown" or "none"
    std::vector<FormBody::Pair> pairs;
    std::string answer;  // "error_cd=0", "page mypage/index", "scripted close" ...
    std::optional<int> errorCd;
    int httpStatus = 200;
};

// One line per request to stdout or a log file, and the same records kept in memory for
// the control endpoint. Safe to use from any thread.
class RequestLog {
public:
    RequestLog() = default;
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;
    ~RequestLog();

    // An empty path logs to stdout.
    bool open(const std::string& path, std::string& error);

    void record(LoggedRequest entry);

    std::vector<LoggedRequest> records() const;
    // [{"seq":1,"method":"POST","path":"ver/cf","kind":"api","account":"road",
    //   "pairs":[["ldata","<masked>"],...],"answer":"error_cd=0","error_cd":0,"http_status":200}]
    std::string recordsJson() const;

    // Account tokens, keys, ids and mail addresses never reach the log; an empty value
    // or "null" is shown as it is, since the game sends those on purpose.
    static std::string maskedValue(const std::string& key, const std::string& value);
    static std::vector<FormBody::Pair> maskedPairs(const FormBody& body);

    static std::string formatLine(const LoggedRequest& entry);

private:
    mutable std::mutex mutex_;
    FILE* out_ = stdout;
    bool ownsFile_ = false;
    long nextSeq_ = 1;
    std::vector<LoggedRequest> records_;
};

}  // namespace devserver
