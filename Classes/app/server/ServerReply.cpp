#include "app/server/ServerReply.h"

#include "app/server/Base64.h"
#include "engine/net/HttpResponse.h"

ServerReply::ServerReply(engine::HttpResponse* response) {
    if (!response || !response->succeeded()) return;
    raw_ = response->body();
    outcome_ = Outcome::UNUSABLE;
    if (!base64DecodeText(raw_, decoded_)) return;
    VQJSON* json = VQJSON::createWithJSONString(decoded_);
    // One object with members; an array or a bare value is no reply of this server.
    if (!json || !json->getJsonData().isObject() || json->getDataSize() == 0) return;
    json_ = json;
    outcome_ = Outcome::ANSWERED;
    hasErrorCode_ = json->getJsonData().member("error_cd").valid();
    errorCode_ = json->getIntegerByKey("error_cd", CODE_ABSENT);
}

VQJSON* ServerReply::createJson() const {
    return isAnswered() ? VQJSON::createWithJSONString(decoded_) : nullptr;
}
