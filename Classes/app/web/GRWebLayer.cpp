/*
 * Hosts the game's web pages in a native web view and ties them to the game's state. A page start
 * records the request and picks the music; the finish starts that music, clears battle data
 * outside the hand-over and lifts the loading display; a failure hides the view and offers a retry
 * built from the recorded request. The account hand-over is two requests in a row: the first
 * accepted reply stores the new account, and the second either confirms it or brings the old one
 * back. Callbacks that may end the layer hold a reference to it while they run.
 */
#include "app/web/GRWebLayer.h"

#include "app/sound/AudioManager.h"
#include "app/server/BattleHousekeeping.h"
#include "app/data/GameSettings.h"
#include "app/platform/Loading.h"
#include "app/server/PostData.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerBaseUrl.h"
#include "app/data/StringTranslator.h"
#include "app/platform/TwitterHandlers.h"
#include "app/framework/VQAlertLayer.h"
#include "app/sound/VQAudioEngine.h"
#include "app/server/ServerReply.h"
#include "app/server/VQHttpConnection.h"
#include "app/server/VQHttpConnectionHandover.h"
#include "app/server/VQHttpConnectionHandover2.h"
#include "app/framework/VQScene.h"
#include "app/web/WebPageRules.h"
#include "app/web/WebScene.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/node/ColorLayer.h"

GRWebLayer* GRWebLayer::create() {
    auto* layer = new GRWebLayer();
    if (!layer->init()) {
        // Nothing else owns the layer yet, so it is deleted by hand; the destructor copes with a
        // missing web view.
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool GRWebLayer::init() {
    if (!VQLayer::init()) return false;

    // The kit's rectangle is in pixels: the visible area scaled from design units by the frame.
    const engine::Rect visible = VQScene::getVisibleRect();
    engine::View* view = engine::Director::shared().view();
    // Without a view both sizes equal the visible area and the scale is 1. With 640 design units
    // on a frame 1280 pixels wide, a visible width of 640 becomes 1280 pixels.
    const engine::Size frame = view ? view->frameSize() : visible.size;
    const engine::Size design = view ? view->designSize() : visible.size;
    engine::PixelRect rect;
    rect.x = static_cast<int>(visible.origin.x);
    rect.y = static_cast<int>(visible.origin.y);
    rect.width = static_cast<int>(visible.size.width * frame.width / design.width);
    rect.height = static_cast<int>(visible.size.height * frame.height / design.height);

    engine::WebViewKit::shared().setDelegate(this);
    webView_ = engine::WebView::create();
    if (!webView_) return false;
    // The layer's own reference, given back in the destructor.
    webView_->retain();
    webView_->setRect(rect);
    webView_->setVisible(true);
    webView_->setBounces(false);

    if (GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG)) {
        // Covers the screen until the tutorial's first page has finished.
        engine::ColorLayer* cover =
            engine::ColorLayer::create(engine::Rgba8{255, 255, 255, 255}, visible.size.width, visible.size.height);
        if (cover) addChild(cover, 0, WHITE_COVER_TAG);
    }
    return true;
}

GRWebLayer::~GRWebLayer() {
    // A newer hub layer may have taken the kit over already; then it stays.
    engine::WebViewKit::shared().removeDelegate(this);
    brisel::plugin::TwitterHandlers::removeHandler(this);
    parser_.reset();
    if (webView_) {
        // Called before the release, which may free the object.
        webView_->destroy();
        engine::safeRelease(webView_);
    }
    removeAllChildren();
}

bool GRWebLayer::isServerPageShown() const {
    // False until a first web page has been noted, so a script message that comes earlier is
    // refused.
    return !pageOrigin_.empty() && ServerBaseUrl::isServerUrl(pageOrigin_);
}

// --- Pages

void GRWebLayer::loadURL(const std::string& url) {
    setWebViewVisible(true);
    if (webView_) webView_->loadUrl(url);
}

void GRWebLayer::loadURLWithPost(const std::string& url, const std::string& body) {
    setWebViewVisible(true);
    if (webView_) webView_->loadUrlWithPost(url, body);
}

void GRWebLayer::setWebViewVisible(bool visible) {
    if (webView_) webView_->setVisible(visible);
}

void GRWebLayer::showNativeLayer() {
    setWebViewVisible(false);
    SceneManager::sharedManager()->replace(scene_def::MENU_SCENE);
}

void GRWebLayer::playClickSound() { VQAudioEngine::sharedInstance()->playEffect(kClickSound); }

void GRWebLayer::toTitle(engine::Node* /*sender*/) {
    playClickSound();
    SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE);
}

