#pragma once

#include <rapidjson/document.h>

#include <string>

namespace devserver {

// One answer a script puts in place of the normal one for a path.
struct ScriptedAnswer {
    enum class Kind {
        Normal,     // the normal answer, after the delay
        Code,       // {"error_cd": code} plus the data's codes/<code>.json members
        Reply,      // the given object
        Malformed,  // see malformed
        Raw,        // the given body bytes, not encoded
        Close,      // the connection is dropped without a reply
    };

    Kind kind = Kind::Normal;
    int code = 0;
    std::string replyJson;
    std::string malformed;  // "base64", "json", "empty" or "empty_object"
    std::string raw;
    // Archive faults, applied to the normal archive answer: the body ends (connection
    // closed) or goes quiet after so many bytes, is sent chunked without a length, or is
    // replaced by an archive with a hostile entry or by bytes that are no archive.
    long long cutAfterBytes = -1;
    long long stallAfterBytes = -1;
    bool chunked = false;
    std::string archive;  // "", "hostile" or "garbage"
    int delayMs = 0;
    int httpStatus = 200;
    int times = 1;

    // A number is a code; an object names one kind and the options "delay_ms",
    // "http_status", "times" and the archive faults "cut_after_bytes", "stall_after_bytes",
    // "chunked" and "archive". False with a reason for anything else.
    static bool fromJson(const rapidjson::Value& value, ScriptedAnswer& out, std::string& error);

    // Short text for the request log: "code=999998", "malformed=json delay=300ms".
    std::string describe() const;
    // Archive fault text for the log ("cut after 65536 bytes"), "" without one.
    std::string describeArchiveFault() const;
};

}  // namespace devserver
