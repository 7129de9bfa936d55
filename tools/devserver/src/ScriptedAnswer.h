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
    int delayMs = 0;
    int httpStatus = 200;
    int times = 1;

    // A number is a code; an object names one kind and the options
    // "delay_ms", "http_status" and "times". False with a reason for anything else.
    static bool fromJson(const rapidjson::Value& value, ScriptedAnswer& out, std::string& error);

    // Short text for the request log: "code=999998", "malformed=json delay=300ms".
    std::string describe() const;
};

}  // namespace devserver
