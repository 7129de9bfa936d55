/*
 * Sets up a test in which the HTTP client talks to a scripted transport and Java calls reach a
 * fake backend. A test registers answers by server path, triggers the code, and advances time with
 * frame(), which alternates between letting the HTTP worker finish and stepping the director.
 * Afterwards sentTo() shows what was sent, and a RecordingOwner holds the replies that were
 * delivered. A derived fixture must run this SetUp() before using transport or java, which are
 * null until then.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/server/Base64.h"
#include "app/data/GameSettings.h"
#include "app/data/ResourcesManager.h"
#include "app/server/ServerBaseUrl.h"
#include "app/server/ServerReply.h"
#include "app/server/VQHttpConnectionOwner.h"
#include "engine/bridge/JavaValue.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/testing/FakeJavaBackend.h"
#include "engine/testing/ScriptedTransport.h"
#include "support/EngineTest.h"

// A scripted game server, a device that answers the platform calls, a 640-wide frame
// (large resources) and a stored account token.
class ServerTest : public EngineTest {
protected:
    static constexpr const char* kToken = "TOKEN64";

    void SetUp() override {
        EngineTest::SetUp();
        // The client and the test share this one object, so rules added later in a test reach the
        // client already in use.
        transport = std::make_shared<engine::ScriptedTransport>();
        engine::HttpClient::shared().setTransport(transport);
        java = &engine::FakeJavaBackend::install();
        const char* support = "org/vq/support/PlatformSupport";
        const char* text = "()Ljava/lang/String;";
        java->define(support, "getAppVer", text, engine::JavaValue::ofString("01.02.03"));
        java->define(support, "getUniqueID", text, engine::JavaValue::ofString("UID42"));
        java->define(support, "getGmailAddr", text, engine::JavaValue::ofString("me@example.com"));
        java->define(support, "getFBUserID", text, engine::JavaValue::ofString(""));
        java->define(support, "getFBEmailAddr", text, engine::JavaValue::ofString(""));
        useFrame(640, 960);
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, kToken);
    }

    // Can be called again within a test to change the frame size; each call gives the director a
    // new view.
    void useFrame(float width, float height) {
        engine::View* view = engine::View::create();
        view->setFrameSize(width, height);
        engine::Director::shared().setView(view);
        ResourcesManager::sharedManager()->setResorutionGroupSize();
    }

    // The three files whose presence means the asset download has finished.
    void provideDownloadedData() {
        // Only presence matters for these files, so one byte of content is enough.
        for (const char* name :
             {"images/character_skin/base/10011.png", "ccbi/tutorial/BattleTutoLayer.ccbi", "sounds/mapping.plist"})
            env.writeAsset(name, "x");
    }

    static std::string url(const std::string& path) { return ServerBaseUrl::urlForPath(path); }
    static std::string encoded(const std::string& json) { return base64EncodeText(json); }

    void answer(const std::string& path, const std::string& json) {
        // The body is sent as Base64 of the JSON; answerRaw() sends its text unchanged, for
        // malformed bodies or other statuses. These helpers register under the same method and
        // URL, so a later answer(), answerRaw() or failTransfer() for a path replaces the earlier
        // one.
        transport->on(engine::HttpMethod::Post, url(path), engine::ScriptedReply::respond(200, encoded(json)));
    }
    void answerRaw(const std::string& path, const std::string& body, long status = 200) {
        transport->on(engine::HttpMethod::Post, url(path), engine::ScriptedReply::respond(status, body));
    }
    void failTransfer(const std::string& path) {
        transport->on(engine::HttpMethod::Post, url(path), engine::ScriptedReply::fail());
    }

    // One frame; the HTTP worker then performs everything sent, so the transport has seen
    // it and the next frame delivers the replies.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Covers requests the test sent before calling frame(), so their replies can be
            // delivered in this very step. The wait after the step does the same for requests sent
            // during it, whose replies then arrive in the next frame.
            engine::HttpClient::shared().waitIdle();
            engine::Director::shared().step(1.0f / 30);
            engine::HttpClient::shared().waitIdle();
        }
    }

    // The request sent to the path; fails the test when there is none.
    engine::RecordedHttpRequest sentTo(const std::string& path) {
        // Value-initialised, because EXPECT_TRUE lets the function go on: with no match the caller
        // gets an empty request. The lookup goes by prefix and takes the newest, so a request to a
        // longer path with the same beginning matches too.
        engine::RecordedHttpRequest out{};
        EXPECT_TRUE(transport->lastRequestTo(url(path), &out)) << "nothing sent to " << path;
        return out;
    }

    std::shared_ptr<engine::ScriptedTransport> transport;
    engine::FakeJavaBackend* java = nullptr;
};

// An owner that keeps every reply it was handed.
class RecordingOwner : public engine::RefObject, public VQHttpConnectionOwner {
public:
    // The optional flag is set to true by the destructor, which lets a test check when the owner
    // is let go. It must outlive the owner, and the test has to start it at false, since it is not
    // reset here.
    static RecordingOwner* create(bool* destroyed = nullptr) {
        auto* owner = new RecordingOwner();
        owner->destroyed_ = destroyed;
        return engine::autoreleased(owner);
    }
    ~RecordingOwner() override {
        if (destroyed_) *destroyed_ = true;
    }

    // Turns the response into a ServerReply during the call and keeps it in order of arrival, so
    // the test need not hold on to the response.
    void onReply(engine::HttpClient* /*client*/, engine::HttpResponse* response) { replies.emplace_back(response); }

    std::vector<ServerReply> replies;

private:
    bool* destroyed_ = nullptr;
};
