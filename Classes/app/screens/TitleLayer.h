#pragma once

#include <string>

#include "app/framework/PressGuard.h"
#include "app/framework/VQNodeCallback.h"
#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/server/VQHttpConnectionOwner.h"
#include "app/framework/VQLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {
class Control;
class HttpClient;
class HttpResponse;
class TimelinePlayer;
}  // namespace engine

class ServerReply;

// The contents layer of the title, read from "ccbi/title/TitleLayer.ccbi": the start
// button that decides where the game begins, the sub-menu, the social-network login and
// logout buttons, the title music and the back key that ends the application.
//
// Start: no account token opens registration (scene 4); otherwise the version check
// "ver/cf" answers where to go: 0 the tutorial battle (8), a resumed battle (7, after the
// battle-data confirmation when the server has not confirmed it yet) or the web hub (3);
// 1 the download (4); 999998 maintenance (5); 999996 the store alert. Every failure
// leaves the player on the title with an alert.
class TitleLayer : public VQLayer,
                   public engine::SelectorResolver,
                   public engine::MemberAssigner,
                   public VQCCBAnimationManagerDelegate,
                   public VQHttpConnectionOwner {
public:
    static constexpr const char* kCcbiFile = "ccbi/title/TitleLayer.ccbi";
    static constexpr const char* kClassName = "TitleLayer";
    static constexpr const char* kMusic = "sounds/web/bgm/top.mp3";

    static TitleLayer* create();
    // Reads the scene file, becomes its timeline player's delegate and sets the social
    // buttons by the stored social-network token; null when the file cannot be read.
    static TitleLayer* createFromCcbi();
    bool init() override;
    ~TitleLayer() override;

    // --- Queries
    engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_; }
    engine::Control* getCcbFacebookLoginButton() const { return loginButton_; }
    engine::Control* getCcbFacebookLogoutButton() const { return logoutButton_; }
    const PressGuard& getStartGuard() const { return startGuard_; }

    // --- Commands
    void setCcbAnimationManager(engine::TimelinePlayer* manager);  // not retained: the root owns it
    void setCcbFacebookLoginButton(engine::Control* button);       // retained
    void setCcbFacebookLogoutButton(engine::Control* button);      // retained
    // Replaces the start guard's clock (tests).
    void setStartGuard(const PressGuard& guard) { startGuard_ = guard; }
    // The version check, with the progress indicator shown.
    void httpDownloadList();
    // The battle-data confirmation "battle/onset", with the progress indicator shown.
    void httpMakedBattleData();
    // The store page of the app's own id.
    void openStore(engine::Node* sender);

    // --- Buttons (bound by name from the scene file)
    void onPressButtonToGameStart(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToDebug(engine::RefObject* sender, engine::ControlEvent event);  // does nothing
    void onPressButtonToHandover(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToFacebookLogin(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToFacebookLogout(engine::RefObject* sender, engine::ControlEvent event);
    // The back key: a confirmation whose OK ends the application (nothing is saved).
    void keyBackClicked();

    // --- Replies
    void onHttpDownloadList(engine::HttpClient* client, engine::HttpResponse* response);
    // The title's reactions to a version-check reply whose code does not let the game go
    // on, shared with the developer menu: a failed transfer (retry), an unusable reply
    // (contact), a download list (scene 4), an update (store), maintenance, any other code
    // (the code's retry). Dismisses the indicator.
    static void reactToVersionReply(engine::Node* parent, const ServerReply& reply, const VQNodeCallback& retry);
    void onHttpRequestCompletedFromMakedBattleData(engine::HttpClient* client, engine::HttpResponse* response);

    // --- Scene file and engine notifications
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    // A finished timeline checks the social buttons again.
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void backPressed() override { keyBackClicked(); }

private:
    void showSocialLoggedIn();
    void showSocialLoggedOut();
    bool hasSocialButtons() const { return loginButton_ && logoutButton_; }
    // Code 0 of the version check: the tutorial, a resumed battle or the web hub.
    void startGame();
    // The OK of the retry and code alerts: the same request again.
    void retryDownloadList(engine::Node* alert);
    void retryMakedBattleData(engine::Node* alert);

    engine::TimelinePlayer* animationManager_ = nullptr;
    engine::Control* loginButton_ = nullptr;   // retained
    engine::Control* logoutButton_ = nullptr;  // retained
    PressGuard startGuard_;
};

// Makes the title layer for the class name "TitleLayer" of its scene file.
class TitleLayerLoader : public engine::NodeLoader {
public:
    static TitleLayerLoader* loader();
    engine::Node* createNode() override;
};
