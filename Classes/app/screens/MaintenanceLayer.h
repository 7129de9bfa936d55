#pragma once

#include <string>

#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQLayer.h"
#include "app/server/VQHttpConnectionOwner.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {
class HttpClient;
class HttpResponse;
class TextLabel;
class TimelinePlayer;
}  // namespace engine

class VQJSON;

// The contents layer of scene 5, read from "ccbi/maintenance/MaintenanceLayer.ccbi": the
// server's maintenance message and period, and the update button that repeats the version
// check. When maintenance is over the check goes on to the download (4), the tutorial
// battle (8), a resumed battle (7) or the web hub (3); a new 999998 refreshes the text.
class MaintenanceLayer : public VQLayer,
                         public engine::SelectorResolver,
                         public engine::MemberAssigner,
                         public VQCCBAnimationManagerDelegate,
                         public VQHttpConnectionOwner {
public:
    static constexpr const char* kCcbiFile = "ccbi/maintenance/MaintenanceLayer.ccbi";
    static constexpr const char* kClassName = "MaintenanceLayer";
    static constexpr const char* kZeroDate = "0000-00-00 00:00";

    // The label's text for a maintenance reply: the head line of the period (by which of
    // "date_from" and "date_to" are the zero date, each without its last 3 characters when
    // longer than 3), "\n\n" and "message".
    static std::string messageText(const VQJSON* reply);

    static MaintenanceLayer* create();
    // Reads the scene file and becomes its timeline delegate; null when it cannot be read.
    static MaintenanceLayer* createFromCcbi();
    ~MaintenanceLayer() override;

    // --- Queries
    engine::TextLabel* getMessageLabel() const { return messageLabel_; }
    engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_; }

    // --- Commands
    void setCcbAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }
    // Fills the label from the kept reply.
    void changeText();
    // The version check, then the progress indicator.
    void startDownload();
    void httpDownloadRetry(engine::Node* sender);
    void toTitle(engine::Node* sender);

    // --- Buttons (bound by name from the scene file)
    void onPressButtonToUpdate(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToLobi(engine::RefObject* sender, engine::ControlEvent event);  // the click only

    // --- Replies
    void onHttpDownloadList(engine::HttpClient* client, engine::HttpResponse* response);

    // --- Scene file and engine notifications
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;

private:
    engine::TextLabel* messageLabel_ = nullptr;           // retained
    engine::TimelinePlayer* animationManager_ = nullptr;  // the root owns it
};

// Makes the maintenance layer for the class name "MaintenanceLayer" of its scene file.
class MaintenanceLayerLoader : public engine::NodeLoader {
public:
    static MaintenanceLayerLoader* loader();
    engine::Node* createNode() override;
};
