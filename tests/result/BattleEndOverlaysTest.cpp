/*
 * Checks the overlays that close a won and a lost battle: which scene file each one loads, when a
 * tap counts and which phase that tap requests. A battle has to be built before an overlay is
 * created, because its type, its time limit and its after effect decide the outcome. Taps are
 * swallowed but ignored until a finishing timeline sets the complete flag, and then one tap
 * requests the next phase. The tests read the requested phase from the battle, and sounds, file
 * reads and particle resets from the shared Journal, which show() clears.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/widgets/TimeCounter.h"
#include "battle/BattleEndMonitor.h"
#include "battle_view/OverlayTestSupport.h"
#include "engine/node/Layer.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "result/BattleClearLayerForCCB.h"
#include "result/BattleGameOverLayerForCCB.h"

namespace {

// A layer under the overlay that notes every touch it is offered.
struct Underneath : engine::Layer {
    // Stays 0 as long as the overlay above keeps every touch to itself.
    int touches = 0;
    bool onTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
};

class EndOverlays : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        usePackagedAssets({"particles/effect_spark.plist", "particles/effect_spark.png"});
        // Each overlay has three files: the ordinary one, one for versus battles and one for
        // versus battles that ran out of time.
        for (const char* f : {BattleClearLayerForCCB::kFile, BattleClearLayerForCCB::kPvPFile,
                              BattleClearLayerForCCB::kPvPTimeUpFile, BattleGameOverLayerForCCB::kFile,
                              BattleGameOverLayerForCCB::kPvPFile, BattleGameOverLayerForCCB::kPvPTimeUpFile})
            usePackagedAssets({f});
    }
    // Creates the overlay and puts it on the scene, then resets the phase and the Journal. The
    // reset comes last, so later checks see only what happens after the overlay is up. Returns
    // null when the file gives no overlay.
    template <class T>
    T* show() {
        T* layer = T::createFromCcbi();
        if (layer) scene->addChild(layer, 300);
        battle()->changePhase(0);
        engine::Journal::shared().clear();
        return layer;
    }
    // Path of the latest scene file read since the Journal was cleared, or empty if there was
    // none.
    static std::string fileRead() {
        auto reads = engine::Journal::shared().find("scenefile", "read");
        return reads.empty() ? "" : reads.back().field("path");
    }
    // Runs the versus battle's time limit out.
    void runOutTheTime() {
        // The limit is 1 second, so the single update of 2 seconds passes it. A failed ASSERT in
        // here ends only this helper, not the test that called it.
        BattleEndMonitor* monitor = battle()->getEndMonitor();
        monitor->startMonitorOfTimer(1.0f, TimeCounter::TIME_INVALID);
        monitor->startUpdate();
        monitor->update(2.0f);
        ASSERT_TRUE(monitor->isFinishedTime());
    }
};

// ===== Clear

TEST_F(EndOverlays, AClearTapDuringTheDirectionDoesNothingAndOneAfterItActsOnce) {
    buildBattle({});
    auto* clear = show<BattleClearLayerForCCB>();
    ASSERT_NE(clear, nullptr);
    // The overlay learns of finished timelines as the delegate of its animation manager; without
    // that link the complete flag would not be set by playing.
    EXPECT_EQ(clear->getCcbAnimationManager()->delegate(), clear);
    frames(60);  // inside "Default Timeline" (2.0 s)
    tapCentre();
    EXPECT_FALSE(clear->getCompleteFlag());
    frames(30);  // "Default Timeline2" (0.5 s) has ended
    ASSERT_TRUE(clear->getCompleteFlag());
    EXPECT_EQ(requested(), 0) << "the early tap is not kept for later";
    tapCentre();
    EXPECT_EQ(requested(), BattleSystem::PHASE_GOTO_WEB);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 1u);
    EXPECT_EQ(clear->getParent(), scene) << "it stays until the scene changes";
    // The accepted tap also makes the overlay let go of its animation manager.
    EXPECT_EQ(clear->getCcbAnimationManager(), nullptr);

    // Back to 0, so that a second request would show.
    battle()->changePhase(0);
    tapCentre();                 // no longer a handler
    clear->onTouchEnded(nullptr);  // and one that still arrives within 2 s is ignored
    EXPECT_EQ(requested(), 0);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 1u);
}

TEST_F(EndOverlays, AClearGoesToTheAfterEffectWithoutTheDecideSound) {
    // An after effect id turns the tap's target from the web phase to the after effect phase.
    buildBattle({{"battle_after_effect_id", I(1)}});
    show<BattleClearLayerForCCB>();
    // Counted with the overlay on the scene, so one child fewer below means that it removed
    // itself.
    const size_t shown = scene->getChildrenCount();
    frames(90);
    tapCentre();  // the overlay leaves (and is freed) inside its own touch handler
    EXPECT_EQ(requested(), BattleSystem::PHASE_BATTLE_AFTER_EFFECT_INIT);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 0u);
    EXPECT_EQ(scene->getChildrenCount(), shown - 1);
    // Runs a frame with the overlay already gone, so anything still pointing at it would be hit
    // here.
    frames(1);
}

TEST_F(EndOverlays, AClearSwallowsEveryTouchAboveTheBattle) {
    buildBattle({});
    auto* under = engine::createWith<Underneath>();
    under->setTouchPriority(-126);
    under->setTouchEnabled(true);
    scene->addChild(under);
    auto* clear = show<BattleClearLayerForCCB>();
    EXPECT_EQ(clear->getTouchPriority(), BattleClearLayerForCCB::TOUCH_PRIORITY);
    // One tap falls into the direction and one comes after it. Both must be swallowed, the ignored
    // one as well as the one that acts.
    tapCentre();
    frames(90);
    tapCentre();
    EXPECT_EQ(under->touches, 0);
}

// A timeline name and whether its end should complete the overlay. The clear and the game over
// tests share this type but expect different names.
struct FinishCase {
    const char* name;
    bool completes;
};

TEST_F(EndOverlays, OnlyTheClearsFinishingNamesCompleteItAndRestartItsParticles) {
    buildBattle({});
    const FinishCase cases[] = {{"Default Timeline", false}, {"start", false},
                                {"Default Timeline copy", true}, {"Default Timeline2", true}};
    for (const auto& c : cases) {
        // A fresh overlay for each name, because a flag set by one case would hide a failure in
        // the next.
        auto* clear = show<BattleClearLayerForCCB>();
        clear->completedAnimationSequenceNamed(c.name);
        EXPECT_EQ(clear->getCompleteFlag(), c.completes) << c.name;
        // show() has just cleared the Journal, so the count covers this one call.
        EXPECT_EQ(engine::Journal::shared().find("particle", "reset").size(), c.completes ? 1u : 0u) << c.name;
        clear->removeFromParent();
    }
}

TEST_F(EndOverlays, TheClearBindsNoMember) {
    // The child asks to be bound to a member of the root. The overlay refuses, which is logged
    // once, and still loads.
    engine::MemorySceneFiles::shared().put(BattleClearLayerForCCB::kFile, R"({"format": "vq-scene", "version": 1,
        "root": {"base": "Layer", "class": "BattleClearLayerForCCB",
                 "children": [{"base": "Node", "member": {"target": "root", "name": "_ccbAny"}}]}})");
    buildBattle({});
    engine::Journal::shared().clear();
    BattleClearLayerForCCB* clear = BattleClearLayerForCCB::createFromCcbi();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(engine::Journal::shared().find("scenefile", "memberRefused").size(), 1u);
    // The class name is not left in the shared registry after the overlay has been created.
    EXPECT_FALSE(engine::LoaderRegistry::shared().isRegistered(BattleClearLayerForCCB::kClassName));
}

// The two inputs that select a file and the file expected for each overlay. Running out of time
// matters only in a versus battle, type 1.
struct FileCase {
    int battleType;
    bool timeUp;
    const char* clearFile;
    const char* gameOverFile;
};

TEST_F(EndOverlays, TheBattleKindChoosesTheFile) {
    // In this order: a run-out time stays run out for the cases after it.
    const FileCase cases[] = {
        {0, false, BattleClearLayerForCCB::kFile, BattleGameOverLayerForCCB::kFile},
        {1, false, BattleClearLayerForCCB::kPvPFile, BattleGameOverLayerForCCB::kPvPFile},
        {0, true, BattleClearLayerForCCB::kFile, BattleGameOverLayerForCCB::kFile},  // whatever ended a quest
        {1, true, BattleClearLayerForCCB::kPvPTimeUpFile, BattleGameOverLayerForCCB::kPvPTimeUpFile},
    };
    for (const auto& c : cases) {
        buildBattle({{"battle_type", I(c.battleType)}});
        if (c.timeUp) runOutTheTime();
        // Building the battle may read files too, so the Journal is emptied just before the
        // overlays are created.
        engine::Journal::shared().clear();
        EXPECT_NE(BattleClearLayerForCCB::createFromCcbi(), nullptr);
        EXPECT_EQ(fileRead(), c.clearFile);
        EXPECT_NE(BattleGameOverLayerForCCB::createFromCcbi(), nullptr);
        EXPECT_EQ(fileRead(), c.gameOverFile);
    }
}

TEST_F(EndOverlays, AFileOfAnotherRootClassGivesNoOverlay) {
    // The root names no class and so becomes a plain layer. The caller gets null instead of a
    // layer of the wrong type.
    engine::MemorySceneFiles::shared().put(BattleGameOverLayerForCCB::kFile,
                                           R"({"format": "vq-scene", "version": 1, "root": {"base": "Layer"}})");
    buildBattle({});
    EXPECT_EQ(BattleGameOverLayerForCCB::createFromCcbi(), nullptr);
}

// ===== Game over

TEST_F(EndOverlays, AGameOverTapCountsOnlyAfterTheDirectionAndLeavesOnce) {
    buildBattle({{"battle_after_effect_id", I(1)}});  // a lost battle never plays it
    auto* over = show<BattleGameOverLayerForCCB>();
    ASSERT_NE(over, nullptr);
    frames(30);
    tapCentre();
    EXPECT_EQ(requested(), 0);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 0u);
    frames(40);
    ASSERT_TRUE(over->getCompleteFlag());
    tapCentre();
    EXPECT_EQ(requested(), BattleSystem::PHASE_GOTO_WEB);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 1u);
    battle()->changePhase(0);
    tapCentre();
    over->onTouchEnded(nullptr);
    // Moves the clock past the 2 seconds in which a repeated touch end is ignored.
    engine::Clock::advance(3.0);
    over->onTouchEnded(nullptr);  // more than 2 s later: only clears the taken tap
    EXPECT_EQ(requested(), 0);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 1u);
    EXPECT_EQ(over->getParent(), scene);
}

// The two overlays differ here: "Default Timeline copy" completes only the clear and "Default
// Timeline" only the game over, while "Default Timeline2" completes both.
TEST_F(EndOverlays, TheClearsOwnNameDoesNotCompleteTheGameOver) {
    buildBattle({});
    const FinishCase cases[] = {{"Default Timeline copy", false}, {"Default Timeline", true}, {"Default Timeline2", true}};
    for (const auto& c : cases) {
        // Made without a scene file and never put on the scene, since only the reaction to the
        // name is tested. The RefPtr keeps it alive for the pass.
        engine::RefPtr<BattleGameOverLayerForCCB> over(BattleGameOverLayerForCCB::create());
        over->completedAnimationSequenceNamed(c.name);
        EXPECT_EQ(over->getCompleteFlag(), c.completes) << c.name;
    }
}

TEST_F(EndOverlays, AGameOverSwallowsTouches) {
    buildBattle({});
    auto* under = engine::createWith<Underneath>();
    // No priority is set on the layer below, unlike in the clear's test, so this covers a layer
    // with the default one.
    under->setTouchEnabled(true);
    scene->addChild(under);
    show<BattleGameOverLayerForCCB>();
    tapCentre();
    frames(70);
    tapCentre();
    EXPECT_EQ(under->touches, 0);
}

}  // namespace
