#pragma once

#include <string>

#include "app/data/VQJSON.h"
#include "engine/core/Guard.h"

namespace engine {
class HttpResponse;
}

// A game server reply as every owner reads it first: a failed transfer, an unusable reply
// (not Base64, not a JSON object, or an object without members), or an answer whose
// "error_cd" the owner branches on. Checked once here; handlers trust what it answers.
class ServerReply {
public:
    enum class Outcome { TRANSFER_FAILED, UNUSABLE, ANSWERED };

    // "error_cd" values of the protocol.
    static constexpr int CODE_ABSENT = -1;
    static constexpr int CODE_NOTHING_TO_DOWNLOAD = 0;  // also the success of registration and hand-over step 2
    static constexpr int CODE_DOWNLOAD_LIST = 1;
    static constexpr int CODE_SUCCESS = 100000;
    static constexpr int CODE_APP_UPDATE_REQUIRED = 999996;
    static constexpr int CODE_MAINTENANCE = 999998;

    explicit ServerReply(engine::HttpResponse* response);

    // --- Queries
    Outcome outcome() const { return outcome_; }
    bool transferFailed() const { return outcome_ == Outcome::TRANSFER_FAILED; }
    bool isAnswered() const { return outcome_ == Outcome::ANSWERED; }
    // "error_cd" of an answer; CODE_ABSENT when it has none (and for the other outcomes).
    int errorCode() const { return errorCode_; }
    bool hasErrorCode() const { return hasErrorCode_; }
    // The parsed object of an answer, else null; lives as long as this reply.
    VQJSON* json() const { return json_.get(); }
    // A new parse of the decoded text (autoreleased), for a scene that keeps the reply; null
    // unless answered.
    VQJSON* createJson() const;
    // The body bytes as they arrived (still Base64): the new account token on registration.
    const std::string& rawText() const { return raw_; }
    const std::string& decodedText() const { return decoded_; }

private:
    Outcome outcome_ = Outcome::TRANSFER_FAILED;
    int errorCode_ = CODE_ABSENT;
    bool hasErrorCode_ = false;
    std::string raw_;
    std::string decoded_;
    engine::RefPtr<VQJSON> json_;
};
