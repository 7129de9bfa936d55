/*
 * Runs queued battle actions through the action director and counts how many frames it waits for
 * effects and motions. A waited part registers a name with the layer manager when it starts and
 * reports back when it ends; the director stays in its running phase while names are registered.
 * Each frame updates the director first and then steps the scene, which moves the effects on. The
 * fixture's helpers queue one action, count the frames, and watch for the phase the action asks
 * for at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectionTestSupport.h"
#include "app/data/DataConverter.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleATViews.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattlePartyStatusViews.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle/BattleStageInfoViews.h"
#include "battle/BattleStageViews.h"
#include "battle_view/BattleActionDirector.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleDirectionCreators.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/CharacterSerifEffect.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Fixtures.h"

// The real director with the real effects on a real effect base layer; only the motions
// and the other layers are stand-ins.
namespace {

using dirtest::A;
using dirtest::D;
using dirtest::S;
using S_ = BattleSystem;

// Goes through the battle system at each call, so no pointer to the manager is kept from one test
// to the next.
BattleLayerManager* layers() { return BattleSystem::sharedSystem()->getLayerManager(); }

// The director's view of the stage. It hands effects to the real base layer and replaces a motion
// by a plain delay.
struct Stage : BattleStageViews {
    engine::RefPtr<BattleEffectBaseLayer> base;
    std::map<unsigned, engine::RefPtr<BattleCharacterLayer>> characters;
    float motionSeconds = 0.0f;  // how long a waited motion plays

    void playCharacterMotions(engine::RefArray* motions) override {
        for (engine::RefObject* o : engine::each(motions)) {
            auto* motion = static_cast<BattleCharacterMotion*>(o);
            // A motion that nobody waits for is dropped here: it registers no name and takes no
            // time.
            if (!motion->getWaitFinish()) continue;
            std::string name = DataConverter::toString(motion->getSetupData()->get("Name"));
            // The name is registered before the delay starts, so the director already finds it
            // when it next looks. The same name must come back in the finish report, or the
            // director would stay where it is.
            layers()->addPlayingDirectionKey(name, motion);
            // The callback holds this reference, so the motion lives until its finish has been
            // reported. The delay runs on the effect base layer and therefore moves on with the
            // scene's steps.
            engine::RefPtr<BattleCharacterMotion> kept(motion);
            base->runAction(engine::Sequence::create(
                {engine::Delay::create(motionSeconds), engine::CallBack::create([kept, name]() {
                     layers()->receiveDirectionFinishFromLayer(kept.get(), name, "finish");
                 })}));
        }
    }
    void playEffects(engine::RefArray* effects) override {
        for (engine::RefObject* o : engine::each(effects)) base->play(static_cast<BattleLayerEffect*>(o));
    }
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override {
        auto it = characters.find(number);
        // A unit without a layer gives null. Tests that need the executor's layer put one into the
        // map first.
        return it == characters.end() ? nullptr : it->second.get();
    }
    engine::Node* getEffectBaseLayer() override { return base.get(); }
};

// Stands for the whole battle screen. The bar, status and info views are held by value and live as
// long as the fixture.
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

// Real effects; inert motions, played by the stage above.
struct Creators : BattleDirectionCreators {
    // Installs itself for everyone and takes itself out again when destroyed, so no pointer to it
    // outlives the test.
    Creators() { install(this); }
    ~Creators() override { install(nullptr); }
    // Whatever name is asked for, the answer is a plain motion. Effects are not overridden and so
    // stay the real ones.
    BattleCharacterMotion* createMotionByName(const std::string&) override { return BattleCharacterMotion::create(); }
};

class EffectsThroughDirector : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Two units on each side. The party counts from 1 and the enemies from 7, so the result in
        // queue() has a unit 7 to refer to.
        build({record(), record()}, {record(), record()});
        layers()->setBattleLayer(&root);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene.get());
        root.stage.base = BattleEffectBaseLayer::create(engine::Rect(0, 0, 640, 960));
        scene->addChild(root.stage.base.get(), 2000);
        director = BattleActionDirector::create();
        data()->resetActionQueue();
        // A step of zero seconds lets the scene come up without using any of the time the tests
        // measure.
        engine::Director::shared().step(0);
    }
    void TearDown() override {
        // The time scale belongs to the shared scheduler. It is put back here and not in the test
        // that changes it, so that a failed ASSERT, which leaves the test early, cannot speed up
        // the tests after it.
        engine::Scheduler::shared().setTimeScale(1.0f);
        // The manager holds a plain pointer to root, a member of this fixture, so it is cleared
        // before the fixture goes away.
        layers()->setBattleLayer(nullptr);
        director.reset();
        root.stage.base.reset();
        root.stage.characters.clear();
        scene.reset();
        RulesTest::TearDown();
    }
    static engine::IntValue* I(long long v) { return engine::IntValue::create(v); }

    void queue(unsigned executor, CharacterCommand* command, bool executable = true) {
        BattleActionData* action = BattleActionData::create();
        action->setActionCharaNumber(executor);
        engine::RefArray* list = engine::RefArray::create();
        list->append(command);
        std::vector<int> ids = action->setCommands(list);
        // setCommands gives back the ids of the commands in the list. With one command there is
        // one id, and the result is filed under it.
        action->setResults(ids[0], A({dirtest::result(7, 1)}));
        action->setExecutable(executable);
        data()->getActionQueue()->enqueue(action);
    }
    // Looks at the requested phase, since the action's end shows as a request. An ordinary end and
    // a forced one both count.
    bool finished() const {
        int requested = BattleSystem::sharedSystem()->getRequestedPhase();
        return requested == S_::PHASE_BATTLE_FINISH_ACTION || requested == S_::PHASE_FORCE_ACTION_FINISH;
    }
    // Frames of dt (the director, then the scene) until the action asks for the next phase.
    int framesToTheEnd(float dt, int limit = 200) {
        // Counts from 1, so an action that ends in the first frame gives 1; -1 means the limit was
        // reached.
        for (int frame = 1; frame <= limit; ++frame) {
            director->update(dt);
            engine::Director::shared().step(dt);
            if (finished()) return frame;
        }
        return -1;
    }
    // Frames of dt the director stays on its running directions once a waited part has
    // registered; the action then runs to its end. -1 when it never lets go.
    int heldFrames(float dt, int limit = 200) {
        // Zero means that no name has been seen yet, which works because frames count from 1. If a
        // name first shows in frame 3 and the director moves on in frame 13, the answer is 10.
        int since = 0;
        for (int frame = 1; frame <= limit; ++frame) {
            director->update(dt);
            engine::Director::shared().step(dt);
            if (!since && !layers()->getPlayingDirectionKeys().empty()) since = frame;
            if (since && director->getPhase() != BattleActionDirector::PHASE_RUNNING_DIRECTIONS) {
                return framesToTheEnd(dt) > 0 ? frame - since : -1;
            }
        }
        return -1;
    }

    // Declared first and so destroyed last: the references and the views below are gone before the
    // pool closes.
    engine::PoolScope pool;
    Root root;
    Creators creators;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<BattleActionDirector> director;
};

TEST_F(EffectsThroughDirector, ALevelThreeCommandHoldsTheDirectorForItsCutInOfScaledTime) {
    // The direction file has no steps, so the cut-in is what the director waits for.
    dirtest::writeDirectionFile(env, 1001, A({}));
    engine::Scheduler::shared().setTimeScale(2.0f);  // double play speed: 2.0 s in 1.0 s
    queue(1, dirtest::command({{"lv", I(3)}}));
    ASSERT_TRUE(director->executeAction());
    int held = -1;
    for (int frame = 1; frame <= 200 && held < 0; ++frame) {
        director->update(0.1f);
        engine::Director::shared().step(0.1f);
        // The list must hold this name and no other. If it never appears, held stays at -1 and the
        // lower bound below fails.
        if (layers()->getPlayingDirectionKeys() == std::vector<std::string>{"cutin-v3"}) {
            held = heldFrames(0.1f);
        }
    }
    // Ten frames of 0.1 s, give or take the frame that starts it and the one that ends it.
    EXPECT_GE(held, 9);
    EXPECT_LE(held, 11);
    EXPECT_TRUE(finished());
    EXPECT_TRUE(layers()->getPlayingDirectionKeys().empty());
}

TEST_F(EffectsThroughDirector, AStepMovesOnAfterTheLaterOfAWaitedEffectAndAWaitedMotion) {
    root.stage.characters[1] = engine::createWith<BattleCharacterLayer>();
    struct Case {
        float motion;
        float effect;
    };
    // The same two lengths both ways round, so that each part is once the later one. Waiting for
    // the first end would give about 5 frames, and playing one after the other about 20; the
    // bounds rule out both.
    for (const Case& c : {Case{0.5f, 1.5f}, Case{1.5f, 0.5f}}) {
        SCOPED_TRACE(c.motion);
        engine::PoolScope inner;
        // The first case ends with a finish request. Without this change finished() would be true
        // from the start of the second.
        BattleSystem::sharedSystem()->changePhase(S_::PHASE_BATTLE_RUN);
        root.stage.motionSeconds = c.motion;
        dirtest::writeDirectionFile(
            env, 1001,
            A({D({{"WaitFinish", S("yes")},
                  {"ExecutorMotion", D({{"Name", S("attack")}})},
                  {"Effect", D({{"Name", S("time_control")}, {"Duration", S(std::to_string(c.effect))}})}})}));
        queue(1, dirtest::command());
        ASSERT_TRUE(director->executeAction());
        int held = heldFrames(0.1f);
        // 1.5 s of the later part (the earlier ends at 0.5 s), plus the frame an effect
        // takes to start and the one the director takes to see the end.
        EXPECT_GE(held, 14);
        EXPECT_LE(held, 17);
        EXPECT_TRUE(layers()->getPlayingDirectionKeys().empty());
    }
}

TEST_F(EffectsThroughDirector, APetrifiedExecutorsLineShowsWithoutHoldingTheDirector) {
    // The font has just the characters of the expected line: brackets, a space and a dot.
    env.writeAsset("fonts/gsan-serif-std.fnt", engine::Fixtures::fnt(32, engine::Fixtures::glyphs("( .)", 10), "std.png"));
    env.writeAsset("fonts/std.png", engine::Fixtures::pngHeader(128, 128));
    root.stage.characters[1] = engine::createWith<BattleCharacterLayer>();
    BattleAbnormalEffect* stone = BattleAbnormalEffect::create(static_cast<AbnormalEffectType>(ABNORMAL_EFFECT_TYPE_PETRIFY));
    stone->setEffectiveTurn(3);
    data()->getCharacterByNumber(1)->addAbnormalEffect(stone);
    // Queued as not executable, as a petrified unit cannot act; its line is shown in place of the
    // command.
    queue(1, dirtest::command(), false);
    ASSERT_TRUE(director->executeAction());
    EXPECT_TRUE(layers()->getPlayingDirectionKeys().empty());
    int frames = framesToTheEnd(0.1f);
    ASSERT_GT(frames, 0);
    // At 0.1 s a frame the action is over within 0.2 s, while the line is still on the base layer.
    EXPECT_LE(frames, 2);
    std::vector<CharacterSerifEffect*> lines;
    for (engine::Node* n : root.stage.base->getChildren())
        if (auto* line = dynamic_cast<CharacterSerifEffect*>(n)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << "still on screen after the director let go";
    EXPECT_FALSE(lines[0]->getWaitFinish());
    ASSERT_NE(lines[0]->getLabel(), nullptr);
    EXPECT_EQ(lines[0]->getLabel()->getString(), "( . . )");
    // Two more seconds, after which the line must have removed itself.
    for (int frame = 0; frame < 20; ++frame) engine::Director::shared().step(0.1f);
    for (engine::Node* n : root.stage.base->getChildren()) EXPECT_EQ(dynamic_cast<CharacterSerifEffect*>(n), nullptr);
}

}  // namespace
