#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/server/ServerAccount.h"
#include "app/platform/TwitterHandler.h"
#include "app/server/VQHttpConnectionOwner.h"
#include "app/framework/VQLayer.h"
#include "app/server/VQUriParser.h"
#include "app/sound/SoundFiles.h"
#include "engine/bridge/WebViewDelegate.h"

namespace engine {
class HttpClient;
class HttpResponse;
class WebView;
}  // namespace engine

class ServerReply;
// The web hub's contents layer: owns the web view, loads the first page with the pending
// battle result and the account, follows page start, finish and error, runs the account
// hand-over and dispatches the "native" URLs that pages navigate to (see
// callbackFromNativeByUrlAccess).
//
// Pages are trusted only from the game server: a "native" command or a script message
// counts only while the last http(s) page that started or finished loading has the scheme
// and host of SERVER_BASE_URL. That origin is kept apart from the current parser, which
// commands replace. Values a page hands in (paths, the redirect, the hand key) are checked
// before they reach a server URL.
class GRWebLayer : public VQLayer,
                   public engine::WebViewDelegate,
                   public brisel::plugin::TwitterHandler,
                   public VQHttpConnectionOwner {
public:
    static constexpr int WHITE_COVER_TAG = 999000;
    static constexpr const char* kClickSound = sound_files::kDecide;
    static constexpr const char* kHomeBgm = "sounds/web/bgm/home.mp3";

    static GRWebLayer* create();
    bool init() override;
    ~GRWebLayer() override;

    // --- Queries
    engine::WebView* getWebView() const { return webView_; }
    // The last page that started loading, or the last command that keeps its URL; null before.
    const VQUriParser* getCurrentParser() const { return parser_.get(); }
    bool isTakingOver() const { return takingOver_; }
    const std::string& getHandKey() const { return handKey_; }
    // The last http(s) page that started or finished loading is a page of the game server.
    bool isServerPageShown() const;
    // The command hosts in the order they are compared.
    static const char* const* commandHosts(size_t* count);

    // --- Pages
    // Shows the web view and loads with GET.
    void loadURL(const std::string& url);
    // Shows the web view and loads with the POST body.
    void loadURLWithPost(const std::string& url, const std::string& body);
    void setTakingOver(bool flag) { takingOver_ = flag; }
    // Hides the web view and opens the native menu (scene 9).
    void showNativeLayer();
    void playClickSound();

    // --- Alert and button callbacks
    void toTitle(engine::Node* sender);
    // Shows the web view again.
    void close(engine::Node* sender);
    // Reloads the current page, with the pending result and the account when a result waits.
    void retryHttpConnection(engine::Node* sender);
    void nativeBattleRetry(engine::Node* sender);
    void nativeMakedBattleDataRetry(engine::Node* sender);
    void nativeHandoverRetry(engine::Node* sender);
    void openStoreToTwitter(engine::Node* sender);

    // --- Tweet results
    void successTweet(const std::string& text);
    void failedTweet(int code);

    // --- Web view callbacks
    virtual void callbackFromJS(engine::WebView* view, const std::string& message);
    // Dispatches a URL a page navigates to; answers whether the web view may load it.
    virtual bool callbackFromNativeByUrlAccess(engine::WebView* view, const std::string& url,
                                               const std::string& method, const std::string& body);
    virtual void callbackFromNativeByStartLoad(engine::WebView* view, const std::string& url,
                                               const std::string& method, const std::string& body);
    virtual void callbackFromNativeByOnPageFinished(engine::WebView* view, const std::string& url);
    virtual void callbackFromNativeByOnPageFinishedWithError(engine::WebView* view, const std::string& url);

    // --- The kit's delegate, forwarded to the callbacks above
    void webViewDidStartLoad(engine::WebView* view, const std::string& url, const std::string& method,
                             const std::string& body) override;
    bool webViewShouldAccessUrl(engine::WebView* view, const std::string& url, const std::string& method,
                                const std::string& body) override;
    void webViewDidFinishLoad(engine::WebView* view, const std::string& url) override;
    void webViewDidFailLoad(engine::WebView* view, const std::string& url) override;
    void webViewDidReceiveScriptMessage(engine::WebView* view, const std::string& message) override;

    // --- Scene events
    // Loads the first page.
    void onEnterTransitionDidFinish() override;
    void suspend() override;
    // Loads the server path in the URL's "redirect" query value.
    void handleOpenURL(const std::string& url) override;

    // --- "native" commands, each with the parser of the command URL
    void nativeBattle(const VQUriParser& command);
    void nativeTutoBattle(const VQUriParser& command);
    void nativeAudio(const VQUriParser& command);
    void nativeTop(const VQUriParser& command);
    void nativeBgm(const VQUriParser& command);
    void nativeSe(const VQUriParser& command);
    void nativePush1(const VQUriParser& command);
    void nativeHandover(const VQUriParser& command);
    void nativeRelogin(const VQUriParser& command);
    void nativeLobi(const VQUriParser& command);
    void nativeMail(const VQUriParser& command);
    void nativeInit(const VQUriParser& command);
    void nativeOfferwall(const VQUriParser& command);
    void nativeAppDriver(const VQUriParser& command);
    void nativeGlossomAds(const VQUriParser& command);
    void nativeBrowser(const VQUriParser& command);
    void nativeVibrate(const VQUriParser& command);
    void nativeTwitter(const VQUriParser& command);
    void nativeOpening(const VQUriParser& command);
    void nativeQuestResult(const VQUriParser& command);
    void nativePvPResult(const VQUriParser& command);
    void nativeDeepResult(const VQUriParser& command);
    void nativeGacha(const VQUriParser& command);
    void nativeStory(const VQUriParser& command);
    void nativePudding(const VQUriParser& command);
    void nativeEquipMake(const VQUriParser& command);
    void nativeUnitMix(const VQUriParser& command);
    void nativeUnitEvolution(const VQUriParser& command);
    void nativeBeginnerMission(const VQUriParser& command);
    void nativeEventOpening(const VQUriParser& command);

    // --- Server replies
    void onHttpRequestCompletedFromBattle(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedFromMakedBattleData(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedFromHandover(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedFromHandover2(engine::HttpClient* client, engine::HttpResponse* response);

private:
    GRWebLayer() = default;

    enum class BattleKind { NORMAL, TUTORIAL };

    void loadFirstPage();
    // The body every page request of the hub starts with: the pending result, the token,
    // the three versions and the size pair.
    static std::string accountBody(const std::string& resultBody);
    // scheme://host/controller/action[/actionOther][?query] of a parser.
    static std::string pageUrlOf(const VQUriParser& parser);
    void chooseBgm(const VQUriParser& page);
    void noteLoadedPage(const std::string& url);

    void startBattle(BattleKind kind);
    void sendMakedBattleData();
    // The decoded controller becomes the scene's path (FeatureScenePaths), then the switch.
    void featureHandOver(const VQUriParser& command, int sceneId);
    void startHandover();
    void sendHandover2();
    // A failed transfer (retry from step 1) or an unusable reply (contact alert): true when
    // the reply ended the hand-over step.
    bool endsHandoverWithoutAnswer(const ServerReply& reply);
    void restoreAccountBackup();

    void showAlert(const std::string& message, void (GRWebLayer::*ok)(engine::Node*),
                   void (GRWebLayer::*second)(engine::Node*) = nullptr);
    void showRetryAlert(void (GRWebLayer::*ok)(engine::Node*));
    void showContactAlertToTitle();
    void showTweetFailure(int code);
    void setWebViewVisible(bool visible);

    engine::WebView* webView_ = nullptr;  // retained; destroyed with the layer
    std::unique_ptr<VQUriParser> parser_;
    bool takingOver_ = false;
    std::string handKey_;
    // The last http(s) page that started or finished loading; decides whether pages count.
    std::string pageOrigin_;
    BattleKind battleKind_ = BattleKind::NORMAL;
    // The old account while a hand-over's step 2 is pending; put back when step 2 refuses.
    std::optional<ServerAccount::Snapshot> accountBackup_;
};
