/*
 * Numbers requests, prints one line for each and keeps them for the JSON listing. One mutex guards
 * the output file, the counter and the kept records, so lines appear in number order even with
 * several threads. record() writes an entry as it is given, so its values must go through
 * maskedValue or maskedPairs first.
 */
#include "RequestLog.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstring>

namespace devserver {

namespace {

constexpr size_t kMaxKeptRecords = 100000;

// Keys are compared whole and case-sensitively, so a new secret field has to be added here under
// its exact name.
const char* const kSecretKeys[] = {
    "ldata", "key", "email", "fb_id", "fb_email", "user_data", "num_key", "str_key", "member_id", "userId",
};

}  // namespace

RequestLog::~RequestLog() {
    // Closes just a file that open() made; stdout belongs to the process.
    if (ownsFile_) std::fclose(out_);
}

bool RequestLog::open(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path.empty()) return true;
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        error = "cannot open the log " + path + ": " + std::strerror(errno);
        return false;
    }
    // The old file is closed only once the new one is open, so a failed open() leaves logging
    // where it was.
    if (ownsFile_) std::fclose(out_);
    out_ = file;
    ownsFile_ = true;
    return true;
}

std::string RequestLog::maskedValue(const std::string& key, const std::string& value) {
    if (value.empty() || value == "null") return value;
    for (const char* secret : kSecretKeys)
        if (key == secret) return "<masked>";
    return value;
}

std::vector<FormBody::Pair> RequestLog::maskedPairs(const FormBody& body) {
    std::vector<FormBody::Pair> pairs;
    pairs.reserve(body.pairs().size());
    for (const auto& [key, value] : body.pairs()) pairs.emplace_back(key, maskedValue(key, value));
    return pairs;
}

// A typical line is "#7 POST ver/cf account=road {ldata=<masked> ver=3} -> error_cd=0". Control
// requests leave out the account, and an HTTP status is added only when it is not 200.
std::string RequestLog::formatLine(const LoggedRequest& entry) {
    std::string line = "#" + std::to_string(entry.seq) + " " + entry.method + " " + entry.path;
    if (entry.kind != "control") line += " account=" + entry.account;
    line += " {";
    for (size_t i = 0; i < entry.pairs.size(); ++i) {
        if (i) line += ' ';
        line += entry.pairs[i].first + "=" + entry.pairs[i].second;
    }
    line += "} -> " + entry.answer;
    if (entry.httpStatus != 200) line += " (HTTP " + std::to_string(entry.httpStatus) + ")";
    return line;
}

void RequestLog::record(LoggedRequest entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The number is set before formatLine runs, since the line starts with it; a seq set by the
    // caller is overwritten.
    entry.seq = nextSeq_++;
    std::string line = formatLine(entry);
    std::fprintf(out_, "%s\n", line.c_str());
    // Flushing after each line lets a reader follow the log while the server runs.
    std::fflush(out_);
    // Once the limit is reached the earliest records stay and later ones are only printed, which
    // bounds memory; numbering goes on.
    if (records_.size() < kMaxKeptRecords) records_.push_back(std::move(entry));
}

std::vector<LoggedRequest> RequestLog::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while other threads record.
    return records_;
}

std::string RequestLog::recordsJson() const {
    std::lock_guard<std::mutex> lock(mutex_);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const auto& r : records_) {
        writer.StartObject();
        writer.Key("seq");
        writer.Int64(r.seq);
        writer.Key("method");
        writer.String(r.method.c_str());
        writer.Key("path");
        writer.String(r.path.c_str());
        writer.Key("kind");
        writer.String(r.kind.c_str());
        writer.Key("account");
        writer.String(r.account.c_str());
        writer.Key("pairs");
        writer.StartArray();
        for (const auto& [key, value] : r.pairs) {
            writer.StartArray();
            // The explicit length keeps a key or value whole even if it contains a zero byte.
            writer.String(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
            writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
            writer.EndArray();
        }
        writer.EndArray();
        writer.Key("answer");
        writer.String(r.answer.c_str());
        writer.Key("error_cd");
        // null marks an answer without an error code, which differs from the code 0.
        if (r.errorCd)
            writer.Int(*r.errorCd);
        else
            writer.Null();
        writer.Key("http_status");
        writer.Int(r.httpStatus);
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace devserver
