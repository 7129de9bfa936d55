#pragma once

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "app/platform/JavaCall.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQAlertLayer.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/platform/Plist.h"
#include "engine/testing/Journal.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/MenuItem.h"

// A scene on a scripted server, with an activity that keeps the progress indicator's
// state, the placeholder scene files of the repository's asset pack and a localisation
// table whose texts are their own keys.
class SceneTest : public ServerTest {
protected:
    static constexpr const char* kActivity = JavaCall::kActivityClass;
    static constexpr const char* kClick = "sounds/web/se/dec.mp3";

    void SetUp() override {
        ServerTest::SetUp();
        java->define(kActivity, "progressShow", "()V", [this](const engine::JavaArgs&) {
            progress = true;
            return engine::JavaValue();
        });
        java->define(kActivity, "progressFinish", "()V", [this](const engine::JavaArgs&) {
            progress = false;
            return engine::JavaValue();
        });
    }

    // A localisation table in which each key's text is the key itself.
    void writeTexts(std::initializer_list<const char*> keys) {
        engine::RefDict* table = engine::RefDict::create();
        for (const char* key : keys) table->set(key, engine::StringValue::create(key));
        env.writeAsset("localize/.keep", "");
        ASSERT_TRUE(engine::Plist::dictToFile(table, env.assetRoot() + "localize/strings_jp.plist"));
    }

    // The alerts directly inside the node, in child order.
    static std::vector<VQAlertLayer*> alertsIn(const engine::Node* node) {
        std::vector<VQAlertLayer*> found;
        if (node)
            for (engine::Node* child : node->getChildren())
                if (auto* alert = dynamic_cast<VQAlertLayer*>(child)) found.push_back(alert);
        return found;
    }
    static std::string messageOf(VQAlertLayer* alert) {
        return alert && alert->getMessageLabel() ? alert->getMessageLabel()->getString() : "";
    }
    static void pressOk(VQAlertLayer* alert) {
        engine::RetainGuard keep(alert);
        alert->menuAlertOK(alert->getOkItem());
    }
    static void pressClose(VQAlertLayer* alert) {
        engine::RetainGuard keep(alert);
        alert->menuAlertClose(alert->getCloseItem());
    }

    int clicks() const {
        int n = 0;
        for (const auto& e : engine::Journal::shared().find("audio", "playEffect"))
            n += e.field("path").find(kClick) != std::string::npos;
        return n;
    }
    int sendsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : transport->requests()) n += r.url == url(path);
        return n;
    }
    static int lastSceneRequest() { return SceneManager::sharedManager()->lastRequestedSceneId(); }

    bool progress = false;  // the activity's progress indicator
};
