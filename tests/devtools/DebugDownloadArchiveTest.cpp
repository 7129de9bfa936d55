/*
 * Drives the download screen from a typed address to files on disk. A test packs entries into an
 * archive, hands its bytes to the local server, opens the screen on that address and runs frames
 * until the progress flag drops. It then looks at the data directory, the server's request count
 * or the status label to see how the download ended.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/ArchiveServer.h"
#include "app/SceneTestSupport.h"
#include "app/ZipFixture.h"
#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/Download.h"
#include "devtools/DebugDlEditBoxTest.h"
#include "devtools/DebugDlScene.h"
#include "devtools/DevToolsScenes.h"
#include "engine/text/TextLabel.h"

namespace fs = std::filesystem;

namespace {

// The debug download test against archives of a loopback host, unpacked by the real
// downloader into the app's data directory.
class DebugDownloadArchiveTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        DevToolsScenes::registerScenes(SceneManager::sharedManager());
        Download::Timing quick;
        // Four waits of 10 ms keep the retries of a failing download from slowing the test.
        quick.retryWaits = {0.01, 0.01, 0.01, 0.01};
        quick.connectTimeout = 2;
        Download::setTiming(quick);
    }
    void TearDown() override {
        // The timing is shared by the whole process, so the default is put back for later tests.
        Download::setTiming(Download::Timing());
        SceneTest::TearDown();
    }
    void serve(const std::string& path, const std::vector<ZipEntry>& entries) {
        const std::string file = VQFileUtils::writablePathForAppDebug() + "fixture.zip";
        fs::create_directories(fs::path(file).parent_path());
        ASSERT_TRUE(writeZip(file, entries));
        server.put(path, ArchiveServer::Route::of(readWholeFile(file)));
        // The server has its own copy of the bytes by now, so the packed file is removed and
        // cannot be mistaken for a download result.
        fs::remove(file);
    }
    // Gives null when the screen is not running or refuses to start. A download that outlasts the
    // 600 frames still returns the scene, so callers check progress themselves.
    DebugDlScene* downloadFrom(const std::string& path) {
        DebugSwitches::setAddress(DebugSwitches::DOWNLOAD_URL, server.url(path));
        SceneManager::sharedManager()->setFirst(scene_def::DEBUG_DL_SCENE);
        frame(2);
        auto* scene = dynamic_cast<DebugDlScene*>(engine::Director::shared().runningScene());
        if (!scene || !scene->startDownload()) return nullptr;
        for (int i = 0; i < 600 && progress; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return scene;
    }

    ArchiveServer server;
};

}  // namespace

TEST_F(DebugDownloadArchiveTest, ATypedArchiveUnpacksIntoTheAppsDataDirectory) {
    serve("1.zip", {{"texts/debug_dl.txt", "debug download test"}});
    DebugDlScene* scene = downloadFrom("1.zip");
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(progress);
    EXPECT_EQ(readWholeFile(VQFileUtils::writablePathForApp() + "texts/debug_dl.txt"), "debug download test");
    // One request means that the first try succeeded without a retry.
    EXPECT_EQ(server.requests("1.zip"), 1);
}

TEST_F(DebugDownloadArchiveTest, AnArchiveWithADotDotEntryWritesNothingOutsideItsTarget) {
    // The bad entry sits between two good ones, so the missing "after.txt" shows that unpacking
    // stopped there instead of skipping it.
    serve("2.zip", {{"texts/fine.txt", "fine"}, {"../escape.txt", "escaped"}, {"texts/after.txt", "after"}});
    const fs::path target = VQFileUtils::writablePathForApp();
    DebugDlScene* scene = downloadFrom("2.zip");
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(progress);  // given up: the indicator is down and touches are back
    // The path ends in a slash, so the first parent_path() merely strips that: "a/b/" gives "a/b",
    // then "a", which is where "../escape.txt" would land.
    EXPECT_FALSE(fs::exists(target.parent_path().parent_path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(target / "escape.txt"));
    EXPECT_FALSE(fs::exists(target / "texts/after.txt"));
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(scene->getEditBoxLayer()->getStatusLabel()->getString().rfind("Download failed", 0), 0u);
    EXPECT_FALSE(fs::exists(target / Download::kArchiveName));
}

#endif  // VQ_DEV_TOOLS
