/*
 * Tests how battle characters' skeleton, atlas and texture files are copied into numbered staging
 * folders, and how the parsed skeletons are cached by master id and looked up by character number.
 * The fixture writes small source files whose contents name their origin, so reading a staged file
 * back shows which source was chosen. A test builds a battle first, then creates the staging
 * folders, and then copies files or fills the cache. The last test compares whole staging trees to
 * show that skipping repeated copies changes no result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DirectionTestSupport.h"
#include "app/data/ResourcesManager.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleUnit.h"
#include "app/data/VQFileUtils.h"
#include "battle/Character.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/MotionResources.h"
#include "battle_view/MotionResourcesCreator.h"
#include "battle_view/SpineData.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/testing/Journal.h"

namespace {

using dirtest::S;

// A minimal skeleton with one animation, whose name marks the source file. skeleton("land-sword")
// can be compared as text after a copy or recognised by hasAnimation after parsing.
std::string skeleton(const std::string& animation) {
    return "{\"skeleton\":{},\"animations\":{\"" + animation + "\":{\"bones\":{\"b\":{\"rotate\":[{\"time\":0.5}]}}}}}";
}
// The page name on the first line is what tells one test atlas from another.
std::string atlas(const std::string& page) { return page + "\nsize: 4,4\nbody\n  xy: 0, 0\n"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened gives "<missing>", while an empty one gives an empty string, so
    // the tests can tell the two apart.
    return in ? text.str() : std::string("<missing>");
}

class SkeletonCacheTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        BattleSkeletonStaging::installShared();
        // Attack type 1 ("sword.json", "character.atlas") on land, and a boss.
        for (const char* kind : {"land", "fly"}) {
            // Base and sword name their folder kind, while damage and icon are the same text in
            // both. Tests that tell land from fly must therefore look at base.json or attack.json.
            std::string motion = std::string("spine/character/motion/") + kind + "/";
            env.writeAsset(motion + "base.json", skeleton(std::string(kind) + "-base"));
            env.writeAsset(motion + "sword.json", skeleton(std::string(kind) + "-sword"));
            env.writeAsset(motion + "damage.json", skeleton("damage"));
            env.writeAsset(motion + "icon.json", skeleton("icon"));
            env.writeAsset(std::string("spine/character/atlas/") + kind + "/character.atlas", atlas("base.png"));
        }
        env.writeAsset("spine/character/motion/boss/base.json", skeleton("probe"));
        // The suffixes give dragon.json, dragon-base.json, dragon-damage.json and
        // dragon-icon.json, each with a matching animation name.
        for (const char* suffix : {"", "-base", "-damage", "-icon"}) {
            env.writeAsset(std::string("spine/character/motion/boss/dragon/dragon") + suffix + ".json",
                           skeleton(std::string("dragon") + suffix));
        }
        env.writeAsset("spine/character/atlas/boss/character.atlas", atlas("base.png"));
        env.writeAsset("spine/character/atlas/boss/dragon.atlas", atlas("base.png"));
        env.writeAsset("spine/character/atlas/boss/dragon_icon.atlas", atlas("icon.png"));
        // Plain text stands in for picture data, since the copies are compared byte for byte and
        // not drawn. Number 2 is the fallback for base and face; 10011 has a base of its own but
        // no face.
        env.writeAsset("images/character_skin/base/2.png", "fallback-base");
        env.writeAsset("images/character_skin/base/10011.png", "base-10011");
        env.writeAsset("images/character_skin/face/2.png", "fallback-face");
        env.writeAsset("images/character_skin/effect/effect_1.png", "effect-1");
        env.writeAsset("images/character_skin/boss/900.png", "boss-900");
        env.writeAsset("boss_conf/900.plist",
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ATIconSizeRate</key><string>1</string></dict></plist>");
    }
    // The defaults make a land unit of attack type 1; move 2 selects the fly folder instead.
    static engine::RefDict* unitRecord(int masterId, int attackType = 1, int move = 1) {
        return record({{"m_card_id", engine::IntValue::create(masterId)},
                       {"atk_type", engine::IntValue::create(attackType)},
                       {"move", engine::IntValue::create(move)}});
    }
    // The folder is the character's number: the party counts from 1 and the enemies from 7.
    std::string staged(int folder, const std::string& name) const {
        return readFile(ResourcesManager::battleTempFolderPath(folder) + "/" + name);
    }
    // Counts every skeleton read in the journal so far, so callers compare the count before and
    // after a step.
    static size_t skeletonReads() {
        size_t n = 0;
        for (const auto& e : engine::Journal::shared().entries()) n += e.category == "skeleton" && e.op == "readData";
        return n;
    }
    // Lives as long as the fixture, so autoreleased objects made in a test body stay usable until
    // the test is over.
    engine::PoolScope pool;
};

TEST_F(SkeletonCacheTest, EachMasterIdIsStagedAndParsedOnceAndNumbersMapToIt) {
    build({unitRecord(10011), unitRecord(10011)}, {unitRecord(20001), unitRecord(20001)});
    ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
    auto* cache = MotionResources::create();
    // Four characters share two master ids, so the cache should read 2 * 4 = 8 files; parsing for
    // each character would read 16.
    size_t before = skeletonReads();
    cache->setupCharactersSpineData();
    EXPECT_EQ(skeletonReads() - before, 8u) << "two master ids, four skeleton files each";
    ASSERT_EQ(cache->getSpineData()->count(), 2u);
    cache->setupForStageStart();
    // Equal pointers show that both enemies share one parsed skeleton, not two equal copies.
    EXPECT_EQ(cache->getSkeletonData(7, "base.json"), cache->getSkeletonData(8, "base.json"));
    ASSERT_NE(cache->getSkeletonData(1, "attack.json"), nullptr);
    EXPECT_TRUE(cache->getSkeletonData(1, "attack.json")->hasAnimation("land-sword"));
    EXPECT_EQ(cache->getSkeletonData(5, "base.json"), nullptr) << "an unmapped number is master id 0";
    EXPECT_EQ(cache->getMasterIdByCharacterNumber(5), 0);
    EXPECT_NE(cache->description().find("[10011] 4"), std::string::npos);
    // A wave that does not exist: the party alone is mapped again.
    cache->setupCharacterIDList(7);
    // Number 1 keeps its id, while 7 drops to 0 because there is no such wave to supply enemies.
    // Old enemy entries must not survive the new mapping.
    EXPECT_EQ(cache->getMasterIdByCharacterNumber(1), 10011);
    EXPECT_EQ(cache->getMasterIdByCharacterNumber(7), 0);
}

TEST_F(SkeletonCacheTest, ATransformationIsParsedAtTheStartAndSelectedWhenItHappens) {
    engine::RefDict* enemyRecord = unitRecord(20001);
    // The later form is nested in the enemy's record. It uses move 2, so its skeletons come from
    // the fly folder and differ from the land ones of the first form.
    enemyRecord->set("transformation", unitRecord(20099, 1, 2));
    build({unitRecord(10011)}, {enemyRecord});
    ResourcesManager* resources = ResourcesManager::sharedManager();
    resources->createDirectoryOfBattleTemp();
    resources->initMotionResources();
    resources->setupMotionResources();
    auto* cache = dynamic_cast<MotionResources*>(resources->getMotionResources());
    ASSERT_NE(cache, nullptr);
    SpineData* transformed = cache->getSpineDataByMasterId(20099);
    ASSERT_NE(transformed, nullptr) << "cached before it happens";
    cache->setupForStageStart();
    // Before the change number 7 still maps to 20001, so its skeleton must not be the cached one
    // of 20099.
    EXPECT_NE(cache->getSkeletonData(7, "base.json"), transformed->getActionDataByJsonFile("base.json")->getSkeletonData());
    // The status is set by hand, so the test need not play a battle up to the point where the
    // change is due.
    enemy(7)->setTransformationStatus(BattleCharacter::TRANSFORMATION_STATUS_DUE);
    enemy(7)->transform();
    // The same pointer as the one cached at the start: the change only switches the mapping and
    // parses nothing anew.
    EXPECT_EQ(cache->getSkeletonData(7, "base.json"), transformed->getActionDataByJsonFile("base.json")->getSkeletonData());
    EXPECT_TRUE(cache->getSkeletonData(7, "base.json")->hasAnimation("fly-base"));
}

TEST_F(SkeletonCacheTest, AttackTypeZeroIsStagedFromLandWithTypeOnesFiles) {
    // Move 2 alone would select fly, so finding land files shows that attack type 0 overrides the
    // movement kind.
    build({unitRecord(10011, 0, 2)}, {unitRecord(20001)});
    ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
    MotionResourcesCreator::create()->copyCharacterMotionFiles(data()->getUnits());
    EXPECT_EQ(staged(1, "attack.json"), skeleton("land-sword"));
    EXPECT_EQ(staged(1, "base.json"), skeleton("land-base"));
}

TEST_F(SkeletonCacheTest, TexturesFallBackAndAFailedCopyLeavesTheFileMissing) {
    // 10011 has its own base picture and 10012 has none, so one call covers both the direct and
    // the fallback path.
    build({unitRecord(10011), unitRecord(10012)}, {unitRecord(20001)});
    ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
    MotionResourcesCreator* creator = MotionResourcesCreator::create();
    creator->copyCharacterTextureFiles(data()->getUnits());
    EXPECT_EQ(staged(1, "base.png"), "base-10011");
    EXPECT_EQ(staged(2, "base.png"), "fallback-base");
    EXPECT_EQ(staged(2, "face.png"), "fallback-face");
    EXPECT_EQ(staged(2, "effect.png"), "effect-1");
    // The fallback goes too: the copy fails and leaves nothing behind, not the old file.
    std::filesystem::remove(env.assetRoot() + "images/character_skin/base/2.png");
    // Purged so that the next copy looks at the disk and not at a remembered lookup of the file
    // just removed.
    engine::Files::shared().purgeCache();
    EXPECT_FALSE(creator->copyCharacterTexture(VQFileUtils::create(), 2, 10012));
    // Folder 2 held "fallback-base" from the first copy. The failed copy must remove it, or the
    // character would go on with a stale picture.
    EXPECT_EQ(staged(2, "base.png"), "<missing>");
}

TEST_F(SkeletonCacheTest, UnsafeNamesAreRefusedAndNothingLandsOutsideTheFolder) {
    build({unitRecord(10011)}, {unitRecord(20001)});
    ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
    VQFileUtils* files = VQFileUtils::create();
    MotionResourcesCreator* creator = MotionResourcesCreator::create();
    // The names climb out directly, climb out through a subfolder, are absolute, name a subfolder,
    // or are empty. "a/b.png" would stay inside the folder and is refused all the same: a plain
    // file name is required.
    for (const char* name : {"../escape.png", "sub/../../x.png", "/abs.png", "a/b.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(creator->copySubTexture(files, 1, name));
        // The second call has a source that exists, base/2.png, so its refusal can come only from
        // the target name.
        EXPECT_FALSE(creator->copyTextureToBattleTemp(files, 1, "base/2.png", name));
    }
    EXPECT_FALSE(std::filesystem::exists(ResourcesManager::battleTempFolderPath(1) + "/../escape.png"));
    // A boss type that is not a plain file name stages nothing of its own.
    engine::RefDict* boss = unitRecord(900, 6, 2);
    boss->set("sboss_type", S("../dragon"));
    build({unitRecord(10011)}, {boss});
    // The unit still counts as a special boss, so the missing files below come from its refused
    // type and not from being staged as an ordinary unit.
    ASSERT_TRUE(enemy(7)->isSpecialBoss());
    creator->copyCharacterMotionFiles(dirtest::A({enemy(7)}));
    EXPECT_EQ(staged(7, "base.json"), "<missing>");
    EXPECT_EQ(staged(7, "character.atlas"), "<missing>");
}

TEST_F(SkeletonCacheTest, TwoSourceNamesThatCollideAreCopiedOnceToTheLastStagedName) {
    // Attack type 6 reads "monster-base.json" as its base; give attack the same source.
    build({unitRecord(10011, 1)}, {unitRecord(20001)});
    ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
    BattleAttackTypeConfig* config = data()->getAttackTypeConfigByType(1);
    ASSERT_NE(config, nullptr);
    // Attack and base both name base.json. The copy list keeps one target for each source, so the
    // attack.json entry gives way to base.json, which is named later, and one file is staged.
    engine::RefDict* row = BattleAttackTypeConfig::createConfigData(1, "base.json", "base.json", "damage.json",
                                                                    "icon.json", "character.atlas", {}, {});
    config->setupWithData(row);
    MotionResourcesCreator::create()->copyCharacterMotionFiles(data()->getUnits());
    EXPECT_EQ(staged(1, "base.json"), skeleton("land-base"));
    EXPECT_EQ(staged(1, "attack.json"), "<missing>") << "the pair kept is the one named last";
}

TEST_F(SkeletonCacheTest, ABossTakesItsOwnFilesAndTheNextCharacterItsOwnFolderKind) {
    engine::RefDict* boss = unitRecord(900, 6, 2);
    boss->set("sboss_type", S("dragon"));
    build({unitRecord(10011)}, {boss, unitRecord(20001, 1, 2)});
    ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
    ASSERT_TRUE(enemy(7)->isSpecialBoss());
    // The boss comes first on purpose: if its folder kind were carried over to the next character,
    // enemy 8 would get files from the boss folder.
    engine::RefArray* both = dirtest::A({enemy(7), enemy(8)});
    MotionResourcesCreator* creator = MotionResourcesCreator::create();
    creator->copyCharacterTextureFiles(both);
    creator->copyCharacterMotionFiles(both);
    EXPECT_EQ(staged(7, "attack.json"), skeleton("dragon"));
    EXPECT_EQ(staged(7, "base.json"), skeleton("dragon-base"));
    EXPECT_EQ(staged(7, "character.atlas"), atlas("base.png"));
    EXPECT_EQ(staged(7, "dragon_icon.atlas"), atlas("icon.png"));
    // A boss's base picture is found by master id in the boss folder, not in the base folder used
    // for other characters.
    EXPECT_EQ(staged(7, "base.png"), "boss-900");
    EXPECT_EQ(staged(8, "attack.json"), skeleton("fly-sword")) << "not the boss's folder";
}

// Every file below the staging folders with its bytes, by path.
std::map<std::string, std::string> stagingFolders() {
    std::map<std::string, std::string> files;
    const std::string root = VQFileUtils::writablePathForApp() + "battle_tmp/";
    // The iterator throws when the root does not exist, so this is called only after a battle has
    // been staged.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        // Paths are kept relative to battle_tmp/, such as "spine/1/base.png". Comparing two maps
        // thus finds missing and extra files as well as changed bytes.
        if (e.is_regular_file()) files[e.path().string().substr(root.size())] = readFile(e.path().string());
    }
    return files;
}

TEST_F(SkeletonCacheTest, SkippingRepeatedCopiesLeavesTheSameFilesAsCopyingEachTime) {
    engine::RefDict* boss = unitRecord(900, 6, 2);
    boss->set("sboss_type", S("dragon"));
    engine::RefDict* transforming = unitRecord(20001);
    transforming->set("transformation", unitRecord(20099, 1, 2));
    // The party and the enemies cover the cases that choose different sources: a repeated id,
    // attack type 0, a boss, a transformation and a flying unit.
    build({unitRecord(10011), unitRecord(10012, 0, 2), unitRecord(10011)}, {boss, transforming, unitRecord(20002, 1, 2)});
    ResourcesManager* resources = ResourcesManager::sharedManager();
    // A battle's staging: the cache through the scratch folder, every character, then again
    // at the stage's start.
    auto stageABattle = [&] {
        resources->createDirectoryOfBattleTemp();
        resources->initMotionResources();
        resources->setupMotionResources();
        // The second round copies the same sources to the same targets, which is the repeated work
        // that skipping is meant to save.
        for (int round = 0; round < 2; ++round) {
            engine::RefArray* all = data()->getAllCharactersOfStage();
            resources->copyCharacterTextureFiles(all);
            resources->copyCharacterMotionFiles(all);
        }
        return stagingFolders();
    };
    // Staged before skipping is switched on, so this result is the reference for the later runs.
    const auto copiedEachTime = stageABattle();
    // These three checks make sure the reference holds real files, including those in scratch
    // folder 999, as two empty maps would also compare equal.
    ASSERT_EQ(copiedEachTime.at("spine/1/base.png"), "base-10011");
    ASSERT_EQ(copiedEachTime.at("spine/7/attack.json"), skeleton("dragon"));
    ASSERT_EQ(copiedEachTime.count("spine/999/attack.json"), 1u);
    // The first skipping run starts from nothing, so no file left by the reference run can hide a
    // copy that was wrongly skipped. The run after it keeps the folders on purpose.
    std::filesystem::remove_all(VQFileUtils::writablePathForApp() + "battle_tmp");
    VQFileUtils::setRepeatedCopiesSkipped(true);
    EXPECT_EQ(stageABattle(), copiedEachTime);
    EXPECT_EQ(stageABattle(), copiedEachTime) << "over the folders of the battle before";
    // A source changed between two battles is staged anew, whatever its size and times.
    env.writeAsset("spine/character/motion/land/sword.json", skeleton("land-swore"));
    // Both new texts are as long as the old ones, "swore" for "sword" and 10012 for 10011, so a
    // comparison by size would miss the change.
    env.writeAsset("images/character_skin/base/10011.png", "base-10012");
    const auto changed = stageABattle();
    EXPECT_EQ(changed.at("spine/1/attack.json"), skeleton("land-swore"));
    EXPECT_EQ(changed.at("spine/1/base.png"), "base-10012");
    // A fallback's source that appears is taken in the next battle.
    env.writeAsset("images/character_skin/face/10011.png", "face-10011");
    // Earlier battles looked for this face and fell back to 2.png. The purge drops that remembered
    // miss, so the new file can be found.
    engine::Files::shared().purgeCache();
    EXPECT_EQ(stageABattle().at("spine/1/face.png"), "face-10011");
}

}  // namespace
