/*
 * Drives the download screen's runner directly, without the screen around it, and checks its
 * skeleton choice, tap icons, lock and poisoned state. The fixture stages the packaged files, puts
 * an empty scene on the director and adds a runner built from a master record. Tests script the
 * shared random generator before a tap, then step the director in frames of 1/30 second and look
 * at the runner's children and state. Since the generator is shared and hands out scripted values
 * in order, the scripting must match the order in which a tap draws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data/ResourcesManager.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/DownloadCharacterLayer.h"
#include "battle_view/MotionID.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random48.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/EngineTest.h"

namespace {

// The packaged runner: its record, its staged skeletons and skins, the tap icons.
class DownloadCharacterTest : public EngineTest {
protected:
    // Order matters here: the packaged assets and the search path must be in place before the
    // skeleton staging is installed and a runner looks for its files. The scene is started last
    // and stepped by zero seconds, so it is running before a test begins but no animation time has
    // passed.
    void SetUp() override {
        EngineTest::SetUp();
        usePackagedAssets({"character_master.plist",
                           "images/battle_pack.plist",
                           "images/battle_pack.png",
                           "images/download/hi.png",
                           "images/download/n.png",
                           "images/download/geho.png",
                           "images/character_skin/base/2.png",
                           "images/character_skin/face/2.png",
                           "images/character_skin/effect/effect_1.png",
                           "spine/character/motion/land/sword.json",
                           "spine/character/motion/land/base.json",
                           "spine/character/motion/land/damage.json",
                           "spine/character/motion/land/icon.json",
                           "spine/character/atlas/land/character.atlas"});
        // Staged files are found first, as the launch step sets it.
        engine::Files::shared().setSearchPaths({VQFileUtils::writablePathForApp()});
        BattleSkeletonStaging::installShared();
        BattleSystem::sharedSystem()->getDataManager()->setupAttackTypeConfigs();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
    }

    // Gives null when the master file does not load or has no entry under this key. The runner is
    // then not created either, so tests assert on the layer before using it.
    static engine::RefDict* runnerRecord() {
        engine::RefDict* master = SaveDataManager::create()->loadPlistFromAppDirectory("character_master.plist");
        return master ? master->getAs<engine::RefDict>("40063") : nullptr;
    }
    DownloadCharacterLayer* runner() {
        DownloadCharacterLayer* layer = DownloadCharacterLayer::createWithMasterData(runnerRecord());
        if (layer) scene->addChild(layer);
        return layer;
    }
    // Time advances in n separate steps, not one long one, so actions that start one another get
    // their own frames. With the default step, 12 frames are 0.4 seconds.
    static void frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(dt);
    }
    static engine::SkeletonNode* skeletonOf(DownloadCharacterLayer* layer) {
        return layer->getMotion() ? layer->getMotion()->getSkeletonNode() : nullptr;
    }
    // The icons flying now, oldest first, by file name.
    static std::vector<std::string> icons(DownloadCharacterLayer* layer) {
        std::vector<std::string> names;
        for (engine::Node* holder : layer->getChildren()) {
            // An icon is recognised by its shape in the tree: a direct child of the layer holding
            // exactly one child, which is a sprite. Other children of the layer are passed over.
            if (holder->getChildren().size() != 1) continue;
            auto* icon = dynamic_cast<engine::Sprite*>(holder->getChildren().front());
            if (!icon || !icon->getTexture()) continue;
            const std::string& path = icon->getTexture()->path();
            // Keeps the part after the last slash, so "images/download/hi.png" gives "hi.png".
            // Without a slash, rfind returns npos, and npos + 1 wraps to 0, which keeps the whole
            // path.
            names.push_back(path.substr(path.rfind('/') + 1));
        }
        return names;
    }
    // Takes the last match in child order. Unlike icons(), it does not ask for a texture, so it
    // also finds a sprite that has none.
    static engine::Sprite* lastIcon(DownloadCharacterLayer* layer) {
        engine::Sprite* found = nullptr;
        for (engine::Node* holder : layer->getChildren())
            if (holder->getChildren().size() == 1)
                if (auto* icon = dynamic_cast<engine::Sprite*>(holder->getChildren().front())) found = icon;
        return found;
    }

    engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(DownloadCharacterTest, TheRecordMakesAMirroredRunnerFromItsStagedFiles) {
    EXPECT_EQ(DownloadCharacterLayer::createWithMasterData(nullptr), nullptr);
    DownloadCharacterLayer* layer = runner();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), 999);
    EXPECT_EQ(layer->characterNode(), layer);
    EXPECT_EQ(layer->getContentSize(), engine::Size(120, 120));
    EXPECT_EQ(layer->getSkeletonLayer()->getContentSize(), engine::Size(120, 120));
    EXPECT_EQ(layer->getTargetCharacterNumber(), 1u);
    EXPECT_TRUE(layer->isEnable());
    EXPECT_TRUE(layer->getSkeletonLayer()->isVisible());
    EXPECT_FALSE(layer->getTargetMark()->isVisible());
    EXPECT_FLOAT_EQ(layer->getSkeletonLayer()->getScaleX(), -1.0f);
    EXPECT_TRUE(layer->getAnimationNames().empty());
    ASSERT_NE(layer->getMotion(), nullptr);
    EXPECT_EQ(layer->getMotion()->getID(), MOTION_ID_IDLING);
    EXPECT_TRUE(engine::Files::shared().exists(ResourcesManager::battleTempFolderPath(1) + "/base.json"));
    EXPECT_TRUE(engine::Files::shared().exists(ResourcesManager::battleTempFolderPath(1) + "/character.atlas"));

    layer->changeSkeleton("base.json");
    EXPECT_EQ(layer->getMotion()->getID(), MOTION_ID_DASH);
    engine::SkeletonNode* skeleton = skeletonOf(layer);
    ASSERT_NE(skeleton, nullptr);  // played at once, so the runner's scale holds
    EXPECT_FLOAT_EQ(skeleton->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(skeleton->getScaleY(), 1.5f);
    // The skeleton stands at the middle of the 120-wide layer, 120 / 2 = 60, on its bottom edge.
    EXPECT_EQ(skeleton->getPosition(), engine::Vec2(60, 0));
    // The same node must survive further frames: a replaced skeleton would lose the scale and
    // position checked above.
    frames(3);
    EXPECT_EQ(skeletonOf(layer), skeleton);
    EXPECT_EQ(skeleton->getParent(), layer->getSkeletonLayer());
}

TEST_F(DownloadCharacterTest, SkeletonNamesPickTheirMotionsAndTheShownOneDoesNotRestart) {
    DownloadCharacterLayer* layer = runner();
    ASSERT_NE(layer, nullptr);
    struct Case {
        const char* file;
        int motion;
    } const cases[] = {{"base.json", MOTION_ID_DASH},
                       {"attack.json", MOTION_ID_CLEAR_WIN},
                       {"poison.json", MOTION_ID_STATUS_POISON},
                       {"damage.json", MOTION_ID_STATUS_SLEEP}};
    // Neighbouring cases name different files, so the first call in each round is a real change.
    // The second call repeats the name and must leave the very same motion object in place, which
    // shows that the animation was not started over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        layer->changeSkeleton(c.file);
        BattleCharacterMotion* shown = layer->getMotion();
        EXPECT_EQ(shown->getID(), c.motion);
        EXPECT_EQ(layer->getSkeletonFile(), c.file);
        layer->changeSkeleton(c.file);
        EXPECT_EQ(layer->getMotion(), shown);
    }
    BattleCharacterMotion* last = layer->getMotion();
    // An empty or unknown name must change neither the motion nor the remembered file, so
    // "damage.json" from the last case stays.
    for (const char* ignored : {"", "walk.json"}) layer->changeSkeleton(ignored);
    EXPECT_EQ(layer->getMotion(), last);
    EXPECT_EQ(layer->getSkeletonFile(), "damage.json");

    // Scale and speed are set before the animation is changed, and both must still hold on the
    // skeleton that plays it afterwards.
    layer->updateScaleOfSkeletonNode(0.5f);
    layer->updateTimeScaleOfSkeletonNode(2.0f);
    layer->changeAnimation("win-loop", true);
    engine::SkeletonNode* skeleton = skeletonOf(layer);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FLOAT_EQ(skeleton->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 2.0f);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->animation, "win-loop");
    EXPECT_TRUE(skeleton->getCurrent(0)->loop);
}

TEST_F(DownloadCharacterTest, TapsShowHiThenNWhileLockedTapsAreNotCounted) {
    DownloadCharacterLayer* layer = runner();
    ASSERT_NE(layer, nullptr);
    layer->changeSkeleton("attack.json");
    engine::Random48& random = engine::Random48::shared();
    // First tap: r = 0 still shows "hi.png" (no streak yet); the scale draw 0 gives 0.70.
    random.script(0);
    random.script(0);
    EXPECT_TRUE(layer->onTouchBegan(nullptr));
    EXPECT_EQ(icons(layer), std::vector<std::string>{"hi.png"});
    EXPECT_FALSE(layer->isLocked());
    frames(2);
    // The icon's start asks for "base.json", which ends the finished download's cheer.
    EXPECT_EQ(layer->getSkeletonFile(), "base.json");
    frames(3);
    EXPECT_FLOAT_EQ(lastIcon(layer)->getScaleX(), 0.70f);
    // Second tap: r = 0 after a "hi.png" shows "n.png" and locks; scale draw 49 gives 1.19.
    random.script(5);
    // Together the two taps pin down the scale range: a draw of 0 gives 0.70 and a draw of 49
    // gives 0.70 + 0.49 = 1.19.
    random.script(49);
    EXPECT_TRUE(layer->onTouchBegan(nullptr));
    EXPECT_EQ(icons(layer), (std::vector<std::string>{"hi.png", "n.png"}));
    EXPECT_TRUE(layer->isLocked());
    frames(3);
    EXPECT_FLOAT_EQ(lastIcon(layer)->getScaleX(), 1.19f);
    // Comparing the draw count shows that a locked tap returns before touching the generator. If
    // it drew, it would use up values scripted for a later tap.
    const uint64_t draws = random.drawCount();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(layer->onTouchBegan(nullptr));  // claimed, ignored
    EXPECT_EQ(layer->getTapCount(), 2);
    EXPECT_EQ(random.drawCount(), draws);
    frames(33);  // the icon has flown up: free again while it fades
    EXPECT_FALSE(layer->isLocked());
    // By now 3 + 33 + 12 = 48 frames, or 1.6 seconds, have passed since the second tap, and both
    // icons must have left the layer.
    frames(12);
    EXPECT_TRUE(icons(layer).empty());
}

TEST_F(DownloadCharacterTest, EveryTwelfthTapPoisonsTheRunnerUntilItsIconHasFaded) {
    DownloadCharacterLayer* layer = runner();
    ASSERT_NE(layer, nullptr);
    layer->changeSkeleton("base.json");
    // Eleven counted taps lead up to the twelfth. Each must avoid "n.png", because its lock would
    // swallow the next tap and the count would fall short.
    for (int tap = 1; tap <= 11; ++tap) {
        engine::Random48::shared().script(1);  // never "n.png"
        EXPECT_TRUE(layer->onTouchBegan(nullptr));
        frames(1);
    }
    EXPECT_FALSE(layer->isLocked());
    // Nothing is scripted for this tap: the count alone must select "geho.png", whatever the
    // generator would give.
    EXPECT_TRUE(layer->onTouchBegan(nullptr));
    EXPECT_EQ(layer->getTapCount(), 12);
    EXPECT_TRUE(layer->isPoisoned());
    EXPECT_TRUE(layer->isLocked());
    engine::Sprite* geho = lastIcon(layer);
    ASSERT_NE(geho, nullptr);
    EXPECT_EQ(icons(layer).back(), "geho.png");
    EXPECT_FLOAT_EQ(geho->getScaleX(), 0.0f);
    frames(12);  // 0.4 s: still waiting to show
    EXPECT_EQ(layer->getSkeletonFile(), "base.json");
    // Sixteen frames after the tap, about 0.53 seconds, the wait is over and the icon's start has
    // switched the skeleton. Five more frames let it grow to full size.
    frames(4);
    EXPECT_EQ(layer->getSkeletonFile(), "poison.json");
    EXPECT_EQ(layer->getMotion()->getID(), MOTION_ID_STATUS_POISON);
    frames(5);
    EXPECT_FLOAT_EQ(geho->getScaleX(), 1.0f);
    // A tap during the poisoning is claimed but not counted, so the count stays at 12 and the next
    // accepted tap is the 13th.
    EXPECT_TRUE(layer->onTouchBegan(nullptr));
    EXPECT_EQ(layer->getTapCount(), 12);
    frames(30);  // flown up: unlocked, still poisoned while it fades
    EXPECT_FALSE(layer->isLocked());
    EXPECT_TRUE(layer->isPoisoned());
    frames(12);
    EXPECT_FALSE(layer->isPoisoned());
    // Clearing the poisoned flag does not bring back the run by itself. The poison skeleton stays
    // until the next tap's icon starts and asks for "base.json".
    EXPECT_EQ(layer->getSkeletonFile(), "poison.json");
    engine::Random48::shared().script(1);
    EXPECT_TRUE(layer->onTouchBegan(nullptr));
    frames(1);
    EXPECT_EQ(layer->getSkeletonFile(), "base.json");
    EXPECT_EQ(layer->getTapCount(), 13);
}

TEST_F(DownloadCharacterTest, AMissingIconStillFliesSoItsLockOpens) {
    std::filesystem::remove(env.assetRoot() + "images/download/n.png");
    // The cache is purged after the file is deleted, so that an earlier lookup cannot still supply
    // the icon.
    engine::Files::shared().purgeCache();
    DownloadCharacterLayer* layer = runner();
    ASSERT_NE(layer, nullptr);
    // The first tap draws 1 and shows "hi.png"; the second draws 0 and picks the deleted "n.png",
    // which locks. The extra 0 in each round is for the scale.
    for (long r : {1L, 0L}) {
        engine::Random48::shared().script(r);
        engine::Random48::shared().script(0);
        EXPECT_TRUE(layer->onTouchBegan(nullptr));
    }
    EXPECT_TRUE(layer->isLocked());
    // Forty frames are about 1.33 seconds, enough for the flight to end and open the lock. If the
    // lock depended on a loaded texture, the third tap would not be counted.
    frames(40);
    EXPECT_FALSE(layer->isLocked());
    engine::Random48::shared().script(1);
    EXPECT_TRUE(layer->onTouchBegan(nullptr));
    EXPECT_EQ(layer->getTapCount(), 3);
}
