/*
 * Puts black text on a white screen and moves on without being asked. Two paths run side by side:
 * update() adds up the time, and the first-launch request reports back through its callback. They
 * meet only in requestPending_, which update() reads before it goes to the title, so every way out
 * of the callback has to leave it false.
 */
#include "app/screens/AttentionScene.h"

#include "app/data/GameSettings.h"
#include "app/platform/PlatformSupport.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerReply.h"
#include "app/data/StringTranslator.h"
#include "app/sound/VQAudioEngine.h"
#include "app/server/VQHttpConnectionExt.h"
#include "engine/core/Color.h"
#include "engine/node/ColorLayer.h"
#include "engine/text/TextLabel.h"

AttentionScene* AttentionScene::create() { return engine::createWith<AttentionScene>(); }

bool AttentionScene::init() {
    if (!VQScene::init()) return false;
    const engine::Size visible = getVisibleSize();
    addChild(engine::ColorLayer::create(engine::Rgba8{255, 255, 255, 255}, visible.width, visible.height));

    // The six texts are joined with nothing between them, so line breaks have to come from the
    // texts themselves.
    StringTranslator* texts = StringTranslator::sharedInstance();
    std::string notice;
    for (const char* key : {"AttentionScene_001", "AttentionScene_002", "AttentionScene_003", "AttentionScene_004",
                            "AttentionScene_005", "AttentionScene_006"})
        notice += texts->getString(key);
    engine::TextLabel* label = engine::TextLabel::create(notice, "Helvetica-Bold", 30, visible,
                                                         engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setFontFillColor(engine::colors::black);
    label->setPosition(getVisibleCenter());
    addChild(label);

    if (!GameSettings::getString(GameSettings::USER_ID).empty()) brisel::plugin::PlatformSupport::tokenRegister();
    scheduleUpdate();
    return true;
}

// A byte that needs escaping becomes '%' and two hex digits, high half first: "{A-1}" gives
// "elinej/isnew/%7BA-1%7D". The loop variable is unsigned so that bytes from 0x80 up give an index
// inside kHex.
std::string AttentionScene::firstLaunchPath(const std::string& uniqueId) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string path = "elinej/isnew/";
    for (unsigned char c : uniqueId) {
        const bool plain = ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            path += static_cast<char>(c);
        } else {
            path += '%';
            path += kHex[c >> 4];
            path += kHex[c & 0xF];
        }
    }
    return path;
}

void AttentionScene::onEnterTransitionDidFinish() {
    VQScene::onEnterTransitionDidFinish();
    if (!GameSettings::getString(GameSettings::PRE_REQUEST_DATA).empty()) return;
    // Set before the request starts, so that even a reply during the start would clear it last.
    requestPending_ = true;
    VQHttpConnectionExt* request =
        VQHttpConnectionExt::createWithCallback(this, &AttentionScene::onHttpRequestCompletedFromFirstLaunch);
    request->httpConnectStartWithURL(firstLaunchPath(brisel::plugin::PlatformSupport::getUniqueID()));
}

void AttentionScene::onHttpRequestCompletedFromFirstLaunch(engine::HttpClient* /*client*/,
                                                          engine::HttpResponse* response) {
    // Cleared ahead of the early returns; a failed reply would otherwise hold the scene for good.
    requestPending_ = false;
    ServerReply reply(response);
    if (!reply.isAnswered() || reply.errorCode() != ServerReply::CODE_SUCCESS) return;
    if (!reply.json()->getBoolByKey("is_new", false)) return;
    GameSettings::setBool(GameSettings::EEAF_NEW_FLG, true);
    GameSettings::flush();
}

void AttentionScene::update(float dt) {
    if (firstFrame_ == 0) {
        VQAudioEngine::sharedInstance()->initializeSound();
        firstFrame_ = 1;
    }
    elapsed_ += dt;
    if (elapsed_ > kMinimumSeconds && !requestPending_) {
        // Updates stop first, so that no later frame asks for the title again.
        unscheduleUpdate();
        SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE, scene_def::FADE_WHITE, 0.5f);
    }
}
