/*
 * Runs a single archive download from a developer screen. A press reads the stored address, turns
 * it into the one to fetch, checks its transport and starts a retained downloader whose callbacks
 * end the run. The downloader and the loading indicator are tracked separately: the indicator goes
 * at finish or failure, while the downloader object is kept until the next start, the exit or the
 * destructor.
 */
#include "devtools/DebugDlScene.h"

#include <algorithm>

#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/platform/Loading.h"
#include "app/server/Download.h"
#include "app/server/ServerBaseUrl.h"
#include "devtools/DebugDlEditBoxTest.h"
#include "devtools/DevToolsControls.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"

DebugDlScene* DebugDlScene::create() { return engine::createWith<DebugDlScene>(); }

// Covers a scene destroyed with a download still held. After onExit the pointer is already null
// and this does nothing.
DebugDlScene::~DebugDlScene() { releaseDownload(); }

std::string DebugDlScene::defaultArchiveUrl() { return SERVER_BASE_URL() + kDefaultArchivePath; }

std::string DebugDlScene::downloadAddress(const std::string& stored) {
    // The two tests are joined before the choice is made: either an empty value or the bare base
    // URL gives the default archive.
    return stored.empty() || stored == SERVER_BASE_URL() ? defaultArchiveUrl() : stored;
}

void DebugDlScene::onEnter() {
    editBoxLayer_ = DebugDlEditBoxTest::create();
    addChild(editBoxLayer_);

    const auto upInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);
    const engine::Rgb8 red{255, 0, 0};
    engine::Button* download = DevToolsControls::createTitleButton("Download", 40, red, engine::Vec2(320, 700));
    download->addTarget(this, &DebugDlScene::touchUpDlButton, upInside);
    addChild(download);
    engine::Button* reset = DevToolsControls::createTitleButton("Reset", 40, red, engine::Vec2(320, 140));
    reset->addTarget(this, &DebugDlScene::touchUpResetButton, upInside);
    addChild(reset);
    engine::Button* back = DevToolsControls::createTitleButton("Back", 40, engine::colors::black, engine::Vec2(320, 60));
    back->addTarget(this, &DebugDlScene::touchUpBackButton, upInside);
    addChild(back);

    VQScene::onEnter();
}

void DebugDlScene::onExit() {
    releaseDownload();
    VQScene::onExit();
}

void DebugDlScene::releaseDownload() {
    if (!download_) return;
    Download* download = download_;
    // The member is cleared before the release, so code reached while the downloader is being
    // destroyed finds no download here.
    download_ = nullptr;
    download->release();  // its destructor cancels a running worker
    if (indicatorShown_) {
        indicatorShown_ = false;
        Loading::dismiss();
    }
}

void DebugDlScene::touchUpDlButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) { startDownload(); }

bool DebugDlScene::startDownload() {
    const std::string address = downloadAddress(DebugSwitches::address(DebugSwitches::DOWNLOAD_URL));
    // Checked before the earlier download is released, so a refused address leaves a running one
    // alone.
    if (!ServerBaseUrl::isAllowedTransportUrl(address)) {
        engine::Log::error("DebugDlScene", "refused download address");
        if (editBoxLayer_) editBoxLayer_->setStatus(kRefusedText);
        return false;
    }
    // An earlier run is ended first, which also dismisses its indicator; doing this after the new
    // one is shown would take that away instead.
    releaseDownload();
    Loading::show();
    indicatorShown_ = true;

    download_ = Download::create();
    // This hold keeps the downloader alive between frames; releaseDownload gives it back.
    download_->retain();
    download_->addDownloadFile(address);
    download_->setCompleteFileDownloadCallBack(this, &DebugDlScene::onDownloadCompleteFile);
    download_->setFinishCallBack(this, &DebugDlScene::onDownloadFinish);
    download_->setFailureCallBack(this, &DebugDlScene::onDownloadFailed);
    // Negative settings become 0 before the cast, since -1 as unsigned would be a huge count.
    download_->setFinishDownloadCount(
        static_cast<unsigned>(std::max(0, GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT))));
    download_->execDownload();
    scheduleUpdate();
    return true;
}

void DebugDlScene::touchUpResetButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    DebugSwitches::setAddress(DebugSwitches::DOWNLOAD_URL, SERVER_BASE_URL());
    // The box shows the full default archive address, not the bare base URL just stored.
    if (editBoxLayer_) editBoxLayer_->showStoredValue(SERVER_BASE_URL());
}

void DebugDlScene::touchUpBackButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    SceneManager::sharedManager()->push(scene_def::TITLE_SCENE);
}

void DebugDlScene::onDownloadCompleteFile(engine::StringValue* /*file*/) {}

void DebugDlScene::onDownloadFinish() {
    unscheduleUpdate();
    // The flag pairs each show with one dismiss, so leaving the screen after a finished run does
    // not dismiss again.
    if (indicatorShown_) {
        indicatorShown_ = false;
        Loading::dismiss();
    }
}

void DebugDlScene::onDownloadFailed() {
    // The shared ending leaves the downloader in place, so its failure text can still be read
    // below.
    onDownloadFinish();
    if (editBoxLayer_) editBoxLayer_->setStatus("Download failed: " + (download_ ? download_->failureText() : ""));
}
