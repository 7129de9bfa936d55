#pragma once

#include <string>

#include "app/framework/PressGuard.h"
#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/server/VQHttpConnectionOwner.h"
#include "app/framework/VQLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {
class HttpClient;
class HttpResponse;
class TimelinePlayer;
}  // namespace engine

// The title's sub-menu, read from "ccbi/title/TitleMenuLayer.ccbi" and added over the
// title layer: a forced re-download of the data, the support mail, the account hand-over
// (scene 6), deleting the stored battle data, and back. It removes itself from its parent
// when its timeline "End" has finished.
class TitleMenuLayer : public VQLayer,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public VQCCBAnimationManagerDelegate,
                       public VQHttpConnectionOwner {
public:
    static constexpr const char* kCcbiFile = "ccbi/title/TitleMenuLayer.ccbi";
    static constexpr const char* kClassName = "TitleMenuLayer";
    static constexpr const char* kEndTimeline = "End";

    static TitleMenuLayer* create();
    // Null when the file cannot be read.
    static TitleMenuLayer* createFromCcbi();
    bool init() override;

    // --- Queries
    engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_; }
    const PressGuard& getHandOverGuard() const { return handOverGuard_; }
    // The support address of the mail button, a build setting (VQ_SUPPORT_MAIL).
    static const char* supportMailAddress();

    // --- Commands
    void setCcbAnimationManager(engine::TimelinePlayer* manager);  // not retained: the root owns it
    void setHandOverGuard(const PressGuard& guard) { handOverGuard_ = guard; }
    // Versions "0.0.0" and no finished archive, then the version check.
    void redownload();
    // The version check, then the progress indicator.
    void httpDownloadList();
    void openStore(engine::Node* sender);

    // --- Buttons (bound by name from the scene file)
    void onPressButtonToData(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToMail(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToHandOver(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToDeleteBattleData(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToBack(engine::RefObject* sender, engine::ControlEvent event);

    // --- Replies
    // 0 only dismisses the indicator: the data is up to date and the menu stays.
    void onHttpDownloadList(engine::HttpClient* client, engine::HttpResponse* response);

    // --- Scene file and engine notifications
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onExit() override;

private:
    void runEnd();
    void deleteBattleData(engine::Node* alert);
    void confirmRedownload(engine::Node* alert);
    void retryDownloadList(engine::Node* alert);
    // The contact alert's OK: a new title.
    void backToTitle(engine::Node* alert);
    void detachFromAnimationManager();

    engine::TimelinePlayer* animationManager_ = nullptr;
    PressGuard handOverGuard_;
};

// Makes the menu layer for the class name "TitleMenuLayer" of its scene file.
class TitleMenuLayerLoader : public engine::NodeLoader {
public:
    static TitleMenuLayerLoader* loader();
    engine::Node* createNode() override;
};
