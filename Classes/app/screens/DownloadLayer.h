#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/PressGuard.h"
#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQLayer.h"
#include "app/server/VQHttpConnectionOwner.h"
#include "engine/core/Geometry.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {
class HttpClient;
class HttpResponse;
class RefDict;
class Sprite;
class StringValue;
class TextLabel;
class TimelinePlayer;
}  // namespace engine

class Download;
class ServerReply;
class VQNodeCallback;
class DownloadCharacter;
class VQAlertLayer;
class VQJSON;

// The contents layer of scene 4, read from "ccbi/download/DownloadLayer.ccbi": brings the
// device up to date. Without an account token it registers ("entry/pre_entry") and asks
// for the version list ("ver/cf"); with one it starts at once from the list the title or the
// maintenance screen kept. The archives come through Download behind a gauge, a random tip
// and a running character; then the versions are reported ("ver/vdu"), the "finish"
// timeline runs and the finish button goes on to the tutorial battle (8), a resumed battle
// (7) or the web hub (3). Every failure stops at an alert whose OK repeats the step, or
// leads back to the title.
//
// The finish count "dataDlFinishCount" belongs to the list whose hash "dataDlListHash"
// names; a different list starts again from its first file.
class DownloadLayer : public VQLayer,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public VQCCBAnimationManagerDelegate,
                      public VQHttpConnectionOwner {
public:
    static constexpr const char* kCcbiFile = "ccbi/download/DownloadLayer.ccbi";
    static constexpr const char* kClassName = "DownloadLayer";
    static constexpr const char* kMusic = "sounds/web/bgm/top.mp3";
    static constexpr const char* kTipsFile = "texts/tips.plist";
    static constexpr const char* kCharacterMasterFile = "character_master.plist";
    static constexpr const char* kCharacterId = "40063";
    static constexpr const char* kFinishTimeline = "finish";
    static constexpr int kCharacterTag = 999;

    // Makes the running character from its character-master record; none until the battle
    // presentation installs one.
    using CharacterCreator = std::function<DownloadCharacter*(engine::RefDict* master)>;

    // What the gauge shows for n files, f finished and p percent of the current one: the
    // fill e (a full gauge for an empty list), "%.2f%" of e x 100 and "f / n".
    struct Gauge {
        float fill;
        std::string percentText;
        std::string filesText;
    };
    static Gauge gaugeFor(size_t files, unsigned finished, float percent);
    // FNV-1a 64 of the URLs in order, each followed by a line feed; 16 hex digits.
    static std::string listHash(const std::vector<std::string>& urls);

    static DownloadLayer* create();
    // Reads the scene file, becomes its timeline delegate and starts registration or the
    // download; null when the file cannot be read.
    static DownloadLayer* createFromCcbi();
    bool init() override;
    ~DownloadLayer() override;

    static void setCharacterCreator(CharacterCreator creator);

    // --- Queries
    engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_; }
    Download* getDownload() const { return download_; }
    VQAlertLayer* getCurrentAlert() const { return currentAlert_; }
    engine::Sprite* getGaugeBar() const { return gaugeBar_; }
    engine::TextLabel* getGaugePer() const { return gaugePer_; }
    engine::TextLabel* getGaugeByDownloadFiles() const { return gaugeByFiles_; }
    engine::TextLabel* getTipsText() const { return tipsText_; }
    engine::Node* getUnitNode() const { return unitNode_; }
    const std::string& getDataVersion() const { return dataVersion_; }
    const std::string& getGachaVersion() const { return gachaVersion_; }
    const std::string& getEventVersion() const { return eventVersion_; }
    // The server took the version report (100000): the "finish" timeline runs or has run.
    bool isVersionReported() const { return versionReported_; }
    // The character-master record of the id, or null.
    engine::RefDict* getCharacterMasterDataByID(const std::string& id) const;

    // --- Commands
    void setCcbAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }
    void setFinishGuard(const PressGuard& guard) { finishGuard_ = guard; }  // tests
    void startPreMember();
    void startLogin();
    void httpDownloadList();
    void startDownload();
    void startSendVersion();
    void changeTips();
    void openStore(engine::Node* sender);
    void toTitle(engine::Node* sender);

    // --- Download callbacks
    void onDownloadCompleteFile(engine::StringValue* url);
    void onDownloadFinish();
    void onDownloadFailed();

    // --- Replies and their retries
    void onHttpRequestCompletedFromPreMember(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedFromLogin(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpDownloadList(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedFromSendVersion(engine::HttpClient* client, engine::HttpResponse* response);
    void preMemberToRetry(engine::Node* sender);
    void loginToRetry(engine::Node* sender);
    void httpDownloadListRetry(engine::Node* sender);
    void sendVersionToRetry(engine::Node* sender);
    void downloadToRetry(engine::Node* sender);

    // --- Buttons, scene file and engine notifications
    void onPressButtonToFinishOk(engine::RefObject* sender, engine::ControlEvent event);
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void update(float dt) override;  // the gauge

private:
    // A failed transfer shows the retry alert, an unusable reply the contact alert; false then.
    bool isAnswered(const ServerReply& reply, const VQNodeCallback& retry);
    // Registration and login: true for code 0; 999996, 999998 and other codes are answered here.
    bool answerAccountReply(const ServerReply& reply, const VQNodeCallback& retry);
    void updateGauge();
    void showAlert(VQAlertLayer* alert);
    // Version check code 0, and a list without files: the tutorial, a resumed battle or the hub.
    void leaveUpToDate();
    void detachTimeline();
    DownloadCharacter* character() const;
    void addCharacter();

    engine::Sprite* gaugeBar_ = nullptr;        // retained
    engine::TextLabel* gaugePer_ = nullptr;     // retained
    engine::TextLabel* gaugeByFiles_ = nullptr; // retained
    engine::TextLabel* tipsText_ = nullptr;     // retained
    engine::Node* unitNode_ = nullptr;          // retained
    engine::Rect fullGaugeRect_;
    engine::TimelinePlayer* animationManager_ = nullptr;  // the root owns it
    VQAlertLayer* currentAlert_ = nullptr;                // retained
    Download* download_ = nullptr;                        // retained
    std::string listHash_;
    std::string dataVersion_;
    std::string gachaVersion_;
    std::string eventVersion_;
    std::string listGachaVersion_ = "0.0.0";
    std::string listEventVersion_ = "0.0.0";
    PressGuard finishGuard_;
    bool gaugeScheduled_ = false;
    bool versionReported_ = false;
};

// Makes the download layer for the class name "DownloadLayer" of its scene file.
class DownloadLayerLoader : public engine::NodeLoader {
public:
    static DownloadLayerLoader* loader();
    engine::Node* createNode() override;
};