void GRWebLayer::close(engine::Node* /*sender*/) { setWebViewVisible(true); }

std::string GRWebLayer::accountBody(const std::string& resultBody) {
    std::string body = resultBody;
    // With no result the body starts directly with the token, without a leading ampersand.
    if (!body.empty()) body += "&";
    body += VQHttpConnection::tokenBody();
    body += "&ver=" + VQHttpConnection::downloadedVersion(GameSettings::DATA_VERSION);
    body += "&ver_gacha=" + VQHttpConnection::downloadedVersion(GameSettings::GACHA_VERSION);
    body += "&ver_event=" + VQHttpConnection::downloadedVersion(GameSettings::EVENT_VERSION);
    // No ampersand is added here, so the size pair has to bring its own separator.
    body += VQHttpConnection::sizePair();
    return body;
}

std::string GRWebLayer::pageUrlOf(const VQUriParser& parser) {
    std::string url = parser.scheme() + "://" + parser.host() + "/" + parser.controller() + "/" + parser.action();
    if (!parser.actionOther().empty()) url += "/" + parser.actionOther();
    if (!parser.query().empty()) url += "?" + parser.query();
    return url;
}

void GRWebLayer::onEnterTransitionDidFinish() {
    VQLayer::onEnterTransitionDidFinish();
    loadFirstPage();
}

void GRWebLayer::loadFirstPage() {
    BattleHousekeeping& battle = BattleHousekeeping::shared();
    battle.ensureSystem();

    std::unique_ptr<PostData> result(PostData::createWithLoadData());
    const std::string body = accountBody(result ? result->description() : std::string());
    result.reset();

    // The first matching case wins: hand-over, tutorial battle, unfinished battle, then the page a
    // scene asked to return to. A return path that loses to an earlier case stays stored.
    std::string path = "mypage/index";
    if (takingOver_) {
        // The flag counts for one load only.
        takingOver_ = false;
        path = "handover2/input_code/1";
    } else if (GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG)) {
        path = "tuto/index/2?bgm=9";
    } else if (battle.isSaveDataOfNoClearConnect()) {
        path = "battleend/start";
    } else if (!WebScene::_accessUrl.empty()) {
        // Copied and cleared before the check, so a path is used at most once; after a refused one
        // the default page loads.
        const std::string next = WebScene::_accessUrl;
        WebScene::_accessUrl.clear();
        if (ServerBaseUrl::isSafeServerPath(next))
            path = next;
        else
            WebPageRules::logRefused("page to return to", next);
    }
    loadURLWithPost(ServerBaseUrl::urlForPath(path), body);
}

// --- Web view callbacks

void GRWebLayer::webViewDidStartLoad(engine::WebView* view, const std::string& url, const std::string& method,
                                     const std::string& body) {
    // The kit's delegate methods only forward, so a subclass changes behaviour by overriding the
    // virtual callbacks.
    callbackFromNativeByStartLoad(view, url, method, body);
}

bool GRWebLayer::webViewShouldAccessUrl(engine::WebView* view, const std::string& url, const std::string& method,
                                        const std::string& body) {
    return callbackFromNativeByUrlAccess(view, url, method, body);
}

void GRWebLayer::webViewDidFinishLoad(engine::WebView* view, const std::string& url) {
    callbackFromNativeByOnPageFinished(view, url);
}

void GRWebLayer::webViewDidFailLoad(engine::WebView* view, const std::string& url) {
    callbackFromNativeByOnPageFinishedWithError(view, url);
}

void GRWebLayer::webViewDidReceiveScriptMessage(engine::WebView* view, const std::string& message) {
    callbackFromJS(view, message);
}

