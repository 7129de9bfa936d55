/*
 * Feeds the battle's root layer with hand-written scene files or altered battle data, then steps
 * the game frame by frame and reads back phases, layers, log lines and the stored result. A test
 * puts its scene file into the shared memory store, or sets its debug switches, before
 * startBattle, because the root is made on a frame that follows. The JSON is built from the inside
 * out: single placeholders, their comma-separated list, then the root around them. One fixture
 * swaps in a root without a loading screen; the other keeps the scene as the game registers it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BattleSceneSupport.h"
#include "app/data/DebugSwitches.h"
#include "app/server/PostData.h"
#include "battle/BattleStageData.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/input/TouchDispatcher.h"
#include "app/framework/ModalLayer.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/text/TextLabel.h"

using namespace battlescene;

namespace {

// The root's scene file with its placeholders as a test writes them.
std::string rootFile(const std::string& placeholders, const std::string& rootClass = "BattleLayer") {
    // The placeholder text goes into the children array unchanged, so the caller supplies the
    // commas between nodes. A class other than the default gives a well-formed file in which the
    // game finds no battle root.
    return R"({"format": "vq-scene", "version": 1, "root": {"base": "Layer", "class": ")" + rootClass +
           R"(", "size": [640, 960], "children": [)" + placeholders + "]}}";
}

// The closing brace in the second piece ends the member object, while the node itself stays open
// until the return; that is what lets the optional keys be appended. With base Sprite and no aid
// the node ends in the member, then the file key, then the brace. The aid is a child sprite with
// tag 77, the tag by which a test looks it up later.
std::string placeholder(const std::string& member, const std::string& base = "Layer", bool aid = false) {
    std::string node = R"({"base": ")" + base + R"(", "size": [640, 100], "member": {"target": "root", "name": ")" +
                       member + "\"}";
    if (base == "Sprite") node += R"(, "file": "images/common/empty.png")";
    if (aid) node += R"(, "children": [{"base": "Sprite", "file": "images/common/empty.png", "tag": 77}])";
    return node + "}";
}

// Joins the five placeholders the root expects. A name in skip is left out, and the one in
// spriteFor becomes a Sprite; the empty defaults match none of the names, so all five come out as
// layers.
std::string allPlaceholders(bool aids, const std::string& skip = "", const std::string& spriteFor = "") {
    std::string out;
    for (const char* member : {BattleLayer::kStagePlaceholder, BattleLayer::kATPlaceholder,
                               BattleLayer::kPartyStatusPlaceholder, BattleLayer::kBattleInfoPlaceholder,
                               BattleLayer::kStageInfoPlaceholder}) {
        // One side is a std::string, so this compares the characters and not the pointers.
        if (member == skip) continue;
        // The comma depends on the text so far and not on the position in the list. When the first
        // name is skipped, the second one still finds an empty string and gets no leading comma.
        if (!out.empty()) out += ",";
        out += placeholder(member, member == spriteFor ? "Sprite" : "Layer", aids);
    }
    return out;
}

// Tells only that something exists at the path; a folder there counts as well. A test that puts a
// folder in that place has to read a value of the body instead.
bool postStored() { return std::filesystem::exists(PostData::getWritePath()); }

// A root whose loading screen cannot be made, counting its battle starts.
class NoLoadingRoot : public BattleLayer {
public:
    static NoLoadingRoot* create() { return engine::createWith<NoLoadingRoot>(); }
    static int starts;
    // Returning null makes the root carry on without its loading screen, the case this class
    // exists for.
    BattleDataSettingLayer* createDataSettingLayer() override { return nullptr; }
    // Counts the call and then hands on to the real setup, so that the battle still goes ahead and
    // the test can tell one start from two.
    void setupForBattleStart() override {
        ++starts;
        BattleLayer::setupForBattleStart();
    }
};
int NoLoadingRoot::starts = 0;

class RootSetup : public BattleSceneTest {};

// Registers the battle scene with NoLoadingRoot as its root. SetUp calls the hook below for each
// test.
class WithoutLoadingScreen : public BattleSceneTest {
protected:
    void registerBattleScene(SceneManager* scenes) override {
        // The counter is static and outlives a test, so it goes back to zero before the scene can
        // make a new root.
        NoLoadingRoot::starts = 0;
        registerSubstitutedScene<NoLoadingRoot>(scenes);
    }
};

}  // namespace

// The AT placeholder is written as a Sprite here. The root must still be created with its other
// placeholders assigned, and the misfit shows up as a null member and a log line. No frame is
// stepped, so the test opens its own pool scope.
TEST_F(RootSetup, PlaceholderOfTheWrongKindIsLoggedAndStaysNull) {
    engine::MemorySceneFiles::shared().put(BattleLayer::kCcbiFile,
                                           rootFile(allPlaceholders(false, "", BattleLayer::kATPlaceholder)));
    engine::PoolScope pool;
    BattleLayer* layer = BattleLayer::createFromCcbi();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getATPlaceholder(), nullptr);
    EXPECT_NE(layer->getStagePlaceholder(), nullptr);
    EXPECT_NE(layer->getBattleInfoPlaceholder(), nullptr);
    EXPECT_TRUE(engine::Log::contains("_ccbATLayer is no layer"));
    // Another target or an unknown name is refused.
    EXPECT_FALSE(layer->onAssignCCBMemberVariable(nullptr, BattleLayer::kStagePlaceholder, engine::Layer::create()));
    EXPECT_FALSE(layer->onAssignCCBMemberVariable(layer, "_ccbOther", engine::Layer::create()));
}

TEST_F(RootSetup, EditingAidsGoFromThePartyStatusAndStageInfoPlaceholdersOnly) {
    engine::MemorySceneFiles::shared().put(BattleLayer::kCcbiFile, rootFile(allPlaceholders(true)));
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_INIT_FINISH));
    BattleLayer* layer = root();
    ASSERT_NE(layer, nullptr);
    // Pairs a placeholder with the layer the root made for it and says whether the tag 77 sprite
    // should survive. The battle-information placeholder has no made layer to compare, so it is
    // checked after the loop.
    struct Case {
        engine::Layer* placeholder;
        engine::Node* made;
        bool aidStays;
    } cases[] = {
        {layer->getStagePlaceholder(), layer->getStageLayer(), true},
        {layer->getATPlaceholder(), layer->getATLayer(), true},
        {layer->getPartyStatusPlaceholder(), layer->getPartyStatusLayer(), false},
        {layer->getStageInfoPlaceholder(), layer->getStageInfoLayer(), false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.placeholder, nullptr);
        ASSERT_NE(c.made, nullptr);
        EXPECT_EQ(c.made->getParent(), c.placeholder);
        EXPECT_EQ(c.placeholder->getChildByTag(77) != nullptr, c.aidStays);
        EXPECT_EQ(c.made->getPosition().x, 0.0f);
        EXPECT_EQ(c.made->getPosition().y, 0.0f);
    }
    // The battle-information placeholder is kept, with nothing in it but its aid.
    EXPECT_NE(layer->getBattleInfoPlaceholder()->getChildByTag(77), nullptr);
}

// The values differ between x and y, so a swapped or half-copied pair would show: scale 2 by 0.5,
// anchor 0.5 by 1. Position is the exception to the copying. The layer starts at (7, 9) and the
// placeholder at (40, 50), and the result must be (0, 0), since a made layer sits inside its
// placeholder and would otherwise be shifted twice.
TEST_F(RootSetup, LayersTakeThePlaceholdersSizeAnchorScaleAndVisibility) {
    engine::PoolScope pool;
    BattleLayer* layer = BattleLayer::create();
    engine::Layer* placeholder = engine::Layer::create();
    placeholder->setContentSize(engine::Size(300, 120));
    placeholder->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    placeholder->setScaleX(2.0f);
    placeholder->setScaleY(0.5f);
    placeholder->setVisible(false);
    placeholder->setPosition(40, 50);
    engine::Layer* made = engine::Layer::create();
    made->setPosition(7, 9);
    layer->copyLayerProperty(made, placeholder);
    EXPECT_EQ(made->getContentSize().width, 300.0f);
    EXPECT_EQ(made->getContentSize().height, 120.0f);
    EXPECT_EQ(made->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(made->getAnchorPoint().y, 1.0f);
    EXPECT_EQ(made->getScaleX(), 2.0f);
    EXPECT_EQ(made->getScaleY(), 0.5f);
    EXPECT_FALSE(made->isVisible());
    EXPECT_EQ(made->getPosition().x, 0.0f);
    EXPECT_EQ(made->getPosition().y, 0.0f);
}

// Leaves out one placeholder, so the setup cannot finish. The battle must go to the web hub
// without reaching the stage setup, without being marked as ended and without a stored result.
TEST_F(RootSetup, MissingPlaceholderLeavesForTheWebHubWithoutAResult) {
    engine::MemorySceneFiles::shared().put(BattleLayer::kCcbiFile,
                                           rootFile(allPlaceholders(false, BattleLayer::kATPlaceholder)));
    startBattle(example("one_wave.json"));
    // Latched on each frame while the stage data can still be reached; once the scene has been
    // left there is no battle system to ask.
    bool endedFlag = false;
    onFrame = [&] {
        BattleSystem* system = BattleSystem::existingSystem();
        BattleStageData* stage = system ? system->getDataManager()->getStageData() : nullptr;
        if (stage && stage->getBattleEnded()) endedFlag = true;
    };
    // At 30 frames a second the limit of 600 frames is 20 seconds of game time, so a root that
    // hangs fails here soon instead of running to the default limit.
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<CatchScene*>(engine::Director::shared().runningScene()); }, 600));
    EXPECT_TRUE(passed(BattleSystem::PHASE_GOTO_WEB));
    EXPECT_FALSE(passed(BattleSystem::PHASE_BATTLE_INIT_FINISH));
    EXPECT_FALSE(passed(BattleSystem::PHASE_SETUP_STAGE));
    EXPECT_FALSE(endedFlag);
    EXPECT_FALSE(postStored());
    EXPECT_TRUE(engine::Log::contains("_ccbATLayer"));
}

// The file is readable but its root has another class. The first frame logs the failure and must
// leave touch dispatch enabled, or the next scene could not be tapped; the second frame already
// shows the catch scene.
TEST_F(RootSetup, DescriptionWithoutARootLeavesForTheWebHubWithTheIndicatorDown) {
    engine::MemorySceneFiles::shared().put(BattleLayer::kCcbiFile, rootFile(allPlaceholders(false), "OtherLayer"));
    startBattle(example("one_wave.json"));
    step();
    EXPECT_TRUE(engine::TouchDispatcher::shared().isDispatchEnabled());
    EXPECT_TRUE(engine::Log::contains("no battle root layer"));
    step();
    EXPECT_NE(dynamic_cast<CatchScene*>(engine::Director::shared().runningScene()), nullptr);
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    EXPECT_FALSE(postStored());
}

TEST_F(RootSetup, BattleSkipEndsAtTheDataSettingAsAClear) {
    if (!DebugSwitches::honoured()) GTEST_SKIP() << "a release build reads no debug switch";
    // Set before the battle starts. The skip then posts a result of 1 although no stage was set
    // up.
    DebugSwitches::setOn(DebugSwitches::BATTLE_SKIP, true);
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<CatchScene*>(engine::Director::shared().runningScene()); }, 600));
    EXPECT_TRUE(passed(BattleSystem::PHASE_GOTO_WEB));
    EXPECT_FALSE(passed(BattleSystem::PHASE_BATTLE_INIT_FINISH));
    EXPECT_FALSE(passed(BattleSystem::PHASE_SETUP_STAGE));
    ASSERT_TRUE(postStored());
    EXPECT_EQ(postValue("result"), "1");
}

TEST_F(RootSetup, BattleSkipWhoseResultFailsFirstShowsATappableClear) {
    if (!DebugSwitches::honoured()) GTEST_SKIP() << "a release build reads no debug switch";
    DebugSwitches::setOn(DebugSwitches::BATTLE_SKIP, true);
    // A folder where the body goes: the skip's write fails, the clear phase's retry succeeds.
    std::filesystem::create_directories(PostData::getWritePath());
    onFrame = [] {
        const std::string path = PostData::getWritePath();
        if (currentPhase() == BattleSystem::PHASE_CLEAR_INIT && std::filesystem::is_directory(path)) {
            // The folder is empty, so a plain remove is enough. It goes as soon as a frame ends in
            // the clear's first phase, which leaves the path free for the second attempt.
            std::filesystem::remove(path);
        }
    };
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR, 600)) << phaseList();
    EXPECT_FALSE(passed(BattleSystem::PHASE_SETUP_STAGE));
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(root()->getDataSettingLayer(), nullptr);
    EXPECT_EQ(postValue("result"), "1");
}

TEST_F(RootSetup, ReleaseBuildWithEveryDebugSwitchStoredPlaysTheBattleAndPostsItsResult) {
    // All switches are stored first and the release build is simulated afterwards, so the battle
    // starts with every switch on and must ignore them, the skip included.
    for (const char* key : DebugSwitches::switchKeys()) DebugSwitches::setOn(key, true);
    DebugSwitches::simulateReleaseBuildForTests(true);
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    EXPECT_TRUE(passed(BattleSystem::PHASE_SETUP_STAGE));
    EXPECT_TRUE(passed(BattleSystem::PHASE_BATTLE_RUN));
    EXPECT_EQ(postValue("result"), "1");
    // A played battle counts its time; the skip's post has none.
    EXPECT_NE(postValue("total_wait"), "0");
}

TEST_F(RootSetup, WaveWithoutMusicPlaysTheDefaultBattleMusic) {
    std::string json = example("one_wave.json");
    const std::string bgm = "\"bgm\": 1101";
    // Stops the test if the example no longer holds this text; replace would otherwise be handed
    // npos and throw.
    ASSERT_NE(json.find(bgm), std::string::npos);
    json.replace(json.find(bgm), bgm.size(), "\"bgm\": 0");
    startBattle(json);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_INIT_FINISH));
    bool played = false;
    // Other music may have been started as well, so one matching entry in the journal is enough.
    for (const engine::JournalEntry& e : engine::Journal::shared().find("audio", "playMusic")) {
        if (e.field("path") == "sounds/app/bgm/battle1.mp3") played = true;
    }
    EXPECT_TRUE(played);
}

TEST_F(RootSetup, RemovingLayersTwiceLetsEachGoOnce) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_SETUP_STAGE));
    BattleLayer* layer = root();
    ASSERT_NE(layer, nullptr);
    // These references keep the layers alive after the root lets go. A count of 1 then means that
    // the test is the last owner, and a second release by the root would show as a wrong count.
    engine::RefPtr<BattleStageLayer> stage(layer->getStageLayer());
    engine::RefPtr<StageInfoLayer> info(layer->getStageInfoLayer());
    engine::RefPtr<engine::Layer> placeholder(layer->getStagePlaceholder());
    ASSERT_TRUE(stage && info && placeholder);
    layer->removeLayers();
    EXPECT_EQ(layer->getStageLayer(), nullptr);
    EXPECT_EQ(layer->getATLayer(), nullptr);
    EXPECT_EQ(layer->getPartyStatusLayer(), nullptr);
    EXPECT_EQ(layer->getStageInfoLayer(), nullptr);
    EXPECT_EQ(layer->getStagePlaceholder(), nullptr);
    EXPECT_EQ(stage->getParent(), nullptr);
    EXPECT_EQ(stage->refCount(), 1u);
    EXPECT_EQ(info->refCount(), 1u);
    layer->removeLayers();
    EXPECT_EQ(stage->refCount(), 1u);
    EXPECT_EQ(info->refCount(), 1u);
}

// With no loading screen to start the battle, the root has to do it itself, exactly once, and
// still pass through the phases 2 to 5.
TEST_F(WithoutLoadingScreen, TheBattleIsSetUpAllTheSame) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_RUN));
    EXPECT_EQ(NoLoadingRoot::starts, 1);
    BattleLayer* layer = root();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDataSettingLayer(), nullptr);
    EXPECT_NE(layer->getStageLayer(), nullptr);
    EXPECT_NE(layer->getStageInfoLayer(), nullptr);
    for (int phase : {2, 3, 4, 5}) EXPECT_TRUE(passed(phase)) << phase;
}

TEST_F(RootSetup, DebugLayerListsTheSidesWithTheStatisticsOnWhileItShows) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_RUN));
    root()->displayDebugLayer();
    EXPECT_TRUE(engine::Director::shared().isDisplayingStats());
    ModalLayer* modal = battleScene()->getDisplayedModalLayer();
    ASSERT_NE(modal, nullptr);
    ASSERT_FALSE(modal->getContentsNode()->getChildren().empty());
    auto* label = dynamic_cast<engine::TextLabel*>(modal->getContentsNode()->getChildren().front());
    ASSERT_NE(label, nullptr);
    const std::string& text = label->getString();
    // Position 0 means that the text opens with the units, the first of them numbered 1. The
    // enemies' heading may stand anywhere after that, with 7 as its first number.
    EXPECT_EQ(text.find("--- Units ---\n[1] "), 0u) << text;
    EXPECT_NE(text.find("--- Enemies ---\n[7] "), std::string::npos) << text;
    EXPECT_NE(text.find("  HP: "), std::string::npos);
    EXPECT_NE(text.find("  ATK: "), std::string::npos);
    EXPECT_NE(text.find(" , DEF: "), std::string::npos);
    // Closing the modal must also turn the statistics off again, so the label is read before this
    // line.
    battleScene()->dismissModalLayer();
    EXPECT_FALSE(engine::Director::shared().isDisplayingStats());
}
