/*
 * Plays battle effects in a real scene graph and checks the values they hold after setup() and the
 * direction keys that the layer manager lists while they run. The fixture hangs a stub view tree
 * on the shared manager and puts a base layer into a running scene; time moves only when a test
 * steps the director. A typical test fills a dictionary, creates an effect directly or by id, sets
 * it up, plays it on the base layer and watches keys() fill and empty. Scene files, assets and
 * scripted random draws have to be in place before the call or step that consumes them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/data/DataConverter.h"
#include "app/sound/AudioManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattleATViews.h"
#include "battle/BattlePartyStatusViews.h"
#include "battle/BattleStageInfoViews.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleStageViews.h"
#include "battle/Character.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleCCBEffect.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleDamageLayer.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "battle_view/BattleEffectCreator.h"
#include "battle_view/BattleEffectValues.h"
#include "battle_view/BattleIconMotion.h"
#include "battle_view/CharacterCCBEffect.h"
#include "battle_view/MoveToCharacterCCBEffect.h"
#include "battle_view/CharacterCutinEffect.h"
#include "battle_view/DamageValueTotalEffect.h"
#include "battle_view/FireEffect.h"
#include "battle_view/ParticleSystemEffect.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Random48.h"
#include "engine/sched/Scheduler.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemorySceneFiles.h"

namespace {

using engine::RefDict;
using engine::Vec2;

// The manager hangs on the shared battle system, so a view tree set here is state shared with the
// code under test.
BattleLayerManager* layers() { return BattleSystem::sharedSystem()->getLayerManager(); }

// Without a character the layer's centre stands 40 above its position.
struct CenteredLayer : BattleCharacterLayer {};

// Stands in for the battle stage and answers nullptr for a number without a layer. Tests erase an
// entry to play the case of a character whose layer has gone; until then the RefPtr holds it.
struct Stage : BattleStageViews {
    std::map<unsigned, engine::RefPtr<CenteredLayer>> characters;
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override {
        // find() leaves the map as it is, whereas operator[] would insert an empty entry for a
        // number that is merely asked for.
        auto it = characters.find(number);
        return it == characters.end() ? nullptr : it->second.get();
    }
};

// The views are plain members, so the pointers handed out stay good exactly as long as the Root
// lives, and removeLayers() has nothing to free.
struct Root : BattleLayerViews {
    Stage stage;
    BattleATViews bar;
    BattlePartyStatusViews status;
    BattleStageInfoViews info;
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return &stage; }
    BattleATViews* getATLayer() override { return &bar; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return &status; }
    BattleStageInfoViews* getStageInfoLayer() override { return &info; }
};

// Makes a minimal scene file whose root carries the given class, with one emitter as a child and
// one timeline "hit" of half a second. The text lives in a static string that the next call
// overwrites, so the pointer must be used up at once, as the callers do by passing it straight to
// put().
const char* kSceneOf(const char* cls) {
    static std::string text;
    text = std::string(R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":")") + cls +
           R"(","children":[{"base":"ParticleEmitter","file":"particles/p.plist"}]},
              "timelines":[{"name":"hit","duration":0.5}]})";
    return text.c_str();
}

// Sets up a battle with two units on either side, a stub layer for each of them and a base layer
// to play on. The manager gets a raw pointer to root, a member of the fixture, so TearDown has to
// take it back before the fixture dies.
class Effects : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The two party units are numbered 1 and 2, the two enemies 7 and 8. Numbers such as 3, 4
        // and 5 have no layer, which the failure cases below rely on.
        build({record(), record()}, {record(), record()});
        layers()->setBattleLayer(&root);
        for (unsigned n : {1u, 2u, 7u, 8u}) {
            engine::RefPtr<CenteredLayer> layer(engine::createWith<CenteredLayer>());
            layer->setTargetCharacterNumber(n);
            // Units 1 and 2 stand at x 410 and 420, enemies 7 and 8 at 170 and 180, all at y 300.
            // With the 40 that a layer's centre adds, enemy 7's centre is (170, 340), the figure
            // behind many expected positions below.
            layer->setPosition(Vec2(n < 7 ? 400.0f + 10 * n : 100.0f + 10 * n, 300.0f));
            root.stage.characters[n] = layer;
        }
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene.get());
        base = BattleEffectBaseLayer::create(engine::Rect(0, 0, 640, 960));
        scene->addChild(base.get(), 2000);
        // A step of zero gives the director a frame with the new scene without letting time pass,
        // so timing in the tests starts from 0.
        step(0);
        env.writeAsset("particles/p.plist", particlePlist(0.7f));
    }
    void TearDown() override {
        // The manager must let go of root first: it outlasts this call, and a pointer to a
        // destroyed member would be left behind for the next user.
        layers()->setBattleLayer(nullptr);
        base.reset();
        scene.reset();
        RulesTest::TearDown();
    }
    // Returns the bytes of a particle plist with the given duration. The plist writer works on a
    // path, so the dictionary makes a round trip through a temporary file. One read of at most
    // 4096 bytes fetches it back, which is ample for two short keys; if the file can't be opened,
    // n stays 0 and the result is empty.
    static std::string particlePlist(float duration) {
        RefDict* d = RefDict::create();
        d->set("duration", engine::StringValue::create(std::to_string(duration)));
        d->set("particleLifespan", engine::StringValue::create("0.2"));
        std::string path = "/tmp/p.plist";
        engine::Plist::dictToFile(d, path);
        std::string bytes;
        FILE* f = std::fopen(path.c_str(), "rb");
        char buf[4096];
        size_t n = f ? std::fread(buf, 1, sizeof buf, f) : 0;
        if (f) std::fclose(f);
        bytes.assign(buf, n);
        return bytes;
    }
    static void step(float dt) { engine::Director::shared().step(dt); }
    // Advances in whole steps of 0.1 s, so a span that is no multiple of 0.1 is rounded up:
    // run(0.45f) makes five steps and moves time by 0.5 s. Leave a margin of at least one step
    // around an expected finish.
    static void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) step(0.1f);
    }
    // Takes numbers only; texts and points are added afterwards through BattleEffectValues. A test
    // that still needs the dictionary after stepping the director should hold it in a RefPtr, as
    // the one for the damage figures does.
    static RefDict* dict(std::initializer_list<std::pair<const char*, double>> numbers) {
        RefDict* d = RefDict::create();
        for (const auto& n : numbers) BattleEffectValues::setNumber(d, n.first, n.second);
        return d;
    }
    // Lists one entry per registration that is still open, so the same key can stand in it twice.
    static std::vector<std::string> keys() { return layers()->getPlayingDirectionKeys(); }

    Root root;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<BattleEffectBaseLayer> base;
};

// A Duration of 0 doesn't replace the preset 2.0, and a Delay of -1 leaves the delay at 0. The
// remaining checks pin the defaults of an effect whose dictionary says nothing about them.
TEST_F(Effects, PresetsStandAgainstNonPositiveTimesAndLaterWritesAreUnseen) {
    TimeControlEffect* e = TimeControlEffect::create();
    e->setDuration(2.0f);
    RefDict* d = dict({{"Duration", 0}, {"Delay", -1}});
    e->setup(d);
    EXPECT_FLOAT_EQ(2.0f, e->getDuration());
    EXPECT_FLOAT_EQ(0.0f, e->getDelay());
    // Written after setup(), this key must not show up in the effect's data: the effect works on
    // its own copy, and changing the caller's dictionary later has no influence on it.
    BattleEffectValues::setNumber(d, "Count", 3);
    EXPECT_FALSE(e->getSetupData()->has("Count"));
    EXPECT_TRUE(e->getWaitFinish());
    EXPECT_EQ(-1, e->getMappingNoSE());
    EXPECT_TRUE(e->getFinishedRemoveFlag());
    EXPECT_TRUE(e->getAutoReverseFlag());
}

TEST_F(Effects, ConversionsAndSoundTables) {
    BattleLayerEffect* e = BattleLayerEffect::create();
    // An empty array and a null array are accepted and yield the zero point and the default
    // colour, so callers may pass on a missing entry unchecked.
    EXPECT_EQ(Vec2(), e->convertPositionXY(engine::RefArray::create()));
    EXPECT_EQ(engine::RgbaF(), e->convertColorRGBA(nullptr));
    // Attributes 1 to 6 are the valid range, checked at both ends: 1 gives 1236 and 6 gives 1241.
    // Just outside it, 0 and 7 give 0.
    EXPECT_EQ(0, e->getMappingNoSEByAttackAttribute(0));
    EXPECT_EQ(1236, e->getMappingNoSEByAttackAttribute(1));
    EXPECT_EQ(1241, e->getMappingNoSEByAttackAttribute(6));
    EXPECT_EQ(0, e->getMappingNoSEByAttackAttribute(7));
    // The second argument isn't a plain default for every type: type 9 hands back the 5 it was
    // given, while type 5 turns 3 into 2.
    EXPECT_EQ(2, e->getMappingNoSEByAttackType(5, 3));
    EXPECT_EQ(1227, e->getMappingNoSEByAttackType(2, -4));
    EXPECT_EQ(1233, e->getMappingNoSEByAttackType(6, 0));
    EXPECT_EQ(5, e->getMappingNoSEByAttackType(9, 5));
    RefDict* d = RefDict::create();
    // The result is the name of the dictionary key under which the character's number is found,
    // not the number itself. Without a CharacterType the effect is about the target.
    EXPECT_EQ("target_number", e->getCharacterType(d));
    BattleEffectValues::setText(d, "CharacterType", "executor");
    EXPECT_EQ("executor_number", e->getCharacterType(d));
    BattleEffectValues::setText(d, "CharacterType", "target");
    EXPECT_EQ("target_number", e->getCharacterType(d));
}

// The name is compared case by case, so "grouped" selects GROUPED but "GROUPED" doesn't. An
// unmatched name isn't ignored: it sets the emitter below the layer back to FREE.
TEST_F(Effects, ParticlePositionTypeIsExact) {
    engine::Node* layer = engine::Node::create();
    engine::ParticleEmitter* p = engine::ParticleEmitter::create("particles/p.plist");
    ASSERT_NE(nullptr, p);
    layer->addChild(p);
    BattleLayerEffect* e = BattleLayerEffect::create();
    e->setParticlePositionTypeOfLayer("grouped", layer);
    EXPECT_EQ(engine::ParticleEmitter::PositionType::GROUPED, p->getPositionType());
    e->setParticlePositionTypeOfLayer("GROUPED", layer);
    EXPECT_EQ(engine::ParticleEmitter::PositionType::FREE, p->getPositionType());
}

// The key is held for delay plus duration, here 0.2 + 0.5 = 0.7 s: it is still listed after 0.5 s
// and gone after 0.9 s. Executing without a parent registers nothing, otherwise a key would stay
// that no running action could ever remove.
TEST_F(Effects, WaitingEffectRegistersOnExecuteAndReportsOnceAtFinish) {
    TimeControlEffect* e = TimeControlEffect::create();
    e->setup(dict({{"Duration", 0.5}, {"Delay", 0.2}}));
    e->execute(nullptr);
    EXPECT_TRUE(keys().empty());
    base->play(e);
    // Playing null is ignored, and the list keeps the single key of the call before.
    base->play(nullptr);
    EXPECT_EQ(std::vector<std::string>{"time_control"}, keys());
    run(0.5f);
    EXPECT_EQ(std::vector<std::string>{"time_control"}, keys());
    run(0.4f);
    EXPECT_TRUE(keys().empty());
}

// Each execution takes the delay that is set at that moment. The first ends at 0.3 s, the second
// at 0.5 + 0.3 = 0.8 s, so one key is left after the first run, which reaches 0.5 s, and none
// after the second. Removing a key must take away one entry and not every entry with that name.
TEST_F(Effects, ExecutedTwiceRegistersTwiceAndEachFinishRemovesOne) {
    TimeControlEffect* e = TimeControlEffect::create();
    e->setup(dict({{"Duration", 0.3}}));
    e->execute(base.get());
    e->setDelay(0.5f);
    e->execute(base.get());
    EXPECT_EQ(2u, keys().size());
    run(0.45f);
    EXPECT_EQ(1u, keys().size());
    run(0.6f);
    EXPECT_TRUE(keys().empty());
}

// The effect is cut off while it still waits for its delay, so its normal finish never comes. The
// key has to go all the same, or the battle would wait for an effect that can't end.
TEST_F(Effects, ParentStoppedInTheDelayReportsOnce) {
    TimeControlEffect* e = TimeControlEffect::create();
    e->setup(dict({{"Duration", 0.3}, {"Delay", 1.0}}));
    e->execute(base.get());
    EXPECT_EQ(1u, keys().size());
    base->stopAllActions();
    // The drain drops references still waiting in the pool, so that what the stopped action held
    // can really go before the keys are read.
    engine::AutoreleasePool::drainMain();
    EXPECT_TRUE(keys().empty());
}

// For an enemy the offset and PositionXY count to the left, for y they are simply added. If the
// size were 1, enemy 7 would give x = 170 - (20 + 5) = 145 and y = 300 + 40 + 7 = 347. The size
// scales the offset but not PositionXY. Number 5 has no layer and yields the zero point.
TEST_F(Effects, EnemyCentreUsesSizeAndPositionXYMirrored) {
    BattleLayerEffect* e = BattleLayerEffect::create();
    data()->getCharacterByNumber(7)->getCharacterData();
    RefDict* d = RefDict::create();
    BattleEffectValues::setPoint(d, "PositionXY", 5, 7);
    Vec2 at = e->getPositionCharacterCenter(7, Vec2(20, 0), d);
    float size = data()->getCharacterByNumber(7)->getCharacterData()->getSize();
    EXPECT_FLOAT_EQ(170.0f - (20 * size + 5), at.x);
    EXPECT_FLOAT_EQ(300.0f + 40 + 7, at.y);
    EXPECT_EQ(Vec2(), e->getPositionCharacterCenter(5, Vec2(20, 0), d));
}

// Runs one id past both ends of the table. Of the ids 2 to 45, five create nothing, which leaves
// 39 that do; a new effect has to be taken out of the condition below.
TEST_F(Effects, CreatorTableOverEveryId) {
    for (int id = -1; id <= 46; ++id) {
        BattleLayerEffect* e = BattleEffectCreator::createEffectByID(id);
        bool none = id < 2 || id == 30 || id == 34 || id == 35 || id == 37 || id == 38 || id > 45;
        EXPECT_EQ(none, e == nullptr) << id;
    }
    EXPECT_NE(nullptr, dynamic_cast<BattleCCBEffectCutin*>(BattleEffectCreator::createEffectByID(43)));
    EXPECT_NE(nullptr, dynamic_cast<BattleCCBFxAttributeDamage*>(BattleEffectCreator::createEffectByID(45)));
    EXPECT_NE(nullptr, dynamic_cast<ParticlePoison*>(BattleEffectCreator::createEffectByID(36)));
    // Each name must lead back to its own id. Two ids sharing a name would fail here, because the
    // lookup can return just one of them.
    for (const auto& entry : BattleEffectCreator::effectNames())
        EXPECT_EQ(entry.first, BattleEffectCreator::effectIDByName(entry.second));
    // There are 42 names against 39 ids that create an effect, so a known name is no promise of an
    // effect, and the result of createEffectByName() needs a null check.
    EXPECT_EQ(42u, BattleEffectCreator::effectNames().size());
    EXPECT_EQ(26, BattleEffectCreator::effectIDByName("fire"));
    EXPECT_EQ(24, BattleEffectCreator::effectIDByName("play_se"));
    EXPECT_EQ(0, BattleEffectCreator::effectIDByName(""));
    // The lookup is case sensitive, and 0 is the answer for an unknown name. As id 0 creates
    // nothing, an unknown name ends in nullptr without a special case.
    EXPECT_EQ(0, BattleEffectCreator::effectIDByName("Fire"));
    EXPECT_EQ(nullptr, BattleEffectCreator::createEffectByName("no_such"));
    EXPECT_EQ("", BattleEffectCreator::getEffectName(43));
    EXPECT_EQ("", BattleEffectCreator::getEffectName(35));
}

// The recovery and collection helpers return nullptr for drop types that have no such effect, here
// 3 and 1. The last two floats of the HP helper are delay and duration, in that order.
TEST_F(Effects, DropHelpersByType) {
    EXPECT_EQ(nullptr, BattleEffectCreator::createRecoveryEffectOfDropItem(root.stage.characters[1].get(), 3, 0.4f, 0.5f));
    EXPECT_EQ(nullptr, BattleEffectCreator::createCollectedEffectOfDropItem(1, 0, 0.5f));
    EXPECT_NE(nullptr, BattleEffectCreator::createCollectedEffectOfDropItem(5, 0, 0.5f));
    BattleLayerEffect* hp = BattleEffectCreator::createHPRecoveryValueOfDropItem(30, Vec2(1, 2), 0.5f, 1.5f);
    EXPECT_FLOAT_EQ(0.5f, hp->getDelay());
    EXPECT_FLOAT_EQ(1.5f, hp->getDuration());
    EXPECT_EQ(Vec2(1, 2), hp->getPosition());
    BattleLayerEffect* line =
        BattleEffectCreator::createCharacterSerifEffect(data()->getCharacterByNumber(1), 0, 1.5f, "zzz");
    // A speech line doesn't hold up the battle by itself; a caller that wants it to must call
    // setWaitFinish(true) afterwards.
    EXPECT_FALSE(line->getWaitFinish());
    EXPECT_FLOAT_EQ(1.5f, line->getDuration());
}

// Whatever way the scene file fails to load, the effect has to come out dead, execute without
// leaving a key, and take its loader out of the shared registry again, where it would otherwise
// stay for later loads.
TEST_F(Effects, SceneFileFailuresRegisterNothingAndUnregisterTheLoader) {
    engine::MemorySceneFiles::shared().put("ccbi/wrong.ccbi", kSceneOf("SomethingElse"));
    for (const char* file : {"", "ccbi/missing.ccbi", "ccbi/wrong.ccbi", "../ccbi/x.ccbi"}) {
        BattleLayerEffect* e = BattleEffectCreator::createEffectByID(41);
        RefDict* d = dict({{"target_number", 1}, {"WaitFinish", 0}});
        // Replaces the 0 from above. Waiting is switched on so that the check means something: an
        // effect that doesn't wait lists no key even when it plays well.
        BattleEffectValues::setText(d, "WaitFinish", "true");
        BattleEffectValues::setText(d, "Filepath", file);
        e->setup(d);
        EXPECT_TRUE(e->isDead()) << file;
        e->execute(base.get());
        EXPECT_TRUE(keys().empty()) << file;
        EXPECT_FALSE(engine::LoaderRegistry::shared().isRegistered("BattleCCBEffectCharacter"));
    }
}

// Mirroring depends on the role as well as the side: enemy 8 is mirrored as executor but not as
// target, while unit 1 is mirrored as target. Testing the side alone would get one of the two
// enemy cases wrong.
TEST_F(Effects, CharacterSceneFileMirrorsByRoleAndPlaysItsTimeline) {
    engine::MemorySceneFiles::shared().put("ccbi/hit.ccbi", kSceneOf("BattleCCBEffectCharacter"));
    struct Case {
        const char* type;
        int number;
        bool mirrored;
    };
    for (const Case& c : {Case{"target", 1, true}, Case{"target", 8, false}, Case{"executor", 8, true}}) {
        auto* e = static_cast<BattleCCBEffect*>(BattleEffectCreator::createEffectByID(41));
        RefDict* d = dict({{"target_number", c.number}, {"executor_number", c.number}});
        BattleEffectValues::setText(d, "Filepath", "ccbi/hit.ccbi");
        BattleEffectValues::setText(d, "CharacterType", c.type);
        BattleEffectValues::setText(d, "TimeLine", "hit");
        e->setup(d);
        ASSERT_NE(nullptr, e->getCCBLayer());
        EXPECT_EQ(c.mirrored, e->getCCBLayer()->getScaleX() < 0) << c.type << c.number;
        // setup() loads and places the layer but leaves it hidden, so nothing shows up before the
        // effect's delay is over and it plays.
        EXPECT_FALSE(e->getCCBLayer()->isVisible());
        e->runAnimationForTimeLine("dead");  // the file has none: skipped
        EXPECT_EQ("", e->getCCBAnimationManager()->runningTimelineName());
        e->runAnimationForTimeLine("hit");
        EXPECT_EQ("hit", e->getCCBAnimationManager()->runningTimelineName());
    }
    auto* e = static_cast<BattleCCBEffect*>(BattleEffectCreator::createEffectByID(41));
    RefDict* d = dict({{"target_number", 3}, {"Duration", 0.5}});
    BattleEffectValues::setText(d, "Filepath", "ccbi/hit.ccbi");
    e->setup(d);
    EXPECT_TRUE(e->isDead());  // no layer for 3
}

// Here setup() overrides the dictionary: WaitFinish "true" is ignored, and just a later call of
// the setter makes the effect wait. Its key is the path of its scene file.
TEST_F(Effects, StageSceneFileNeverWaitsUnlessToldLaterAndMirrorsForEnemies) {
    engine::MemorySceneFiles::shared().put("ccbi/stage.ccbi", kSceneOf("BattleCCBEffectStage"));
    auto* e = static_cast<BattleCCBEffect*>(BattleEffectCreator::createEffectByID(42));
    RefDict* d = dict({{"executor_number", 7}, {"Duration", 0.3}});
    BattleEffectValues::setText(d, "Filepath", "ccbi/stage.ccbi");
    BattleEffectValues::setText(d, "WaitFinish", "true");
    e->setup(d);
    EXPECT_FALSE(e->getWaitFinish());
    ASSERT_NE(nullptr, e->getCCBLayer());
    EXPECT_LT(e->getCCBLayer()->getScaleX(), 0);
    // A negative x scale flips the content to the left of the layer's origin, so the origin moves
    // to the right edge, 640, to keep it on the screen.
    EXPECT_FLOAT_EQ(640.0f, e->getCCBLayer()->getPositionX());
    e->setWaitFinish(true);
    base->play(e);
    EXPECT_EQ(std::vector<std::string>{"ccbi/stage.ccbi"}, keys());
    run(0.5f);
    EXPECT_TRUE(keys().empty());
}

// The file's duration beats the dictionary's, which beats the preset: 1.5 with neither, 3.0 from
// the dictionary, 0.7 once a file is named, although Duration 3.0 is still in the same dictionary.
// This effect also stays unwaited against the dictionary's WaitFinish.
TEST_F(Effects, ParticleDurationOrderPresetDictionaryFile) {
    ParticlePoison* e = ParticlePoison::create();
    e->setup(nullptr);
    EXPECT_FLOAT_EQ(1.5f, e->getDuration());  // no file: the preset
    ParticlePoison* f = ParticlePoison::create();
    RefDict* d = dict({{"Duration", 3.0}});
    f->setup(d);
    EXPECT_FLOAT_EQ(3.0f, f->getDuration());
    ParticlePoison* g = ParticlePoison::create();
    BattleEffectValues::setText(d, "Filepath", "particles/p.plist");
    BattleEffectValues::setText(d, "WaitFinish", "true");
    g->setup(d);
    // Compared with a tolerance because the duration has passed through decimal text in the plist.
    EXPECT_NEAR(0.7f, g->getDuration(), 1e-5);
    EXPECT_FALSE(g->getWaitFinish());
}

TEST_F(Effects, SlashColourIndexIsClampedAtTheLargestDraw) {
    env.writeAsset("particles/attack_slash.plist", particlePlist(0.5f));
    // 2147483647 is 2^31 - 1, the largest value a 31-bit draw can give. Scaled to 1.0 and
    // multiplied by the number of colours, it would give an index one past the last, hence the
    // clamp. The script must be set before setup(), which picks the colour.
    engine::Random48::shared().script(2147483647L);
    ParticleEffectSlash* e = ParticleEffectSlash::create();
    e->setup(nullptr);
    ASSERT_NE(nullptr, e->getParticleSystem());
    EXPECT_EQ((engine::RgbaF{0, 1, 0, 200.0f / 255.0f}), e->getParticleSystem()->getStartColor());
}

// By default a sound effect takes no time, isn't waited for and sits far off the screen at (-1000,
// -1000). In contrast to the poison particles and the stage scene, it does obey WaitFinish from
// the dictionary.
TEST_F(Effects, PlaySEPresetsGiveWayToTheDictionary) {
    PlaySEEffect* e = PlaySEEffect::create();
    e->setup(RefDict::create());
    EXPECT_FALSE(e->getWaitFinish());
    EXPECT_FLOAT_EQ(0.0f, e->getDuration());
    EXPECT_EQ(Vec2(-1000, -1000), e->getPosition());
    PlaySEEffect* f = PlaySEEffect::create();
    RefDict* d = dict({{"Duration", 1.0}, {"SEMappingNo", 1230}});
    BattleEffectValues::setText(d, "WaitFinish", "true");
    f->setup(d);
    EXPECT_TRUE(f->getWaitFinish());
    EXPECT_FLOAT_EQ(1.0f, f->getDuration());
    EXPECT_EQ(1230, f->getMappingNoSE());
}

// Two moments at which the target's layer can be missing: number 5 has none at setup(), so the
// effect is dead from the start and lists no key, while number 7 loses its layer after play().
TEST_F(Effects, FireBallsWithoutACharacterLayerDoNotHoldTheDirection) {
    FilaEffect* e = FilaEffect::create();
    e->setup(dict({{"executor_number", 1}, {"target_number", 5}}));
    EXPECT_TRUE(e->isDead());
    base->play(e);
    EXPECT_TRUE(keys().empty());
    FireEffect* f = FireEffect::create();
    f->setup(dict({{"executor_number", 1}, {"target_number", 7}}));
    EXPECT_FALSE(f->isDead());
    EXPECT_FLOAT_EQ(1.0f, f->getDuration());
    base->play(f);
    EXPECT_EQ(1u, keys().size());
    // The layer goes while the fire effect is already registered. Its key must be gone after 0.2
    // s, long before the duration of 1.0 s, so the effect has to look the layer up again when it
    // runs and finish early if there is none.
    root.stage.characters.erase(7);
    run(0.2f);
    EXPECT_TRUE(keys().empty());
}

// The layer is needed when the line is created, not when it plays. The first line is made while
// unit 2 still has its layer and runs its full 1.5 s after the erase; the second is made
// afterwards and is dead.
TEST_F(Effects, BalloonWithoutExecutorLayerIsDead) {
    BattleLayerEffect* line = BattleEffectCreator::createCharacterSerifEffect(data()->getCharacterByNumber(2), 0, 1.5f, "x");
    line->setWaitFinish(true);
    root.stage.characters.erase(2);
    BattleLayerEffect* gone = BattleEffectCreator::createCharacterSerifEffect(data()->getCharacterByNumber(2), 0, 1.5f, "x");
    gone->setWaitFinish(true);
    base->play(gone);
    EXPECT_TRUE(keys().empty());
    base->play(line);
    EXPECT_EQ(1u, keys().size());
    run(1.7f);
    EXPECT_TRUE(keys().empty());
}

TEST_F(Effects, FiguresTagTheirCharacterAndOneTotalStaysPerCharacter) {
    // Held in a RefPtr because the dictionary is used again after several steps of the director.
    engine::RefPtr<RefDict> kept(dict({{"damage_value", 12}, {"damage_value_total", 30}, {"damage_target_no", 8},
                                       {"executor_number", 1}, {"DamageType", 1}, {"command_id", 0}}));
    RefDict* d = kept.get();
    engine::RefPtr<DamageValueTotalEffect> first(
        static_cast<DamageValueTotalEffect*>(BattleEffectCreator::createEffectByID(3)));
    first->setup(d, Vec2(5, 6));
    // The tag is 9900 plus the character's number for a total, so 8 gives 9908. It is what lets a
    // new total find and replace the old one of the same character.
    EXPECT_EQ(9908, first->getTag());
    EXPECT_EQ("Damage", first->getFilepath());
    EXPECT_FALSE(first->getWaitFinish());
    EXPECT_EQ((engine::Rgb8{255, 255, 0}), first->getFontColor(d));
    EXPECT_FLOAT_EQ(37.0f, first->getFontSize(d, 37.0f));
    first->setWaitFinish(true);
    base->play(first.get());
    step(0.01f);
    EXPECT_EQ(first->getParent(), base.get());
    // The second total carries the same tag as the first and pushes it off the layer. It doesn't
    // wait, so it adds no key of its own, and the list can be empty only if the removed first one
    // gave up its key.
    auto* second = static_cast<DamageValueTotalEffect*>(BattleEffectCreator::createEffectByID(3));
    second->setup(d, Vec2(5, 6));
    base->play(second);
    step(0.01f);
    EXPECT_EQ(nullptr, first->getParent());
    EXPECT_TRUE(keys().empty());  // the waited first reported its own key
    // With type 2 the figure belongs to the executor, 1, instead of damage_target_no, 8. Figures
    // of id 2 count their tags from 9800, hence 9801, which keeps them apart from the totals.
    BattleEffectValues::setNumber(d, "DamageTargetType", 2);
    auto* add = static_cast<DamageValueTotalEffect*>(BattleEffectCreator::createEffectByID(2));
    add->setup(d, Vec2());
    EXPECT_EQ(9801, add->getTag());
    EXPECT_EQ(1, add->getTargetNo());
}

TEST_F(Effects, RecoveryEaseRateComesFromAFreshDraw) {
    draws({0.5f});
    RefDict* d = dict({{"damage_value_total", 40}, {"DamageType", 4}});
    auto* e = static_cast<DamageValueTotalEffect*>(BattleEffectCreator::createEffectByID(5));
    e->setup(d, Vec2());
    EXPECT_FLOAT_EQ(2.0f, e->getDuration());
    base->play(e);
    // Counted after play(), so the one draw that is missing afterwards was taken in the step, when
    // the action starts, and not while the effect was set up.
    size_t before = drawsLeft();
    step(0.01f);
    EXPECT_EQ(before - 1, drawsLeft());
}

// Motions follow the same rules as the effects: names are case sensitive and an unknown name or id
// gives nullptr. A delay set by hand survives a setup() without a dictionary, 0.25, and gives way
// to one that has a Delay, 0.5.
TEST_F(Effects, IconMotionsByNameAndId) {
    BattleIconMotion* idle = BattleIconMotionCreator::createByName("idling");
    ASSERT_NE(nullptr, dynamic_cast<IdlingIconMotion*>(idle));
    EXPECT_EQ(nullptr, BattleIconMotionCreator::createByName("Idling"));
    EXPECT_EQ(nullptr, BattleIconMotionCreator::createByID(2));
    EXPECT_EQ(0, BattleIconMotionCreator::motionIDByName("none"));
    EXPECT_EQ("", BattleIconMotionCreator::getMotionName(static_cast<IconMotionID>(3)));
    idle->setDelay(0.25f);
    idle->setup(root.stage.characters[2].get(), nullptr, nullptr);
    EXPECT_FLOAT_EQ(0.25f, idle->getDelay());
    EXPECT_EQ(2u, idle->getCharacterNumber());
    EXPECT_EQ("idling", idle->getActionName());
    EXPECT_EQ("icon.json", idle->getDataFilePath());
    EXPECT_EQ("character.atlas", idle->getTextureAtlasPath());
    EXPECT_TRUE(idle->getLoop());
    idle->setup(root.stage.characters[2].get(), nullptr, dict({{"Delay", 0.5}}));
    EXPECT_FLOAT_EQ(0.5f, idle->getDelay());
}

// The cut-in is a parent that keeps the time and the sound, while the picture comes from a scene
// file played by a child effect. The file here is stripped down to the members the loader binds by
// name.
TEST_F(Effects, ThirdCutinHoldsTwoSecondsWithItsSoundAndSceneChild) {
    engine::MemorySceneFiles::shared().put(
        "ccbi/battle/BattleCutinVer3.ccbi",
        R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":"BattleCCBEffectCutin","children":[
            {"base":"Node","member":{"name":"_characterNode"}},
            {"base":"Node","member":{"name":"_clippingContents"}},
            {"base":"Node","member":{"name":"_commandName"}}]}})");
    RefDict* d = dict({{"executor_number", 7}});
    BattleEffectValues::setText(d, "CommandName", "Blaze");
    BattleLayerEffect* e = BattleEffectCreator::createEffectByID(11);
    e->setup(d);
    // setup() writes the sound number into the dictionary it was handed, so the caller's copy
    // changes too.
    EXPECT_EQ(1210, DataConverter::toInt(d->get("SEMappingNo")));
    EXPECT_EQ(1210, e->getMappingNoSE());
    EXPECT_FLOAT_EQ(0.5f, e->getDelaySE());
    EXPECT_FLOAT_EQ(2.0f, e->getDuration());
    base->play(e);
    EXPECT_EQ(std::vector<std::string>{"cutin-v3"}, keys());
    step(0.01f);  // the cut-in plays and executes its scene file
    step(0.01f);  // which plays in turn
    BattleCCBEffectCutin* child = nullptr;
    for (engine::Node* n : e->getChildren())
        if (auto* c = dynamic_cast<BattleCCBEffectCutin*>(n)) child = c;
    ASSERT_NE(nullptr, child);
    EXPECT_FLOAT_EQ(2.0f, child->getDuration());
    EXPECT_FLOAT_EQ(0.0f, child->getDelay());
    // The child and the root of its scene file share a class but are two objects: the child does
    // the playing, and the loader binds the named members on the root.
    auto* root3 = dynamic_cast<BattleCCBEffectCutin*>(child->getCCBLayer());
    ASSERT_NE(nullptr, root3);
    EXPECT_EQ(nullptr, root3->getCommandName());  // a plain node is refused
    run(1.8f);
    EXPECT_EQ(1u, keys().size());
    run(0.4f);
    EXPECT_TRUE(keys().empty());
}

// The first two versions need the executor's layer and are dead without it. The third keeps its
// key for the full time even so, so a missing layer doesn't shorten the direction there.
TEST_F(Effects, CutinsWithoutAnExecutorLayerDoNotHoldTheDirection) {
    for (int id : {9, 10}) {
        BattleLayerEffect* e = BattleEffectCreator::createEffectByID(id);
        e->setup(dict({{"executor_number", 4}}));
        EXPECT_TRUE(e->isDead()) << id;
        base->play(e);
        EXPECT_TRUE(keys().empty()) << id;
    }
    BattleLayerEffect* v3 = BattleEffectCreator::createEffectByID(11);
    v3->setup(dict({{"executor_number", 4}}));
    base->play(v3);
    EXPECT_EQ(1u, keys().size());  // the third still plays its 2 s
    run(2.2f);
    EXPECT_TRUE(keys().empty());
}

TEST_F(Effects, SecondCutinPlateIsAtLeastSixtyHigh) {
    // The length is passed explicitly because the bytes contain zeros, at which a string built
    // from the bare literal would end.
    env.writeAsset("images/battle/cutin_table.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\1\0\0\0\0\x40\x08\x06\0\0\0", 29));
    env.writeAsset("images/battle/cutin_bg.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\2\x80\0\0\0\xc8\x08\x06\0\0\0", 29));
    auto* e = static_cast<CharacterCutinV2Effect*>(BattleEffectCreator::createEffectByID(10));
    e->setup(dict({{"executor_number", 1}}));
    ASSERT_NE(nullptr, e->getPlate());
    EXPECT_GE(e->getPlate()->getContentSize().height, 60.0f);
}

// Counts how often the damage layer calls back. It derives from RefObject because the callback is
// a member function pointer called on such an object.
struct Listener : engine::RefObject {
    int calls = 0;
    void heard(BattleDamageLayer*) { ++calls; }
};

// The layer adds up the damage itself, 30 + 12 = 42, and writes the sum so far into the dictionary
// it was given, which is why the first one reads 30. A hit shows an added figure and a total, and
// both replace those of the hit before, so two hits still make two children.
TEST_F(Effects, DamageLayerAccumulatesAndShowsOnlyTheRecoveryTotalForRecovery) {
    BattleDamageLayer* layer = BattleDamageLayer::create();
    EXPECT_EQ(engine::Size(120, 40), layer->getContentSize());
    scene->addChild(layer);
    RefDict* hit = dict({{"damage_value", 30}, {"damage_target_no", 7}});
    layer->displayDamage(Vec2(10, 20), hit);
    layer->displayDamage(Vec2(10, 20), dict({{"damage_value", 12}, {"damage_target_no", 7}}));
    EXPECT_EQ(42, layer->getTotalDamage());
    EXPECT_EQ(30, DataConverter::toInt(hit->get("damage_value_total")));
    step(0.01f);
    EXPECT_EQ(2u, layer->getChildrenCount());  // the second add and total replaced the first
    RefDict* heal = dict({{"damage_value", 5}, {"type", 2}});
    layer->displayDamage(Vec2(), heal);
    step(0.01f);
    EXPECT_EQ(3u, layer->getChildrenCount());  // one recovery figure, no add figure
    layer->resetParameters();
    EXPECT_EQ(0, layer->getTotalDamage());
    engine::RefPtr<Listener> listener(new Listener());
    // A new object starts with one reference of its own and the RefPtr adds a second. Releasing
    // the first leaves the RefPtr as sole owner.
    listener->release();
    // Without a callback the notification must do nothing. The count of 1 below then belongs to
    // the second call alone.
    layer->finishNotification();
    // The cast drops the Listener type from the member pointer, so the object passed with it must
    // really be a Listener.
    layer->setCallBackFunction(listener.get(), static_cast<BattleDamageLayer::Callback>(&Listener::heard));
    layer->finishNotification();
    EXPECT_EQ(1, listener->calls);
}

// The executor's attack type carries these damage effects and sounds.
void giveWeapons(BattleDataManager* data, int type, std::vector<std::string> names, std::vector<int> sounds) {
    // Names and sounds go into two separate lists that are matched by position and may differ in
    // length, which the cases below make use of.
    RefDict* row = RefDict::create();
    row->set("AttackType", engine::StringValue::create(std::to_string(type)));
    engine::RefArray* n = engine::RefArray::create();
    for (const std::string& name : names) n->append(engine::StringValue::create(name));
    engine::RefArray* se = engine::RefArray::create();
    for (int s : sounds) se->append(engine::StringValue::create(std::to_string(s)));
    row->set("DamageEffects", n);
    row->set("DamageEffectSEs", se);
    BattleAttackTypeConfig* config = BattleAttackTypeConfig::create();
    config->setupWithData(row);
    // The former configs have to go first: the cases reuse one attack type, and an older entry for
    // it could be found instead of the new one.
    data->getAttackTypeConfigs()->removeAll();
    data->getAttackTypeConfigs()->append(config);
}

// With unit 1 and three names, the pick is int(1 + 9u) % 3. For u = 0.25 that is int(3.25) = 3,
// and 3 % 3 = 0, the sword. The sound at the same index goes with it, the first one if the list is
// too short, and -1 if there is none. A weapon called "None" gives neither file nor sound.
TEST_F(Effects, WeaponPickFollowsTheModuloRuleAndItsSound) {
    int type = data()->getCharacterByNumber(1)->getCharacterData()->getAttackType();
    struct Case {
        std::vector<std::string> names;
        std::vector<int> sounds;
        float u;
        const char* file;
        int sound;
    };
    int grade = BattleCCBFxDamage::gradeOfRarity(data()->getCharacterByNumber(1)->getCharacterData()->getRarity());
    // The file name is put together from the weapon and the grade: a spear of grade 1 is looked
    // for in ccbi/effects/weapon/Fx_d_spear0_1.ccbi.
    auto path = [grade](const char* name) {
        return std::string("ccbi/effects/weapon/Fx_d_") + name + "0_" + std::to_string(grade) + ".ccbi";
    };
    const Case cases[] = {
        {{"sword", "spear", "axe"}, {1301, 1302, 1303}, 0.0f, "spear", 1302},   // (1 + 0) % 3
        {{"sword", "spear", "axe"}, {1301, 1302, 1303}, 0.25f, "sword", 1301},  // int(1 + 2.25) % 3
        {{"sword", "spear", "axe"}, {1301}, 0.5f, "axe", 1301},                 // int(5.5) % 3; a shorter list: the first
        {{"sword", "spear", "axe"}, {}, 0.75f, "spear", -1},                    // int(7.75) % 3; no sounds
        {{"None"}, {1301}, 0.5f, nullptr, -1},
    };
    for (const Case& c : cases) {
        giveWeapons(data(), type, c.names, c.sounds);
        if (c.names.size() > 1) draws({c.u});
        auto* e = static_cast<BattleCCBEffect*>(BattleEffectCreator::createEffectByID(44));
        e->setup(dict({{"executor_number", 1}, {"target_number", 7}}));
        EXPECT_EQ(c.file ? path(c.file) : std::string(), e->getFilepath()) << c.u;
        EXPECT_EQ(c.sound, e->getMappingNoSE()) << c.u;
        EXPECT_TRUE(e->isDead());  // no such scene file here
    }
    // Rarities 3 and 4 give grade 2, and 5 and 6 give grade 3. Rarity 7 doesn't continue the row
    // but drops to grade 1, as do 1 and 2.
    for (int rarity = 1; rarity <= 7; ++rarity)
        EXPECT_EQ(rarity == 3 || rarity == 4 ? 2 : rarity == 5 || rarity == 6 ? 3 : 1, BattleCCBFxDamage::gradeOfRarity(rarity));
}

TEST_F(Effects, CutinHoldsTheDirectionForTwoSecondsOfScaledTime) {
    engine::Scheduler::shared().setTimeScale(2.0f);  // double play speed
    RefDict* d = dict({{"executor_number", 1}});
    BattleEffectValues::setText(d, "CommandName", "Blaze");
    BattleLayerEffect* cutin = BattleEffectCreator::createEffectByName("cutin_v3_character");
    cutin->setup(d);
    base->play(cutin);
    for (int frame = 0; frame < 9; ++frame) step(0.1f);  // 1.8 s of play time, less the frames that start it
    EXPECT_EQ(std::vector<std::string>{"cutin-v3"}, keys());
    // Twelve frames make 2.4 s of play time but only 1.2 s of frame time, so a hold counted in
    // unscaled time would still be listed here.
    for (int frame = 0; frame < 3; ++frame) step(0.1f);
    EXPECT_TRUE(keys().empty());
}

}  // namespace

TEST_F(Effects, FigureAffinityTable) {
    // Unit 1 attacks with attribute 1: strong against 3 (enemy 7), weak against 2 (enemy 8).
    build({record({{"attribute", I(1)}}), record()}, {record({{"attribute", I(3)}}), record({{"attribute", I(2)}})},
          {commandRecord(1), commandRecord(2, {{"damage", I(100)}}),
           commandRecord(3, {{"damage", I(100)}, {"attribute", I(1)}}), commandRecord(4)});
    // Expects red at size 51 for a strong hit, white at 30 for a weak one and the unchanged yellow
    // at 37 for a neutral one. Commands 2 and 3 differ in the attribute alone: 3 brings its own
    // and is strong, 2 has none and stays neutral although unit 1 has one. The plain command 1
    // takes the unit's attribute, so unit 2 is neutral with it.
    struct Case {
        int command;
        int executor;
        int target;
        engine::Rgb8 colour;
        float size;
        int affinity;
    };
    const engine::Rgb8 red{255, 0, 0}, white{255, 255, 255}, yellow{255, 255, 0};
    for (const Case& c : {Case{1, 1, 7, red, 51, 1}, Case{1, 1, 8, white, 30, -1}, Case{1, 2, 7, yellow, 37, 0},
                          Case{0, 1, 7, yellow, 37, 0}, Case{2, 1, 7, yellow, 37, 0}, Case{3, 1, 7, red, 51, 1}}) {
        engine::RefPtr<DamageValueTotalEffect> e(DamageValueTotalEffect::create());
        RefDict* d = dict({{"command_id", c.command}, {"executor_number", c.executor}, {"damage_target_no", c.target}});
        // The effect isn't set up here. getAttrAffinity() takes no dictionary and reports what the
        // calls for colour and size worked out from theirs, so it has to be read after them.
        engine::Rgb8 colour = e->getFontColor(d);
        EXPECT_TRUE(colour.r == c.colour.r && colour.g == c.colour.g && colour.b == c.colour.b) << c.command << c.target;
        EXPECT_FLOAT_EQ(c.size, e->getFontSize(d, 37.0f)) << c.command << " " << c.executor << " " << c.target;
        EXPECT_EQ(c.affinity, e->getAttrAffinity()) << c.command << " " << c.executor << " " << c.target;
    }
}

namespace {
// Looks at direct children only and keeps their order; objects of a class derived from T count as
// well.
template <class T>
std::vector<T*> childrenOf(engine::Node* node) {
    std::vector<T*> found;
    for (engine::Node* n : node->getChildren())
        if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
    return found;
}
}  // namespace

TEST_F(Effects, FallingEffectCountsAndDriftsAwayFromItsSide) {
    engine::MemorySceneFiles::shared().put("ccbi/drop.ccbi", kSceneOf("BattleCCBEffectCharacter"));
    // A Count of 0 and a missing Count are different cases, hence the flag: 0 is taken at its word
    // and drops nothing, while a missing one falls back to 10.
    auto falling = [&](int executor, double count, bool withCount) {
        auto* e = MoveToPointFromTopAtRandomCCBEffect::create();
        RefDict* d = dict({{"executor_number", executor}, {"target_number", 7}, {"Duration", 1.0}});
        if (withCount) BattleEffectValues::setNumber(d, "Count", count);
        BattleEffectValues::setText(d, "Filepath", "ccbi/drop.ccbi");
        BattleEffectValues::setText(d, "WaitFinish", "true");
        e->setup(d);
        return e;
    };
    // Even with nothing to drop the effect holds the direction for its full second, so a count of
    // 0 doesn't shorten a battle step.
    MoveToPointFromTopAtRandomCCBEffect* none = falling(1, 0, true);
    EXPECT_EQ(0, none->getCount());
    base->play(none);
    step(0.01f);
    step(0.01f);
    EXPECT_TRUE(childrenOf<BattleCCBEffect>(none).empty());
    EXPECT_EQ(1u, keys().size());  // still lasts its duration
    run(1.2f);
    EXPECT_TRUE(keys().empty());

    EXPECT_EQ(10, falling(1, 0, false)->getCount());

    // u1 0.5 and u3 0.5: start x at the middle, drift of 15; u4 0: lowest end; u5 0: no delay.
    for (int executor : {1, 7}) {
        MoveToPointFromTopAtRandomCCBEffect* one = falling(executor, 1, true);
        // Scripted after setup() and before the steps, because the child's values are drawn when
        // the effect plays.
        draws({0.5f, 0.0f, 0.5f, 0.0f, 0.0f});
        base->play(one);
        step(0.01f);  // the effect plays
        step(0.01f);  // and its children
        std::vector<BattleCCBEffect*> kids = childrenOf<BattleCCBEffect>(one);
        ASSERT_EQ(1u, kids.size()) << executor;
        // The start is 320, the middle of 640, and the drift of 15 changes its sign with the
        // executor's side: 320 + 15 = 335 for unit 1 and 320 - 15 = 305 for enemy 7.
        float expected = executor == 1 ? 335.0f : 305.0f;
        EXPECT_FLOAT_EQ(expected, kids[0]->getTargetPos().x) << executor;
        EXPECT_FLOAT_EQ(1.0f, kids[0]->getTargetPos().y);
        run(1.2f);
    }
}

// Reads a point back through the conversion the effects use; an entry that isn't an array reaches
// it as null.
Vec2 pointOf(RefDict* d, const char* key) {
    return BattleLayerEffect::create()->convertPositionXY(dynamic_cast<engine::RefArray*>(d->get(key)));
}

TEST_F(Effects, MoveFromExecutorStartsAtItsCentreShiftedByTheDirectionsPoint) {
    float size = data()->getCharacterByNumber(7)->getCharacterData()->getSize();
    RefDict* plain = dict({{"executor_number", 7}, {"target_number", 1}});
    // The effect itself is thrown away. What counts is its mark on the dictionary: setup()
    // replaces PositionXY with the computed start point.
    MoveToTargetFromExecutorCCBEffect::create()->setup(plain);
    Vec2 at = pointOf(plain, "PositionXY");
    EXPECT_FLOAT_EQ(170.0f - 20 * size, at.x);
    EXPECT_FLOAT_EQ(340.0f, at.y);

    RefDict* shifted = dict({{"executor_number", 7}, {"target_number", 1}});
    BattleEffectValues::setPoint(shifted, "PositionXY", 5, 7);
    auto* e = MoveToTargetFromExecutorCCBEffect::create();
    e->setup(shifted);
    at = pointOf(shifted, "PositionXY");
    // The point already in the dictionary is taken as a shift and then overwritten by the result.
    // If the size were 1, the start would be 170 - (20 + 5) = 145, and y is 340 + 7 = 347.
    EXPECT_FLOAT_EQ(170.0f - (20 * size + 5), at.x);
    EXPECT_FLOAT_EQ(347.0f, at.y);
    EXPECT_EQ(1, e->getTargetCharacterNumber());

    RefDict* nobody = dict({{"target_number", 1}});
    MoveToTargetFromExecutorCCBEffect::create()->setup(nobody);
    EXPECT_EQ(Vec2(), pointOf(nobody, "PositionXY"));
}

TEST_F(Effects, FireBallAngleByStartSideAndFigaSecondNode) {
    // Five seconds outlast the flights of 1 and 2 s below, so the emitters don't run dry before
    // they are looked at.
    env.writeAsset("particles/damage_fire_ball_1.plist", particlePlist(5.0f));
    env.writeAsset("particles/damage_fire_ball_2.plist", particlePlist(5.0f));
    auto ballOf = [](engine::Node* node) -> ParticleDamageFireBall1* {
        std::vector<ParticleDamageFireBall1*> balls = childrenOf<ParticleDamageFireBall1>(node);
        return balls.empty() ? nullptr : balls[0];
    };
    // The start is the layer's position + (0, 50): x 320 is the left half, 321 the right.
    for (float x : {320.0f, 321.0f}) {
        root.stage.characters[1]->setPosition(Vec2(x, 300));
        FilaEffect* e = FilaEffect::create();
        e->setup(dict({{"executor_number", 1}, {"target_number", 7}}));
        base->play(e);
        step(0.01f);  // the effect plays
        step(0.01f);  // and its children
        std::vector<engine::Node*> nodes;
        for (engine::Node* n : base->getChildren())
            if (ballOf(n)) nodes.push_back(n);
        ASSERT_EQ(1u, nodes.size()) << x;
        ASSERT_NE(nullptr, ballOf(nodes[0])->getParticleSystem());
        EXPECT_FLOAT_EQ(x > 320 ? 0.0f : 180.0f, ballOf(nodes[0])->getParticleSystem()->getAngle()) << x;
        // Lets the flight end, so that its node has left the base layer before the next round
        // expects to find exactly one.
        run(1.2f);
    }

    root.stage.characters[1]->setPosition(Vec2(400, 300));
    FigaEffect* g = FigaEffect::create();
    g->setup(dict({{"executor_number", 1}, {"target_number", 7}}));
    EXPECT_FLOAT_EQ(2.0f, g->getDuration());
    // Consumed when the effect plays, so it is scripted after setup(). With it the second ball
    // starts at (300, 400), which is 100 to the left of the first and 50 above it.
    draws({0.75f});
    base->play(g);
    step(0.01f);
    step(0.01f);
    std::vector<engine::Node*> nodes;
    for (engine::Node* n : base->getChildren())
        if (ballOf(n)) nodes.push_back(n);
    // The first ball covers the 230 from x 400 to 170 in 2 s, about 1.15 per step of 0.01 s, so a
    // tolerance of 3 has room for the two steps made.
    ASSERT_EQ(2u, nodes.size());
    // Both fly from their start towards (170, 350) over 2 s; a frame has moved them a little.
    EXPECT_NEAR(400.0f, nodes[0]->getPosition().x, 3.0f);
    EXPECT_NEAR(350.0f, nodes[0]->getPosition().y, 3.0f);
    EXPECT_NEAR(300.0f, nodes[1]->getPosition().x, 3.0f);
    EXPECT_NEAR(400.0f, nodes[1]->getPosition().y, 3.0f);
    EXPECT_EQ((engine::RgbaF{0, 255, 0, 30}), ballOf(nodes[1])->getParticleSystem()->getEndColor());
    // This ball starts at x 300, in the left half, which by itself would mean 180. It gets 0
    // because the side is judged by the executor's start at 400.
    EXPECT_FLOAT_EQ(0.0f, ballOf(nodes[1])->getParticleSystem()->getAngle());
    run(2.2f);
    EXPECT_TRUE(keys().empty());
}

TEST_F(Effects, FirstCutinQueuesItsSoundTwice) {
    // A reference to the live queue of the shared manager, which may already hold sounds; the new
    // entries are therefore counted from the size before.
    const std::vector<AUDIO_DATA_PRIVATE>& queue = AudioManager::sharedManager()->queue();
    size_t before = queue.size();
    BattleLayerEffect* e = BattleEffectCreator::createEffectByID(9);
    RefDict* d = dict({{"executor_number", 1}, {"Duration", 1.0}});
    BattleEffectValues::setText(d, "cutin_character", "Go");
    e->setup(d);
    EXPECT_TRUE(e->getWaitFinish());
    base->play(e);
    step(0.01f);
    step(0.01f);
    ASSERT_EQ(before + 2, queue.size());
    EXPECT_EQ("sounds/app/se/hissatu.mp3", queue[before].file);
    EXPECT_FLOAT_EQ(0.4f, queue[before].delay);
    EXPECT_EQ("sounds/app/se/hissatu.mp3", queue[before + 1].file);
    EXPECT_FLOAT_EQ(0.8f, queue[before + 1].delay);
}

TEST_F(Effects, ADictionaryWrittenIntoTwiceLogsAnAssertionLine) {
    const std::string line = "set up twice from one dictionary";
    // Lines left in the log by earlier work would satisfy the search, so it has to start empty.
    engine::Log::clear();
    RefDict* d = dict({{"executor_number", 7}, {"target_number", 1}});
    MoveToTargetFromExecutorCCBEffect::create()->setup(d);
    CharacterCutinV3Effect::create()->setup(dict({{"executor_number", 7}}));
    CharacterCutinV3Effect::create()->setup(dict({{"executor_number", 7}}));
    EXPECT_FALSE(engine::Log::contains(line));  // fresh dictionaries each time
    // The first setup() left its result in PositionXY, and this one takes it for a shift. If the
    // size were 1, the first start would be 170 - 20 = 150 and the second 170 - (20 + 150) = 0; y
    // goes from 340 to 340 + 340 = 680. Hence the rule of a fresh dictionary for each setup().
    MoveToTargetFromExecutorCCBEffect::create()->setup(d);
#ifdef VQ_DEV_TOOLS
    EXPECT_TRUE(engine::Log::contains(line));
    EXPECT_TRUE(engine::Log::contains("Assert failed"));
#else
    // Without the dev tools the mistake passes silently, and the doubled position checked below is
    // its only trace.
    EXPECT_FALSE(engine::Log::contains(line));
#endif
    // The writes themselves stand: the second start is shifted by the first (enemy 7's
    // centre at 170 - 20 x size, 340).
    EXPECT_NEAR(0.0f, pointOf(d, "PositionXY").x, 1e-3f);
    EXPECT_FLOAT_EQ(680.0f, pointOf(d, "PositionXY").y);
}
