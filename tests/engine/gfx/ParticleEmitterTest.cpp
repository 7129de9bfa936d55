/*
 * Loads particle emitters from plist files written by the tests and follows them through emitting,
 * stopping, finishing and leaving the scene. Time advances only through Director::step, so each
 * expected moment can be worked out from the duration, lifespan and time scale. An emitter set to
 * remove itself may lose its last owner when it does, so the tests that watch this hold it with a
 * RetainGuard. Others check ownership and the journal entries for changes.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

class ParticleEmitterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        // Makes the scene run without letting any time pass, so the tests count from zero.
        Director::shared().step(0);
    }
    // Only the timing varies between tests; the looks are fixed. The red, green and blue of the
    // finish colour are left out on purpose, and the first test expects them to read as 0.
    void writeEmitter(const std::string& name, const std::string& duration, const std::string& life,
                      const std::string& lifeVar = "0") {
        env.writeAsset(name, Fixtures::plistDict({{"duration", duration},
                                                  {"particleLifespan", life},
                                                  {"particleLifespanVariance", lifeVar},
                                                  {"angle", "90"},
                                                  {"maxParticles", "40"},
                                                  {"startColorRed", "1"},
                                                  {"startColorGreen", "0.5"},
                                                  {"startColorBlue", "0"},
                                                  {"startColorAlpha", "1"},
                                                  {"finishColorAlpha", "0"}}));
    }
    // Steps of 0.1 s until the emitter leaves the scene or the limit passes; the time it took.
    float stepsUntilGone(Node* emitter, float limit) {
        float t = 0;
        // The caller must hold the emitter, because getParent is called again after the step that
        // may have removed it. The time counted is frame time, before any scaling.
        while (emitter->getParent() && t < limit) {
            Director::shared().step(0.1f);
            t += 0.1f;
        }
        return t;
    }

    Scene* scene = nullptr;
};

TEST_F(ParticleEmitterTest, PlistGivesDurationLifespanAndLooks) {
    writeEmitter("particles/attack_slash.plist", "0.5", "0.3", "0.1");
    ParticleEmitter* e = ParticleEmitter::create("particles/attack_slash.plist");
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(e->getLife(), 0.3f);
    EXPECT_FLOAT_EQ(e->getLifeVar(), 0.1f);
    EXPECT_FLOAT_EQ(e->getAngle(), 90);
    EXPECT_EQ(e->getTotalParticles(), 40);
    EXPECT_EQ(e->getStartColor(), (RgbaF{1, 0.5f, 0, 1}));
    EXPECT_EQ(e->getEndColor(), (RgbaF{0, 0, 0, 0}));
    EXPECT_TRUE(e->isActive());

    env.writeAsset("particles/bare.plist", Fixtures::plistDict({{"duration", "-1"}}));
    ParticleEmitter* bare = ParticleEmitter::create("particles/bare.plist");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getDuration(), ParticleEmitter::kDurationForever);
    EXPECT_EQ(bare->getLife(), 0);  // lifespan keys default to 0
}

TEST_F(ParticleEmitterTest, MissingFilesAndNonPlistsGiveNoEmitter) {
    env.writeAsset("particles/text.plist", "duration = 1");
    env.writeAsset("particles/array.plist",
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1</string></array></plist>");
    for (const char* file : {"particles/none.plist", "particles/text.plist", "particles/array.plist"}) {
        // Emptied for each file, so every failure has to log something of its own.
        Log::clear();
        EXPECT_EQ(ParticleEmitter::create(file), nullptr) << file;
        EXPECT_GT(Log::count(), 0u) << file;
    }
}

TEST_F(ParticleEmitterTest, EmitterEndsAfterDurationAndLifespanAndRemovesItself) {
    writeEmitter("particles/poison.plist", "1.0", "0.5", "0.2");
    ParticleEmitter* e = ParticleEmitter::create("particles/poison.plist");
    e->setAutoRemoveOnFinish(true);
    scene->addChild(e);
    RetainGuard watch(e);

    // Emission stops after the 1.0 s duration, but the emitter is not finished: particles born
    // last may live 0.5 + 0.2 s longer, so it has to stay in the scene until 1.7 s.
    for (int i = 0; i < 10; ++i) Director::shared().step(0.1f);  // 1.0 s
    EXPECT_FALSE(e->isActive());
    EXPECT_FALSE(e->isFinished());
    EXPECT_EQ(e->getParent(), scene);
    for (int i = 0; i < 6; ++i) Director::shared().step(0.1f);  // 1.6 s
    EXPECT_EQ(e->getParent(), scene);
    Director::shared().step(0.1f);  // 1.7 s = duration + life + variance
    EXPECT_TRUE(e->isFinished());
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(Journal::shared().find("particle", "remove").size(), 1u);
}

TEST_F(ParticleEmitterTest, TimeIsScaledAndForeverNeverEnds) {
    writeEmitter("particles/a.plist", "1.0", "0");
    writeEmitter("particles/forever.plist", "-1", "0.5");
    ParticleEmitter* e = ParticleEmitter::create("particles/a.plist");
    ParticleEmitter* forever = ParticleEmitter::create("particles/forever.plist");
    e->setAutoRemoveOnFinish(true);
    forever->setAutoRemoveOnFinish(true);
    scene->addChild(e);
    scene->addChild(forever);
    RetainGuard watchE(e), watchForever(forever);
    Scheduler::shared().setTimeScale(2.0f);
    // 1.0 s of emission and no lifespan, at double speed, take 0.5 s of frames.
    EXPECT_NEAR(stepsUntilGone(e, 5), 0.5f, 0.01f);
    // A result at the limit means that the emitter was still in the scene when the loop gave up.
    EXPECT_GE(stepsUntilGone(forever, 5), 5.0f);
    EXPECT_TRUE(forever->isActive());

    forever->stopSystem();  // ends emission; its particles still live 0.5 s
    // Whole steps round the time up: two give 0.4 s of scaled time, short of 0.5, and the third
    // reaches 0.6.
    EXPECT_NEAR(stepsUntilGone(forever, 5), 0.3f, 0.01f);  // 0.25 s of frames at double speed
}

TEST_F(ParticleEmitterTest, StoppedBeforeEmittingItWaitsToBePlayed) {
    writeEmitter("particles/slash.plist", "0.5", "0.2");
    ParticleEmitter* e = ParticleEmitter::create("particles/slash.plist");
    e->setAutoRemoveOnFinish(true);
    // Stopped before its first step, so automatic removal has no dying particle to follow. It
    // counts as finished yet stays in the scene, ready for a later reset.
    e->stopSystem();
    scene->addChild(e);
    RetainGuard watch(e);
    for (int i = 0; i < 20; ++i) Director::shared().step(0.1f);
    EXPECT_EQ(e->getParent(), scene);  // no particle ever lived, so none died
    EXPECT_TRUE(e->isFinished());

    e->resetSystem();
    EXPECT_FALSE(e->isFinished());
    // The reset starts the full run again: 0.5 s of emission plus 0.2 s of life.
    EXPECT_NEAR(stepsUntilGone(e, 5), 0.7f, 0.01f);
}

TEST_F(ParticleEmitterTest, AnEmitterNobodyKeepsIsFreed) {
    writeEmitter("particles/spark.plist", "-1", "1");
    // Releases what the set-up left in the pool, which would otherwise be freed between the two
    // counts and hide a leak.
    AutoreleasePool::drainMain();
    const long before = RefObject::liveObjects();
    ParticleEmitter* kept = ParticleEmitter::create("particles/spark.plist");
    RetainGuard hold(kept);
    scene->addChild(kept);
    // Skipping cleanup must not leave a hidden reference behind, for instance from scheduling; the
    // count at the end would show it.
    kept->removeFromParent(false);  // off stage, not cleaned up
    ASSERT_NE(ParticleEmitter::create("particles/spark.plist"), nullptr);  // made and dropped
    AutoreleasePool::drainMain();
    EXPECT_EQ(RefObject::liveObjects(), before + 1) << "only the emitter held here is left";
}

TEST_F(ParticleEmitterTest, EmittersAreFoundAmongChildrenAndChangesAreRecorded) {
    writeEmitter("particles/flare_wide.plist", "-1", "1");
    ParticleEmitter* e = ParticleEmitter::create("particles/flare_wide.plist");
    scene->addChild(Node::create());
    scene->addChild(e);
    int emitters = 0;
    // isEmitter counts as 1 or 0, so the plain node adds nothing.
    for (Node* child : scene->getChildren()) emitters += ParticleEmitter::isEmitter(child);
    EXPECT_EQ(emitters, 1);

    e->setEndColor(RgbaF{0, 255, 0, 30});  // kept as given
    e->setPositionType(ParticleEmitter::PositionType::RELATIVE);
    e->setScaleX(-1);
    e->resetSystem();
    EXPECT_EQ(e->getEndColor().g, 255);
    EXPECT_EQ(e->getScaleX(), -1);
    // The first entry is already the setter's value, so loading the plist records no colour
    // change. The numbers are not limited to the range 0 to 1.
    EXPECT_EQ(Journal::shared().find("particle", "endColor")[0].field("color"), "0,255,0,30");
    EXPECT_EQ(Journal::shared().find("particle", "positionType")[0].field("type"), "relative");
    EXPECT_EQ(Journal::shared().find("particle", "scale")[0].field("x"), "-1");
    EXPECT_EQ(Journal::shared().find("particle", "reset").size(), 1u);
}