void GRWebLayer::noteLoadedPage(const std::string& url) {
    // Other schemes leave the origin alone, so a native command does not change which page counts
    // as shown.
    if (WebPageRules::isWebUrl(url)) pageOrigin_ = url;
}

void GRWebLayer::callbackFromNativeByStartLoad(engine::WebView* /*view*/, const std::string& url,
                                               const std::string& method, const std::string& body) {
    // The relogin command reloads the page before it, so its URL never becomes the current one.
    if (url.find("native://relogin") != std::string::npos) return;
    // Holds the layer until the method returns, even if a call below drops the last other
    // reference.
    engine::RetainGuard keep(this);
    noteLoadedPage(url);
    // Keeps method and body as well as the URL, because retryHttpConnection rebuilds the request
    // from them.
    parser_.reset(VQUriParser::create(url.c_str(), method.c_str(), body.c_str()));

    // A load that starts while the display is still up adds no second click.
    if (!Loading::isShow()) {
        playClickSound();
        // The page loadFirstPage requests while the tutorial battle flag is set; it gets the
        // progress display instead of the plain one.
        if (parser_->controller() == "tuto" && parser_->action() == "index" && parser_->actionOther() == "2")
            Loading::showProgress();
        else
            Loading::show();
    }
    chooseBgm(*parser_);
}

void GRWebLayer::chooseBgm(const VQUriParser& page) {
    // Starts when the page has finished.
    std::string file;
    engine::RefDict* query = page.queryDictionary();
    if (auto* bgm = query ? query->getAs<engine::StringValue>("bgm") : nullptr) {
        // An explicit number beats the URI table: bgm=9 looks up number 9. An unknown number gives
        // an empty path, which playSetBgm ignores, so the music already playing goes on.
        file = AudioManager::sharedManager()->getFilenameWithMappingNo(WebPageRules::leadingInt(bgm->value()));
    } else {
        // Only controller and action count here: mypage/index?x=1 is looked up as /mypage/index.
        // An unknown page gets the home music.
        file = AudioManager::sharedManager()->getFilenameWithUri("/" + page.controller() + "/" + page.action());
        if (file.empty()) file = kHomeBgm;
    }
    VQAudioEngine::sharedInstance()->setBgmChangeFilePath(file);
}

void GRWebLayer::callbackFromNativeByOnPageFinished(engine::WebView* /*view*/, const std::string& url) {
    engine::RetainGuard keep(this);
    noteLoadedPage(url);
    // Parsed from the finished URL, since a command may have replaced parser_ after the page
    // started. The recorded request also stays intact for a retry.
    std::unique_ptr<VQUriParser> page(VQUriParser::create(url.c_str(), "", ""));
    const std::string controller = page->controller();
    const std::string action = page->action();
    BattleHousekeeping& battle = BattleHousekeeping::shared();

    const bool tutorialEnd = controller == "tuto" && action == "index" && page->actionOther() == "2";
    // These two pages also flush the post data; other pages outside the hand-over only delete the
    // battle data further down.
    if ((controller == "quest" && action == "result") || tutorialEnd) {
        battle.deleteAll();
        PostData::flushData();
    } else if (!(controller == "tuto" && action == "index") && !GameSettings::getBool(GameSettings::TUTO_CLEAR_FLG) &&
               controller == "mypage" && action == "index") {
        // Set once, when the home page first finishes; later visits skip the write.
        GameSettings::setBool(GameSettings::TUTO_CLEAR_FLG, true);
        GameSettings::flush();
    }

    // A looping effect belongs to the page that was left, so it ends before the new page's music
    // starts.
    AudioManager::sharedManager()->stopLoopEffect();
    // Plays what chooseBgm picked at page start. Two pages with the same track share it without a
    // restart.
    VQAudioEngine::sharedInstance()->playSetBgm();

    // Every page outside the hand-over discards suspended and pending battle data.
    if (controller.find("handover2") == std::string::npos) battle.deleteAll();

    if (GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG)) {
        // Cleared once a page has finished, not when it is requested: after a failed load the flag
        // and the white cover remain, and loadFirstPage would ask for the tutorial page again.
        GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, false);
        GameSettings::flush();
        removeChildByTag(WHITE_COVER_TAG);
    }
    // A finished native URL leaves the loading display up.
    if (page->scheme() != "native") Loading::dismiss();
}

