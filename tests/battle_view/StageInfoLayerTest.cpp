/*
 * Drives the stage banner layer through a real battle's layer manager and checks the visible
 * results: scene files read, sounds and music queued, the phase requested next, and the nodes left
 * behind. The fixture's showAt builds a battle at a chosen wave, puts the banner layer and a bar
 * on the scene, and registers them with the manager through a small root object. A test then
 * starts a movie or calls the layer directly, steps time with frames, and reads the outcome.
 * Battle, journal, settings and audio queue are shared state, so the order of building, clearing
 * and measuring matters. A separate test compares the countdown's text with printf.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "app/data/DebugSwitches.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/ATManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "app/widgets/TimeCounter.h"
#include "battle_view/BattleATLayer.h"
#include "battle_view/BattleEndCountLayer.h"
#include "battle_view/StageInfoLayer.h"
#include "engine/core/Values.h"
#include "engine/platform/Settings.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/BitmapFontLabel.h"

namespace {

using engine::RefPtr;

// The root layer as the layer manager sees it: the banner layer and a bar with its
// end-count node.
struct BannerRoot : BattleLayerViews {
    StageInfoLayer* info = nullptr;
    BattleATLayer* bar = nullptr;
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return nullptr; }
    BattleATViews* getATLayer() override { return bar; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return nullptr; }
    BattleStageInfoViews* getStageInfoLayer() override { return info; }
};

class StageInfo : public OverlayTest {
protected:
    // The three banner scene files must be available before a test starts a movie, because which
    // of them gets read is what several tests check.
    void SetUp() override {
        OverlayTest::SetUp();
        for (const char* f : {StageInfoLayer::kStageNumberFile, StageInfoLayer::kEmergencyFile,
                              StageInfoLayer::kBattleStartFile})
            usePackagedAssets({f});
    }
    // The layer manager holds a pointer to root, a member of this fixture. It is cleared before
    // the base teardown so that nothing reaches root once the fixture is gone. A battle may not
    // exist here, hence the null check.
    void TearDown() override {
        if (BattleSystem* s = BattleSystem::existingSystem()) s->getLayerManager()->setBattleLayer(nullptr);
        OverlayTest::TearDown();
    }
    // A battle of `waves` waves running wave `index`; then the banner layer on the scene.
    StageInfoLayer* showAt(int index, int waves, Overrides stage = {}, std::vector<engine::RefDict*> waveData = {}) {
        while (static_cast<int>(waveData.size()) < waves) waveData.push_back(dict({}));
        // Wave records have been padded with empty ones by now, so a caller may pass none. The
        // index goes in last and is therefore set after the caller's own keys.
        std::vector<std::pair<const char*, engine::RefObject*>> keys(stage.begin(), stage.end());
        keys.push_back({"battle_stage_index", I(index)});
        buildStageWith(keys, waveData);
        StageInfoLayer* layer = StageInfoLayer::create();
        layer->setup();
        scene->addChild(layer);
        // root only borrows these two nodes. Each call of showAt overwrites both pointers, so the
        // manager reaches the newest pair.
        root.info = layer;
        root.bar = BattleATLayer::create();
        // The bar gets its end-count node by hand, under the tag by which the bar looks it up. Its
        // width of 60 matters to the countdown test, which expects x to be 30, half of it.
        auto* countNode = engine::Node::create();
        countNode->setContentSize(engine::Size(60, 40));
        root.bar->addChild(countNode, 0, BattleATLayer::kBattleEndCountTag);
        scene->addChild(root.bar);
        battle()->getLayerManager()->setBattleLayer(&root);
        battle()->changePhase(0);
        // Cleared last, so that the journal holds only what the test itself causes and none of the
        // reads made while building the scene.
        engine::Journal::shared().clear();
        return layer;
    }
    void buildStageWith(const std::vector<std::pair<const char*, engine::RefObject*>>& keys,
                        std::vector<engine::RefDict*> waves) {
        // The stage record again, with these keys laid over it.
        buildBattle({}, waves);
        // battle_count follows the number of wave records, so the two cannot disagree unless a key
        // laid over the record replaces it.
        engine::RefDict* stage = dict({{"key", S("k")}, {"battle_count", I(static_cast<long long>(waves.size()))}});
        for (const auto& k : keys) stage->set(k.first, k.second);
        data()->getStageData()->setupWithData(stage);
    }
    // Returns the path of every scene file read since the journal was last cleared, in journal
    // order. Comparing the whole list also catches an extra read.
    static std::vector<std::string> bannersRead() {
        std::vector<std::string> files;
        for (const auto& e : engine::Journal::shared().find("scenefile", "read")) files.push_back(e.field("path"));
        return files;
    }
    // Gives "" both when there is no banner and when its child 1 is not a bitmap label. An
    // expected "" therefore proves little alone; the check of the file read tells which banner
    // appeared.
    static std::string bannerText(StageInfoLayer* layer) {
        engine::Node* banner = layer->getChildByTag(StageInfoLayer::BANNER_TAG);
        auto* label = banner ? dynamic_cast<engine::BitmapFontLabel*>(banner->getChildByTag(1)) : nullptr;
        return label ? label->getString() : "";
    }

    BannerRoot root;
};

// index counts from 0 while the label counts from 1: index 1 of 3 waves reads "STAGE 2/3". The
// emergency file belongs to the last wave, where index + 1 equals waves.
struct BannerCase {
    int index, waves;
    const char* file;
    const char* text;  // the stage-number label; "" for the others
    bool alarm;
};

TEST_F(StageInfo, TheWaveChoosesItsBanner) {
    const BannerCase cases[] = {
        {0, 1, StageInfoLayer::kEmergencyFile, "", true},  // one wave: the emergency at once
        {0, 3, StageInfoLayer::kStageNumberFile, "STAGE 1/3", false},
        {1, 3, StageInfoLayer::kStageNumberFile, "STAGE 2/3", false},
        {2, 3, StageInfoLayer::kEmergencyFile, "", true},
    };
    for (const auto& c : cases) {
        StageInfoLayer* layer = showAt(c.index, c.waves);
        battle()->getLayerManager()->startMovieOfStageInfo();
        EXPECT_EQ(bannersRead(), (std::vector<std::string>{c.file})) << c.index << "/" << c.waves;
        EXPECT_EQ(bannerText(layer), c.text);
        EXPECT_EQ(effectsPlayed("se/alerm.mp3"), c.alarm ? 1u : 0u);
        EXPECT_TRUE(layer->isPlayingCCB());
        // The layer is taken off the scene before the next case adds its own.
        layer->removeFromParent();
    }
}

TEST_F(StageInfo, TheEmergencyBannerStopsTheMusicAndStartsTheWavesOwnLater) {
    showAt(0, 1);
    battle()->getLayerManager()->startMovieOfStageInfo();
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopAllEffects").empty());
    const auto& queue = AudioManager::sharedManager()->queue();
    bool music = false;
    // File, delay and kind must all match: the right track queued at once, or queued as an effect,
    // leaves the flag false.
    for (const auto& q : queue)
        if (q.file == "sounds/app/bgm/battle91.mp3") music = q.delay == 3.0f && q.kind == AudioManager::KIND_BGM;
    EXPECT_TRUE(music) << "without a BGM id the emergency music starts after 3 s";
}

// The wave's own track is written as "" because its file name is known only at run time, through
// the audio manager's mapping.
struct BannerMusicCase {
    int index, waves;
    bool versus;
    long long bgm;  // the running wave's; 0 for none
    std::vector<std::pair<std::string, float>> music;  // queued music: file ("" for the wave's) and delay
};

TEST_F(StageInfo, TheBannerStartsTheWavesMusic) {
    const BannerMusicCase cases[] = {
        {0, 3, false, 1101, {{"", 0.0f}}},
        {0, 3, false, 0, {}},
        {0, 1, true, 1101, {{"", 0.0f}}},
        {0, 1, true, 0, {}},
        {0, 1, false, 1101, {{"", 3.0f}}},  // the emergency's alarm first
        {0, 1, false, 0, {{"sounds/app/bgm/battle91.mp3", 3.0f}}},
    };
    for (const auto& c : cases) {
        std::vector<engine::RefDict*> waves;
        // Every wave gets the same BGM id, so a case says whether the wave's music is used, not
        // which wave's record was read.
        for (int i = 0; i < c.waves; ++i) waves.push_back(dict({{"bgm", I(c.bgm)}}));
        if (c.versus) {
            showAt(c.index, c.waves, {{"battle_type", I(1)}}, waves);
        } else {
            showAt(c.index, c.waves, {}, waves);
        }
        AudioManager* audio = AudioManager::sharedManager();
        // Earlier entries may still be in the shared queue. Remembering its length here limits the
        // check to what this movie adds.
        const size_t queued = audio->queue().size();
        if (c.versus) {
            battle()->getLayerManager()->startMovieOfPVPStageInfo();
        } else {
            battle()->getLayerManager()->startMovieOfStageInfo();
        }
        std::vector<std::pair<std::string, float>> music;
        for (size_t i = queued; i < audio->queue().size(); ++i) {
            const auto& q = audio->queue()[i];
            if (q.kind != AudioManager::KIND_BGM) continue;
            // With id 0 there is no track to look up, so the queued file keeps its real name. That
            // is how the fallback case can expect battle91.mp3 by name with its 3 s delay.
            const bool wavesOwn = c.bgm != 0 && q.file == audio->getFilenameWithMappingNo(static_cast<int>(c.bgm));
            music.push_back({wavesOwn ? "" : q.file, q.delay});
        }
        EXPECT_EQ(music, c.music) << c.index << "/" << c.waves << (c.versus ? " versus" : "") << " bgm " << c.bgm;
        root.info->removeFromParent();
    }
}

TEST_F(StageInfo, AVersusBattleShowsTheBattleStartBannerAndWaitsForItsTimeline) {
    StageInfoLayer* layer = showAt(0, 1, {{"battle_type", I(1)}});
    // Confirms that battle_type 1 took effect; otherwise the checks below would concern an
    // ordinary battle.
    ASSERT_TRUE(battle()->isPVP());
    battle()->getLayerManager()->startMovieOfPVPStageInfo();
    EXPECT_EQ(bannersRead(), (std::vector<std::string>{StageInfoLayer::kBattleStartFile}));
    EXPECT_TRUE(battle()->getLayerManager()->isPlayingStageInfoCCB());
    // A frame is 1/30 s, so 60 frames make 2.0 s and the 61st takes the timeline past its end.
    frames(61);  // the placeholder's 2.0 s
    EXPECT_FALSE(layer->isPlayingCCB());
    EXPECT_EQ(requested(), 0) << "no end message in a versus battle";
}

// The layer's completion callback is called by hand and no frames run, so the playing flag can
// change only through the name passed in.
TEST_F(StageInfo, OnlyTheDefaultTimelineEndsThePlaying) {
    StageInfoLayer* layer = showAt(0, 3);
    layer->playCCBOfStageStart(1, 3);
    layer->completedAnimationSequenceNamed("Other");
    EXPECT_TRUE(layer->isPlayingCCB());
    layer->completedAnimationSequenceNamed("Default Timeline");
    EXPECT_FALSE(layer->isPlayingCCB());
}

TEST_F(StageInfo, TheBannerPhaseEndsFourSecondsOfBattleTimeAfterTheStart) {
    StageInfoLayer* layer = showAt(0, 3);
    battle()->getLayerManager()->startMovieOfStageInfo();
    // 119 frames are about 3.97 s and the two more below reach about 4.03 s. The 4 s mark is
    // bracketed, so rounding in the summed frame times cannot decide the result.
    frames(119);
    EXPECT_NE(layer->getChildByTag(StageInfoLayer::BANNER_TAG), nullptr);
    EXPECT_EQ(requested(), 0);
    frames(2);
    EXPECT_EQ(layer->getChildByTag(StageInfoLayer::BANNER_TAG), nullptr);
    EXPECT_EQ(requested(), BattleSystem::PHASE_STAGE_INFO_FINISH);
}

TEST_F(StageInfo, TheTutorialsDelayIsItsMoviesLastEntry) {
    StageInfoLayer* layer = showAt(0, 3);
    battle()->getLayerManager()->tutoStartMovieOfStageInfoToAfter();  // ... "end" 0.5 s, added last
    // 14 frames are about 0.47 s, just short of the last entry's 0.5 s; the 15th reaches it.
    frames(14);
    EXPECT_EQ(requested(), 0);
    frames(1);
    EXPECT_EQ(requested(), BattleSystem::PHASE_STAGE_INFO_FINISH);

    // Back to phase 0 first, so that the second expectation concerns a new request and not the one
    // just seen.
    battle()->changePhase(0);
    layer->sendMessageByMoveStageEndWithInterval(dict({}));  // no "actions": at once
    frames(1);
    EXPECT_EQ(requested(), BattleSystem::PHASE_STAGE_INFO_FINISH);
}

TEST_F(StageInfo, ASpecialBossBringsItsOwnEmergencyBanner) {
    // The plist is named after the boss's card id, 59001, and points to the banner scene. That
    // scene is put in memory below, so the path can be read.
    env.writeAsset("boss_conf/59001.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                   "<key>EmargencyFilePath</key><string>ccbi/boss/Emergency.ccbi</string></dict></plist>");
    engine::MemorySceneFiles::shared().put("ccbi/boss/Emergency.ccbi",
                                           R"({"format": "vq-scene", "version": 1, "root": {"base": "Layer"}})");
    engine::RefDict* boss = characterSetup(record({{"m_card_id", I(59001)}, {"sboss_type", S("1")}}));
    showAt(0, 1, {{"sbosses", array({dict({{"no", I(1)}, {"sboss_no", I(1)}})})}},
           {dict({{"vss", array({boss})}})});
    // The boss needs an entry in the stage's sbosses as well as in the wave's vss. Stopping here
    // separates a setup that did not register it from a wrong choice of banner.
    ASSERT_NE(data()->getSpecialBossByStageIndex(0), nullptr);
    battle()->getLayerManager()->startMovieOfStageInfo();
    EXPECT_EQ(bannersRead(), (std::vector<std::string>{"ccbi/boss/Emergency.ccbi"}));
}

TEST_F(StageInfo, ALimitedWaveShowsItsCountdownOnTheBar) {
    StageInfoLayer* layer = showAt(0, 1);
    BattleEndMonitor* monitor = battle()->getEndMonitor();
    layer->setupStageStart();
    EXPECT_EQ(layer->getBattleEndCountLayer(), nullptr) << "no limit, no countdown";

    monitor->startMonitorOfTimer(2.0f, TimeCounter::TIME_INVALID);
    monitor->startMonitorOfWait(1.0f, 100.0f, -1.0f);  // both: the wait is shown
    layer->setupStageStart();
    BattleEndCountLayer* count = layer->getBattleEndCountLayer();
    ASSERT_NE(count, nullptr);
    // The countdown hangs on the bar's node, not on the banner layer. That is why the end of this
    // test checks both the layer's pointer and the node's children after setupNextStage.
    EXPECT_EQ(count->getParent(), root.bar->getBattleEndCountNode());
    EXPECT_FLOAT_EQ(count->getPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(count->getPosition().y, 16.0f);
    EXPECT_FLOAT_EQ(count->getContentSize().height, 60.0f);
    // One frame runs before the label is read, so the text checked is that of a running countdown.
    frames(1);
    EXPECT_EQ(count->getCountLabel()->getString(), "010");

    layer->setupNextStage();
    EXPECT_EQ(layer->getBattleEndCountLayer(), nullptr);
    EXPECT_EQ(root.bar->getBattleEndCountNode()->getChildrenCount(), 0u);
}

TEST_F(StageInfo, TheTimeCountdownStopsAtZero) {
    StageInfoLayer* layer = showAt(0, 1);
    BattleEndMonitor* monitor = battle()->getEndMonitor();
    monitor->startMonitorOfTimer(2.0f, TimeCounter::TIME_INVALID);
    monitor->startUpdate();
    layer->setupStageStart();
    BattleEndCountLayer* count = layer->getBattleEndCountLayer();
    ASSERT_NE(count, nullptr);
    EXPECT_FLOAT_EQ(count->getContentSize().width, 50.0f);
    frames(1);
    EXPECT_EQ(count->getCountLabel()->getString(), "002");
    // 150 steps of 1/30 s are 5 s against a limit of 2 s, so the countdown spends about 3 s past
    // its end. The monitor is advanced by hand in step with the frames, and each frame is checked
    // because a minus sign might show only briefly.
    for (int i = 0; i < 150; ++i) {
        monitor->update(1.0f / 30);
        frames(1);
        ASSERT_EQ(count->getCountLabel()->getString().find('-'), std::string::npos) << i;
    }
    EXPECT_EQ(count->getCountLabel()->getString(), "000");
}

// The countdown reads as "%03.0f" of the seconds and "%03d" of the count would print it,
// halves rounded to even, large and negative values included.
TEST(EndCountText, ReadsAsPrintfWouldPrintIt) {
    // The C library serves as the reference. The argument's type must fit the format: a double for
    // "%03.0f", an int for "%03d".
    auto printed = [](const char* format, auto value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    // Halves go to the even neighbour: 0.5 gives "000", 1.5 and 2.5 both give "002", 99.5 and
    // 100.5 both give "100". A minus sign survives rounding to zero and counts towards the width,
    // so -0.4 gives "-00". 3e18 is far beyond an int, and infinities and NaN have no digits to
    // pad.
    const float seconds[] = {0.0f,  -0.0f,  0.4f,   0.5f,   1.5f,    2.5f,   9.49f,  99.5f,  100.5f, 180.0f,
                             999.4f, 999.5f, 1234.5f, 1e9f, 3e18f, -0.4f, -2.5f, -300.0f, INFINITY, -INFINITY, NAN};
    for (float s : seconds)
        EXPECT_EQ(BattleEndCountLayer::limitTimeText(s), printed("%03.0f", static_cast<double>(s))) << s;
    // Sweeps the values a countdown passes through at 30 frames a second. ASSERT stops at the
    // first mismatch instead of reporting thousands.
    for (float s = 0; s < 200; s += 1.0f / 30) {
        ASSERT_EQ(BattleEndCountLayer::limitTimeText(s), printed("%03.0f", static_cast<double>(s))) << s;
    }
    // The width is a minimum and includes the sign: -1 gives "-01", while 1000 keeps its four
    // digits. INT_MIN is listed because its positive counterpart does not fit in an int.
    for (int count : {0, 1, 7, 10, 99, 100, 999, 1000, 123456, INT_MAX, -1, -10, -100, INT_MIN})
        EXPECT_EQ(BattleEndCountLayer::limitWaitText(count), printed("%03d", count)) << count;
}

TEST_F(StageInfo, WithoutACountNodeThereIsNoCountdown) {
    StageInfoLayer* layer = showAt(0, 1);
    // The node is removed while a wait limit is running, so its absence alone accounts for the
    // missing countdown.
    root.bar->removeChildByTag(BattleATLayer::kBattleEndCountTag);
    battle()->getEndMonitor()->startMonitorOfWait(1.0f, 100.0f, -1.0f);
    layer->setupStageStart();
    EXPECT_EQ(layer->getBattleEndCountLayer(), nullptr);
}

TEST_F(StageInfo, DebugLabelsOnlyWithTheSwitchInADeveloperBuild) {
    // Both settings are stored before showAt, since its call of setup creates the labels.
    // "Continue 2/3" joins the count stored here with the stage's continue_limit.
    engine::Settings::shared().setBool(DebugSwitches::BATTLE_SYSTEM_PARAMETERS, true);
    engine::Settings::shared().setInt("battleContinueCount", 2);
    StageInfoLayer* layer = showAt(0, 1, {{"continue_limit", I(3)}});
    frames(1);
    auto* cont = dynamic_cast<engine::BitmapFontLabel*>(layer->getChildByTag(StageInfoLayer::CONTINUE_LABEL_TAG));
    auto* wait = dynamic_cast<engine::BitmapFontLabel*>(layer->getChildByTag(StageInfoLayer::WAIT_AND_TIME_LABEL_TAG));
    // In a build that does not honour the switches, the label checks are passed over and just the
    // release half below has anything to prove.
    if (DebugSwitches::honoured()) {
        ASSERT_NE(cont, nullptr);
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(cont->getString(), "Continue 2/3");
        EXPECT_EQ(wait->getString(), "Total Wait: 0000  Time: 0000");
        layer->setup();  // again: the labels are replaced, not doubled
        size_t tagged = 0;
        for (engine::Node* c : layer->getChildren()) tagged += c->getTag() == StageInfoLayer::CONTINUE_LABEL_TAG;
        EXPECT_EQ(tagged, 1u);
    }
    layer->removeFromParent();

    // The switch in the settings stays on, so the labels can be absent only because the build
    // counts as a release.
    DebugSwitches::simulateReleaseBuildForTests(true);
    layer = showAt(0, 1);
    frames(1);
    EXPECT_EQ(layer->getChildByTag(StageInfoLayer::CONTINUE_LABEL_TAG), nullptr);
    EXPECT_EQ(layer->getChildByTag(StageInfoLayer::WAIT_AND_TIME_LABEL_TAG), nullptr);
    // The simulated release state is global and would otherwise carry over into tests that run
    // later in the same process.
    DebugSwitches::simulateReleaseBuildForTests(false);
}

}  // namespace
