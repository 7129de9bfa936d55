#pragma once

#include <string>

#include "app/server/VQHttpConnectionOwner.h"
#include "app/framework/VQScene.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Scene 1: the notice shown at start. It warms up the web sound effects on its first frame,
// asks the server once whether this is a new install (only while no account token is
// stored), and after more than 3 s, and once that request has answered or failed, fades
// to the title through white.
class AttentionScene : public VQScene, public VQHttpConnectionOwner {
public:
    static AttentionScene* create();
    bool init() override;

    static constexpr float kMinimumSeconds = 3.0f;
    // "elinej/isnew/" + the device id, its bytes outside [A-Za-z0-9._-] percent-encoded.
    static std::string firstLaunchPath(const std::string& uniqueId);

    // --- Queries
    float getElapsedTime() const { return elapsed_; }
    bool isRequestPending() const { return requestPending_; }

    // --- Engine notifications
    // Starts the first-launch request when no account token is stored.
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // A failed, unusable or refused reply changes nothing; only 100000 with "is_new" true
    // sets "eeafNewFlg".
    void onHttpRequestCompletedFromFirstLaunch(engine::HttpClient* client, engine::HttpResponse* response);

private:
    int firstFrame_ = 0;
    float elapsed_ = 0;  // seconds, the sum of the frame deltas
    bool requestPending_ = false;
};