void GRWebLayer::callbackFromNativeByOnPageFinishedWithError(engine::WebView* /*view*/, const std::string& /*url*/) {
    // The retry callback shows the view again. Battle data and the chosen music are left alone, as
    // only a finished page acts on them.
    setWebViewVisible(false);
    showRetryAlert(&GRWebLayer::retryHttpConnection);
    Loading::dismiss();
}

void GRWebLayer::retryHttpConnection(engine::Node* /*sender*/) {
    setWebViewVisible(true);
    if (!parser_) {
        // No page has started loading yet: the first page again.
        loadFirstPage();
        return;
    }
    const std::string url = pageUrlOf(*parser_);
    if (!WebPageRules::isServerHost(parser_->scheme(), parser_->host())) {
        // The account goes only to the game server.
        loadURL(url);
        return;
    }
    std::unique_ptr<PostData> result(PostData::createWithLoadData());
    std::string body = result ? result->description() : std::string();
    // The account goes along only when a result is waiting; otherwise the body stays empty and the
    // request is repeated as it was.
    if (!body.empty()) body = accountBody(body);
    // A waiting result turns even a GET page into a POST. A POST page with body x=1 and no result
    // sends just x=1; with a result it sends result, account data and then x=1.
    if (parser_->method() == "POST" || !body.empty()) {
        if (!body.empty()) body += "&";
        body += parser_->body();
        loadURLWithPost(url, body);
    } else {
        loadURL(url);
    }
}

void GRWebLayer::callbackFromJS(engine::WebView* /*view*/, const std::string& /*message*/) {
    // The message text is not read: whatever a server page sends opens the native menu.
    if (!isServerPageShown()) {
        WebPageRules::logRefused("script message from", pageOrigin_);
        return;
    }
    showNativeLayer();
}

void GRWebLayer::handleOpenURL(const std::string& url) {
    std::unique_ptr<VQUriParser> opened(VQUriParser::create(url.c_str(), "", ""));
    engine::RefDict* query = opened->queryDictionary();
    auto* redirect = query ? query->getAs<engine::StringValue>("redirect") : nullptr;
    if (!redirect) return;
    // Decoded before the check, so the text that is checked is exactly the text that goes into the
    // URL.
    const std::string path = VQUriParser::urlToDecode(redirect->value());
    if (!ServerBaseUrl::isSafeServerPath(path)) {
        WebPageRules::logRefused("redirect", path);
        return;
    }
    loadURL(ServerBaseUrl::urlForPath(path));
}

void GRWebLayer::suspend() {
    // An idle web view is left as it is.
    if (webView_ && webView_->isLoading()) webView_->suspend();
}

// --- Account hand-over

void GRWebLayer::startHandover() {
    if (!VQHttpConnectionHandover::isValidHandKey(handKey_)) {
        // A retry would send the same key again: this alert only closes.
        Loading::dismiss();
        setWebViewVisible(false);
        showAlert(StringTranslator::sharedInstance()->getString("GRWebLayer_001"), &GRWebLayer::close);
        return;
    }
    VQHttpConnectionHandover* request =
        VQHttpConnectionHandover::createWithCallback(this, &GRWebLayer::onHttpRequestCompletedFromHandover);
    // The key has to be set before the request starts.
    request->setHandKey(handKey_);
    request->httpConnectStart();
}

void GRWebLayer::nativeHandoverRetry(engine::Node* /*sender*/) {
    // Reads the key again while the hand-over command is still the current parser; otherwise the
    // last key is reused.
    if (parser_ && parser_->host() == "handover") handKey_ = VQUriParser::urlToDecode(parser_->action());
    Loading::show();
    startHandover();
}

