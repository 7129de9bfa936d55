/*
 * Loads packaged battle assets through the engine's loaders and checks that the frames, images,
 * particle and animations named here exist in them. The fixture names the packaged files before
 * each test runs, so a test that reads another packaged file needs it added to that list.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/BattleEnemyLayer.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/gfx/Sprite.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/EngineTest.h"

namespace {

class CharacterAssets : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        usePackagedAssets({"images/battle_pack.plist", "images/battle_pack.png", "images/battle/enemy_in.png",
                           "particles/dead_soul_2.plist", "particles/dead_soul.png",
                           "spine/character/motion/land/sword.json", "spine/character/motion/land/base.json",
                           "spine/character/motion/land/damage.json", "spine/character/motion/fly/monster.json"});
    }
};

}  // namespace

TEST_F(CharacterAssets, ThePackHoldsTheMarksTheEntranceAndTheDeathParticle) {
    // The test never loads the pack's plist itself; the two frame lookups count on the frames
    // being in the cache once the layer exists.
    engine::RefPtr<BattleEnemyLayer> enemy(BattleEnemyLayer::create());
    ASSERT_TRUE(enemy);
    EXPECT_NE(engine::FrameCache::shared().frameByName("images/battle_pack/target_red.png"), nullptr);
    EXPECT_NE(engine::FrameCache::shared().frameByName("images/battle_pack/target_blue.png"), nullptr);
    EXPECT_NE(engine::Sprite::create("images/battle/enemy_in.png"), nullptr);
    engine::ParticleEmitter* particle = engine::ParticleEmitter::create("particles/dead_soul_2.plist");
    ASSERT_NE(particle, nullptr);
}

TEST_F(CharacterAssets, EverySkeletonPlaysEveryAnimationTheMotionsName) {
    const char* files[] = {"spine/character/motion/land/sword.json", "spine/character/motion/land/base.json",
                           "spine/character/motion/land/damage.json", "spine/character/motion/fly/monster.json"};
    for (const char* file : files) {
        engine::SkeletonData* data = engine::SkeletonData::load(file, nullptr);
        ASSERT_NE(data, nullptr) << file;
        // The second half of each entry is the animation name, so a motion added to the creator's
        // table is checked against all four skeletons without a change here.
        for (const auto& entry : BattleCharacterMotionCreator::motionNames()) {
            EXPECT_TRUE(data->hasAnimation(entry.second)) << file << " " << entry.second;
        }
        // These names are kept by hand beside the table, so a further animation played by literal
        // name has to be added here.
        for (const char* extra : {"attack-fly1", "jump-first", "jump-fly", "jump-last", "win-loop"}) {
            EXPECT_TRUE(data->hasAnimation(extra)) << file << " " << extra;
        }
    }
}
