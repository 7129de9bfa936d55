/*
 * Gives the result tests a ready engine and a way to drive the page without waiting for real
 * animation time. SetUp puts files and registrations in place, then open() scripts the server's
 * reply, switches to the result scene and runs the first frames. From there a test looks up nodes
 * by type in the tree, ends timelines by name to move the page on, and checks the effects through
 * the engine's journal. The journal helpers only read, so they can be called at any point in a
 * test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/FakeBattleHousekeeping.h"
#include "app/RecordingScene.h"
#include "app/SceneTestSupport.h"
#include "app/sound/AudioManager.h"
#include "app/sound/VQAudioEngine.h"
#include "app/web/WebScene.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/Journal.h"
#include "result/BattleResultScene.h"

// A result scene on a scripted server with the packaged result scene files, a sound mapping
// for the result's sounds and a battle store that notes its calls.
class ResultSceneTest : public SceneTest {
protected:
    // Used both as the scene's access URL and as the path open() answers, so the scripted reply
    // meets the request.
    static constexpr const char* kPath = "result/quest/7";

    void SetUp() override {
        SceneTest::SetUp();
        battle = std::make_unique<FakeBattleHousekeeping>();
        battle->install();
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Contact", "BattleResultLayer_001",
                    "BattleResultLayer_002", "PvPBRStartLayer_002"});
        // The asset root starts out fresh, so a file the pages load has to be listed here. A name
        // missing from the pack fails the test and skips the names after it, yet SetUp carries on,
        // because the assertion returns only from the helper.
        usePackagedAssets({"ccbi/battleresult/BattleResultLayer.ccbi",
                           "ccbi/battleresult/BRHeaderLayer.ccbi",
                           "ccbi/battleresult/BRMaskLayer.ccbi",
                           "ccbi/battleresult/BRStartLayer.ccbi",
                           "ccbi/battleresult/BRLevelUpLayer.ccbi",
                           "ccbi/battleresult/BRUnitNode.ccbi",
                           "ccbi/battleresult/BRMateNode.ccbi",
                           "ccbi/battleresult/BREquipNode.ccbi",
                           "ccbi/battleresult/BRRecipeNode.ccbi",
                           "ccbi/battleresult/BRUnitAndMateLayer.ccbi",
                           "ccbi/battleresult/BREquipAndRecipeLayer.ccbi",
                           "ccbi/battleresult/BRUnitDetailLayer.ccbi",
                           "ccbi/battleresult/BREquipDetailLayer.ccbi",
                           "ccbi/battleresult/BRFirstClearLayer.ccbi",
                           "ccbi/battleresult/BRRewardLayer.ccbi",
                           "ccbi/battleresult/PvPBRRewardLayer.ccbi",
                           "ccbi/battleresult/BRFriendLayer.ccbi",
                           "ccbi/battleresult/PvPBattleResultLayer.ccbi",
                           "ccbi/battleresult/PvPBRStartLayer.ccbi",
                           "ccbi/battleresult/PvPBRWinMarkNode.ccbi",
                           "ccbi/battleresult/PvPBRFooterNode.ccbi",
                           "ccbi/battleresult/DeepDungeonResultLayer.ccbi",
                           "images/common/empty.png",
                           "phtml/sp/image/card/ss/100421.png",
                           "phtml/sp/image/eq/ss/7030.png",
                           "phtml/images/items/medal.png"});
        // The paths here are the ones tests compare with the journal: key 504 gives
        // "sounds/web/se/popup.mp3", the string passed to soundsQueued().
        env.writeWritable("AppData/sounds/mapping.plist",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                          "<key>6</key><string>sounds/web/bgm/result.mp3</string>"
                          "<key>203</key><string>sounds/web/se/gauge.mp3</string>"
                          "<key>504</key><string>sounds/web/se/popup.mp3</string>"
                          "<key>1014</key><string>sounds/web/se/count.mp3</string>"
                          "</dict></plist>");
        AudioManager::sharedManager()->init();
        SceneManager* scenes = SceneManager::sharedManager();
        scenes->registerScene(scene_def::WEB_SCENE, RecordingScene::creator("web"));
        BattleResultScene::registerScenes(scenes);
        BattleResultScene::_accessUrl = kPath;
    }
    void TearDown() override {
        // Both are let go before the base teardown; as members they would otherwise live until the
        // fixture itself is destroyed, past the engine's teardown.
        scene_.reset();
        battle.reset();
        SceneTest::TearDown();
    }

    // Opens the result scene on the reply and lets it read it; the scene is kept alive past
    // its replacement.
    BattleResultScene* open(const std::string& reply) {
        // The reply has to be scripted before the scene is replaced and the frames run.
        answer(kPath, reply);
        scene_ = SceneManager::sharedManager()->replace(scene_def::BATTLE_RESULT_SCENE);
        frame(2);
        // Null when the scene is of another type, so callers check it. The pointer is borrowed
        // from scene_ and holds until the next open() or TearDown.
        return dynamic_cast<BattleResultScene*>(scene_.get());
    }

    // The first node of class T under the node, depth first.
    template <class T>
    static T* find(engine::Node* node) {
        // The starting node itself is never a match. A child is tested before its descendants, and
        // its whole subtree before its next sibling.
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* below = find<T>(child)) return below;
        }
        return nullptr;
    }
    template <class T>
    static std::vector<T*> findAll(engine::Node* node) {
        std::vector<T*> found;
        if (node)
            for (engine::Node* child : node->getChildren()) {
                if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
                // The search goes on below a match too, so nested nodes of the same type are all
                // returned, outer ones first.
                for (T* below : findAll<T>(child)) found.push_back(below);
            }
        return found;
    }
    template <class T>
    T* onScreen() const {
        return find<T>(engine::Director::shared().runningScene());
    }

    // Ends the node's running (or named) timeline at once, as the file's time would.
    static void complete(engine::Node* root, const std::string& name) {
        engine::TimelinePlayer* player = engine::TimelinePlayer::of(root);
        // A failed assertion leaves only this helper; the calling test runs on, marked as failed.
        ASSERT_NE(player, nullptr);
        player->completeNow(name);
    }
    static std::string running(engine::Node* root) {
        engine::TimelinePlayer* player = root ? engine::TimelinePlayer::of(root) : nullptr;
        return player ? player->runningTimelineName() : "(none)";
    }

    // Timelines run on the node, in order, from the journal.
    static std::vector<std::string> timelinesRun() {
        std::vector<std::string> names;
        for (const auto& e : engine::Journal::shared().find("scenefile", "runTimeline"))
            names.push_back(e.field("name"));
        return names;
    }
    static int soundsQueued(const std::string& file) {
        int n = 0;
        // The comparison adds 1 or 0. Looped plays count as well, since the loop field is not
        // looked at.
        for (const auto& e : engine::Journal::shared().find("audio", "playEffect")) n += e.field("path") == file;
        return n;
    }

    // Picture names asked of the texture cache, in order.
    static std::vector<std::string> picturesAsked() {
        std::vector<std::string> names;
        for (const auto& e : engine::Journal::shared().find("texture", "request")) names.push_back(e.field("name"));
        return names;
    }
    static bool asked(const std::string& name) {
        // The whole name must match: "100421.png" does not find
        // "phtml/sp/image/card/ss/100421.png".
        for (const std::string& n : picturesAsked())
            if (n == name) return true;
        return false;
    }

    std::unique_ptr<FakeBattleHousekeeping> battle;
    engine::RefPtr<VQScene> scene_;
};
