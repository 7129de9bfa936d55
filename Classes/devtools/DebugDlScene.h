#pragma once

#include <string>

#include "app/framework/VQScene.h"

namespace engine {
class RefObject;
class StringValue;
enum class ControlEvent : unsigned;
}  // namespace engine

class DebugDlEditBoxTest;
class Download;

// Scene 42: fetches and unpacks the one archive at "downloadUrl" with the start-up
// downloader. An empty stored value, or the bare base URL that Reset stores, fetches the
// default archive; an address that is neither https nor an allowed plain http is refused.
// A failed run gives up after the downloader's bounded tries and shows why.
class DebugDlScene : public VQScene {
public:
    static constexpr const char* kDefaultArchivePath = "data/debug/1.zip";
    static constexpr const char* kRefusedText = "Download refused: not an allowed http(s) address";

    static DebugDlScene* create();
    ~DebugDlScene() override;
    void onEnter() override;
    // Releases the download, cancelling one that still runs.
    void onExit() override;

    // SERVER_BASE_URL + "data/debug/1.zip".
    static std::string defaultArchiveUrl();
    // What a stored "downloadUrl" fetches.
    static std::string downloadAddress(const std::string& stored);

    DebugDlEditBoxTest* getEditBoxLayer() const { return editBoxLayer_; }
    Download* getDownload() const { return download_; }

    void touchUpDlButton(engine::RefObject* sender, engine::ControlEvent event);
    void touchUpResetButton(engine::RefObject* sender, engine::ControlEvent event);
    // Pushes a new title over this screen.
    void touchUpBackButton(engine::RefObject* sender, engine::ControlEvent event);
    // False when the address was refused.
    bool startDownload();

    // --- Downloader callbacks
    void onDownloadCompleteFile(engine::StringValue* file);
    void onDownloadFinish();
    void onDownloadFailed();

private:
    void releaseDownload();

    DebugDlEditBoxTest* editBoxLayer_ = nullptr;  // a child
    Download* download_ = nullptr;                // retained
    bool indicatorShown_ = false;
};
