/*
 * Checks the win overlay that is read from a scene file and marks itself completed when its
 * timeline ends. The layer is the delegate of its animation manager, which is how it learns that a
 * timeline is over. The tests read the packaged file or put a small one in memory, and then run
 * frames until the flag changes or must not change.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "battle_view/BattleStageWinLayer.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace {

class StageWin : public OverlayTest {
protected:
    BattleStageWinLayer* show() {
        // The result can be null when the file is missing or has the wrong class, so it is added
        // to the scene only when there is one.
        BattleStageWinLayer* layer = BattleStageWinLayer::createFromCcbi();
        if (layer) scene->addChild(layer, 0, 999);
        return layer;
    }
};

TEST_F(StageWin, ThePackedFileCompletesAfterItsDefaultTimeline) {
    usePackagedAssets({BattleStageWinLayer::kFile});
    BattleStageWinLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getCcbAnimationManager(), nullptr);
    EXPECT_EQ(layer->getCcbAnimationManager()->delegate(), layer);
    EXPECT_FALSE(engine::LoaderRegistry::shared().isRegistered(BattleStageWinLayer::kClassName)) << "registered for the read only";
    // Forty frames stay below the 1.5 s and fifty go past it, which brackets the moment the flag
    // is set.
    frames(40);  // the placeholder's 1.5 s is not over yet
    EXPECT_FALSE(layer->getCompletedFlag());
    frames(10);
    EXPECT_TRUE(layer->getCompletedFlag());
}

TEST_F(StageWin, OnlyTheDefaultTimelineCompletesTheLayer) {
    engine::MemorySceneFiles::shared().put(BattleStageWinLayer::kFile, R"({"format": "vq-scene", "version": 1,
        "autoplay": "Win", "root": {"base": "Layer", "class": "BattleStageWinLayer"},
        "timelines": [{"name": "Win", "duration": 0.5}, {"name": "Default Timeline", "duration": 0.5}]})");
    BattleStageWinLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    frames(30);
    // The name is empty once "Win" is over: nothing plays on, and the second timeline does not
    // start by itself.
    EXPECT_EQ(layer->getCcbAnimationManager()->runningTimelineName(), "");
    EXPECT_FALSE(layer->getCompletedFlag()) << "\"Win\" ended";
    // The whole name has to match; a name that merely begins with the right words is ignored.
    layer->completedAnimationSequenceNamed("Default Timeline copy");
    EXPECT_FALSE(layer->getCompletedFlag());
    layer->getCcbAnimationManager()->runTimeline("Default Timeline");
    frames(16);
    EXPECT_TRUE(layer->getCompletedFlag());
}

TEST_F(StageWin, AFileOfAnotherClassOrNoneGivesNoLayer) {
    EXPECT_EQ(BattleStageWinLayer::createFromCcbi(), nullptr);  // missing
    // This file can be read, but its root names no class, so what it yields is not a win layer.
    engine::MemorySceneFiles::shared().put(BattleStageWinLayer::kFile,
                                           R"({"format": "vq-scene", "version": 1, "root": {"base": "Layer"}})");
    EXPECT_EQ(BattleStageWinLayer::createFromCcbi(), nullptr);
    // The class must be unregistered after a failed read as well.
    EXPECT_FALSE(engine::LoaderRegistry::shared().isRegistered(BattleStageWinLayer::kClassName));
}

}  // namespace
