/*
 * Reads one scripted answer from JSON and describes it for the log. fromJson starts from the
 * defaults and lets each member overwrite its own field, so options can be combined freely while
 * the kinds exclude one another. The describe methods then mention what differs from those
 * defaults.
 */
#include "ScriptedAnswer.h"

#include "JsonText.h"

#include <cstring>

namespace devserver {

namespace {

bool readNonNegativeInt(const rapidjson::Value& value, const char* name, int& out, std::string& error) {
    // IsInt also refuses fractions and numbers too large for an int. On failure out keeps its
    // value, and the message names the offending key.
    if (!value.IsInt() || value.GetInt() < 0) {
        error = std::string("\"") + name + "\" must be a non-negative integer";
        return false;
    }
    out = value.GetInt();
    return true;
}

}  // namespace

bool ScriptedAnswer::fromJson(const rapidjson::Value& value, ScriptedAnswer& out, std::string& error) {
    // Clears whatever out held before, so no field of an earlier answer survives. After a false
    // return it may be partly filled.
    out = ScriptedAnswer();
    // The short form: a bare 999998 means the same as {"code": 999998}.
    if (value.IsInt()) {
        out.kind = Kind::Code;
        out.code = value.GetInt();
        return true;
    }
    if (!value.IsObject()) {
        error = "an answer is an error code or an object";
        return false;
    }
    // Counts the members that choose a kind. Options do not count, so {"delay_ms": 300} leaves 0
    // and stays the normal answer, sent late.
    int kinds = 0;
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        const char* name = it->name.GetString();
        const rapidjson::Value& v = it->value;
        if (std::strcmp(name, "delay_ms") == 0) {
            if (!readNonNegativeInt(v, name, out.delayMs, error)) return false;
        } else if (std::strcmp(name, "http_status") == 0) {
            if (!v.IsInt() || v.GetInt() < 100 || v.GetInt() > 599) {
                error = "\"http_status\" must be an HTTP status";
                return false;
            }
            out.httpStatus = v.GetInt();
        } else if (std::strcmp(name, "times") == 0) {
            if (!readNonNegativeInt(v, name, out.times, error)) return false;
            // The helper accepts 0, but an answer has to be used at least once.
            if (out.times == 0) {
                error = "\"times\" must be at least 1";
                return false;
            }
        } else if (std::strcmp(name, "cut_after_bytes") == 0 || std::strcmp(name, "stall_after_bytes") == 0) {
            // Zero is a real position, before the first byte, and -1 in the field means no fault.
            // The names differ in their first letter, which picks the field below.
            if (!v.IsInt64() || v.GetInt64() < 0) {
                error = std::string("\"") + name + "\" must be a non-negative integer";
                return false;
            }
            (name[0] == 'c' ? out.cutAfterBytes : out.stallAfterBytes) = v.GetInt64();
        } else if (std::strcmp(name, "chunked") == 0) {
            if (!v.IsBool()) {
                error = "\"chunked\" must be true or false";
                return false;
            }
            out.chunked = v.GetBool();
        } else if (std::strcmp(name, "archive") == 0) {
            // A value that is not a string turns into "", which fails the test below, so one
            // message covers both a wrong type and a wrong word.
            out.archive = v.IsString() ? v.GetString() : "";
            if (out.archive != "hostile" && out.archive != "garbage") {
                error = "\"archive\" is hostile or garbage";
                return false;
            }
        } else if (std::strcmp(name, "code") == 0) {
            if (!v.IsInt()) {
                error = "\"code\" must be an integer";
                return false;
            }
            out.kind = Kind::Code;
            out.code = v.GetInt();
            ++kinds;
        } else if (std::strcmp(name, "reply") == 0) {
            if (!v.IsObject()) {
                error = "\"reply\" must be an object";
                return false;
            }
            out.kind = Kind::Reply;
            // Kept as text, so the answer does not depend on the lifetime of the script's
            // document.
            out.replyJson = toJsonText(v);
            ++kinds;
        } else if (std::strcmp(name, "malformed") == 0) {
            std::string what = v.IsString() ? v.GetString() : "";
            if (what != "base64" && what != "json" && what != "empty" && what != "empty_object") {
                error = "\"malformed\" is one of base64, json, empty, empty_object";
                return false;
            }
            out.kind = Kind::Malformed;
            out.malformed = what;
            ++kinds;
        } else if (std::strcmp(name, "raw") == 0) {
            if (!v.IsString()) {
                error = "\"raw\" must be a string";
                return false;
            }
            out.kind = Kind::Raw;
            // Assigned with its length, so a body may contain zero bytes.
            out.raw.assign(v.GetString(), v.GetStringLength());
            ++kinds;
        } else if (std::strcmp(name, "close") == 0) {
            // false is refused because the mere presence of this key selects the kind.
            if (!v.IsBool() || !v.GetBool()) {
                error = "\"close\" must be true";
                return false;
            }
            out.kind = Kind::Close;
            ++kinds;
        } else {
            // Unknown keys are errors, so a misspelt option is reported instead of being ignored.
            error = std::string("unknown answer key \"") + name + "\"";
            return false;
        }
    }
    // {"code": 5, "close": true} counts 2 and fails. So does a repeated "code", since RapidJSON
    // keeps duplicate members.
    if (kinds > 1) {
        error = "an answer names at most one of code, reply, malformed, raw, close";
        return false;
    }
    return true;
}

// The kind comes first, then the options that are not at their defaults: code 5 with a delay of
// 300 and status 503 gives "code=5 delay=300ms http_status=503". The times count is not shown.
std::string ScriptedAnswer::describe() const {
    std::string text;
    switch (kind) {
    case Kind::Normal: text = "normal"; break;
    case Kind::Code: text = "code=" + std::to_string(code); break;
    case Kind::Reply: text = "reply"; break;
    case Kind::Malformed: text = "malformed=" + malformed; break;
    case Kind::Raw: text = "raw"; break;
    case Kind::Close: text = "close"; break;
    }
    if (delayMs > 0) text += " delay=" + std::to_string(delayMs) + "ms";
    if (httpStatus != 200) text += " http_status=" + std::to_string(httpStatus);
    const std::string fault = describeArchiveFault();
    if (!fault.empty()) text += " " + fault;
    return text;
}

std::string ScriptedAnswer::describeArchiveFault() const {
    std::string text;
    // Puts a space before each part but the first, so a chunked answer cut at 100 reads "chunked
    // cut after 100 bytes".
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    if (!archive.empty()) add(archive);
    if (chunked) add("chunked");
    // Tests for 0 and up, since a cut at 0 is still a fault.
    if (cutAfterBytes >= 0) add("cut after " + std::to_string(cutAfterBytes) + " bytes");
    if (stallAfterBytes >= 0) add("stall after " + std::to_string(stallAfterBytes) + " bytes");
    return text;
}

}  // namespace devserver