void GRWebLayer::onHttpRequestCompletedFromHandover(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    // Declared before the reply, so it is destroyed last and covers every return below.
    engine::RetainGuard keep(this);
    ServerReply reply(response);
    // A reply that is no JSON object brings no new account to store.
    if (endsHandoverWithoutAnswer(reply)) return;
    // Both refusals return before anything is stored, so the account on the device stays
    // unchanged.
    if (reply.errorCode() == 200001) {
        Loading::dismiss();
        showAlert(StringTranslator::sharedInstance()->getString("GRWebLayer_001"), &GRWebLayer::nativeHandoverRetry);
        return;
    }
    if (reply.errorCode() == 200009) {
        Loading::dismiss();
        showRetryAlert(&GRWebLayer::nativeHandoverRetry);
        return;
    }
    // The account from before the first accepted step 1, kept across retries.
    if (!accountBackup_) accountBackup_ = ServerAccount::capture();
    // Overwrites the stored account, hence the backup just above. On a retry the stored account is
    // already the new one, and a second capture would lose the old.
    ServerAccount::storeAccount(reply);
    GameSettings::setString(GameSettings::DATA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::GACHA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::EVENT_VERSION, "0.0.0");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 0);
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, false);
    // Written out before step 2 is sent, so the reset versions, counts and flag do not depend on
    // its reply.
    GameSettings::flush();
    BattleHousekeeping& battle = BattleHousekeeping::shared();
    battle.deleteAll();
    battle.destroySystem();
    sendHandover2();
}

bool GRWebLayer::endsHandoverWithoutAnswer(const ServerReply& reply) {
    // An answered reply leaves the loading display up for the caller, which decides how the step
    // goes on.
    if (reply.isAnswered()) return false;
    Loading::dismiss();
    if (reply.transferFailed())
        showRetryAlert(&GRWebLayer::nativeHandoverRetry);
    else
        showContactAlertToTitle();
    return true;
}

void GRWebLayer::sendHandover2() {
    VQHttpConnectionHandover2* request =
        VQHttpConnectionHandover2::createWithCallback(this, &GRWebLayer::onHttpRequestCompletedFromHandover2);
    // The same key as in step 1; the reply to that step leads straight here.
    request->setHandKey(handKey_);
    request->httpConnectStart();
}

void GRWebLayer::onHttpRequestCompletedFromHandover2(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::RetainGuard keep(this);
    ServerReply reply(response);
    // After a failed transfer the step may have reached the server: the new account stays.
    if (endsHandoverWithoutAnswer(reply)) return;
    // A missing error code counts as success, the same as 0.
    if (!reply.hasErrorCode() || reply.errorCode() == 0) {
        // The new account is confirmed, so nothing may bring the old one back after this.
        accountBackup_.reset();
        // The loading display stays up until this page finishes. Its controller is handover2, so
        // its finish skips the general deletion of battle data.
        loadURL(ServerBaseUrl::urlForPath("handover2/end"));
        return;
    }
    // The old account returns before the alert, because the retry begins again at step 1 and
    // captures a fresh backup there.
    restoreAccountBackup();
    Loading::dismiss();
    showRetryAlert(&GRWebLayer::nativeHandoverRetry);
}

void GRWebLayer::restoreAccountBackup() {
    if (!accountBackup_) return;
    ServerAccount::restore(*accountBackup_);
    // Emptied after use, so the next accepted step 1 captures again instead of keeping this copy.
    accountBackup_.reset();
}

// --- Alerts

void GRWebLayer::showAlert(const std::string& message, void (GRWebLayer::*ok)(engine::Node*),
                           void (GRWebLayer::*second)(engine::Node*)) {
    VQAlertLayer* alert = VQAlertLayer::create(message, this, ok, second);
    // As a child the alert is removed with the layer, which is also the target of its callbacks.
    if (alert) addChild(alert);
}

void GRWebLayer::showRetryAlert(void (GRWebLayer::*ok)(engine::Node*)) {
    ServerAlerts::showRetry(this, VQNodeCallback(this, ok));
}

void GRWebLayer::showContactAlertToTitle() { ServerAlerts::showContact(this, VQNodeCallback(this, &GRWebLayer::toTitle)); }
