/*
 * Plays queued battle actions through the action director against fakes of the battle screen and
 * checks what is shown and in which order. A test queues actions with commands and results, starts
 * them with executeAction and calls update until the battle system is asked for its next phase.
 * The stage and bar fakes write to one shared log, so motions, effects, damages and applied
 * results can be compared as one sequence. Waited-for parts register a key with the layer manager,
 * and the director goes on once those keys are gone. Tests that start the director again first put
 * the battle back into its run phase.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "DirectionTestSupport.h"
#include "app/data/DataConverter.h"
#include "app/widgets/BarLayer.h"
#include "battle/BattleATIconViews.h"
#include "battle/BattleATViews.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattlePartyStatusViews.h"
#include "battle/BattleStageInfoViews.h"
#include "battle/BattleStageViews.h"
#include "battle/Character.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleActionDirector.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleDirectionCreators.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/DirectionData.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Plist.h"

namespace {

using dirtest::A;
using dirtest::D;
using dirtest::S;
using S_ = BattleSystem;

BattleLayerManager* layers() { return BattleSystem::sharedSystem()->getLayerManager(); }

// ----- Per-layer fakes: they register the keys of waited-for parts as the real layers do
// and log what reaches them.

struct FakeIcon : BattleATIconViews {
    // The starting point lets a test tell an icon that was moved from one left alone.
    engine::Vec2 position{100.0f, 40.0f};
    // Starts as true, so a false read later proves that setPositionOnBar was called with false.
    bool forced = true;
    engine::Vec2 getPosition() const override { return position; }
    void setPositionOnBar(const engine::Vec2& point, bool force) override {
        position = point;
        forced = force;
    }
};

struct FakeBar : BattleATViews {
    // Has to be set before anything plays, since it is used without a null check.
    std::vector<std::string>* log = nullptr;
    std::map<unsigned, FakeIcon> icons;
    BattleATIconViews* getATIconByCharacterNumber(unsigned number) override {
        // A character without an entry has no icon, and the director has to accept the null.
        auto it = icons.find(number);
        return it == icons.end() ? nullptr : &it->second;
    }
    // Logs the HP of enemy 7 at the moment the results show. This proves both that the results
    // were applied by then and that they came after the command's motions and damages. A missing
    // enemy logs -1.
    void setupForAfterPlay() override {
        BattleCharacter* enemy = BattleSystem::sharedSystem()->getDataManager()->getCharacterByNumber(7);
        log->push_back("results, enemy hp " + std::to_string(enemy ? enemy->getHP() : -1));
    }
};

// Left without a bar, getHpBar returns null, the case in which poison damage has no upper limit.
struct FakeCharacterLayer : BattleCharacterLayer {
    engine::RefPtr<BarLayer> bar;
    BarLayer* getHpBar() const override { return bar.get(); }
};

struct FakeStage : BattleStageViews {
    std::vector<std::string>* log = nullptr;
    // Keyed by character number. The RefPtr keeps each layer alive beyond the pool scope in which
    // a test made it.
    std::map<unsigned, engine::RefPtr<FakeCharacterLayer>> characters;
    engine::RefPtr<engine::Node> effectBase{engine::Node::create()};
    // Holds one entry per playCharacterMotions call, empty arrays included, so tests can count the
    // calls and look at the motions after playing.
    std::vector<engine::RefPtr<engine::RefArray>> motionLists;

    void playCharacterMotions(engine::RefArray* motions) override {
        motionLists.emplace_back(motions);
        for (engine::RefObject* o : engine::each(motions)) {
            auto* motion = static_cast<BattleCharacterMotion*>(o);
            std::string name = DataConverter::toString(motion->getSetupData()->get("Name"));
            log->push_back("motion " + name + (motion->getWaitFinish() ? " waited" : ""));
            // The key is the motion's Name, and a finish report must carry the same string to
            // release the director.
            if (motion->getWaitFinish()) layers()->addPlayingDirectionKey(name, motion);
        }
    }
    // Damage figures register no key, so they are logged without holding up the director.
    void playDamageEffect(engine::RefArray* damages) override {
        for (engine::RefObject* o : engine::each(damages)) {
            auto* d = static_cast<engine::RefDict*>(o);
            log->push_back("damage " + std::to_string(DataConverter::toInt(d->get("damage_target_no"))) + " " +
                           std::to_string(DataConverter::toInt(d->get("damage_value"))));
        }
    }
    void playEffects(engine::RefArray* effects) override {
        for (engine::RefObject* o : engine::each(effects)) {
            auto* effect = static_cast<BattleLayerEffect*>(o);
            std::string name = DataConverter::toString(effect->getSetupData()->get("Name"));
            log->push_back("effect " + name + (effect->getWaitFinish() ? " waited" : ""));
            // Effects wait under their own Name in the same key list as motions, so both kinds
            // hold back the same step.
            if (effect->getWaitFinish()) layers()->addPlayingDirectionKey(name, effect);
        }
    }
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override {
        auto it = characters.find(number);
        return it == characters.end() ? nullptr : it->second.get();
    }
    engine::Node* getEffectBaseLayer() override { return effectBase.get(); }
};

// Holds the fake layers by value and hands out their addresses. The layer manager therefore must
// not use this object after the fixture is gone, which is why TearDown detaches it.
struct FakeRoot : BattleLayerViews {
    FakeStage stage;
    FakeBar bar;
    BattlePartyStatusViews status;
    BattleStageInfoViews info;
    // Nothing to remove: the layers are members and end with this object.
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return &stage; }
    BattleATViews* getATLayer() override { return &bar; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return &status; }
    BattleStageInfoViews* getStageInfoLayer() override { return &info; }
};

// Creators of inert motions and effects for the names the files here use.
struct FakeCreators : BattleDirectionCreators {
    // The director reaches its creators through this installed pointer, so the destructor has to
    // clear it before the object goes away.
    FakeCreators() { install(this); }
    ~FakeCreators() override { install(nullptr); }
    // Names outside these two sets yield null, which is how the tests produce an unknown motion or
    // effect.
    std::set<std::string> motions{"attack", "damage"};
    std::set<std::string> effects{"serif_character", "cutin_v3_character", "slash"};
    std::vector<std::string> lines;
    BattleCharacterMotion* createMotionByName(const std::string& name) override {
        return motions.count(name) ? BattleCharacterMotion::create() : nullptr;
    }
    BattleLayerEffect* createEffectByName(const std::string& name) override {
        return effects.count(name) ? BattleLayerEffect::create() : nullptr;
    }
    BattleLayerEffect* createCharacterSerifEffect(BattleCharacter*, float, float, const std::string& text) override {
        // Keeps the spoken text, since the returned effect is inert and shows none of it.
        lines.push_back(text);
        return BattleLayerEffect::create();
    }
};

class ActionDirector : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The tests address the party as 1 and 2 and the enemies as 7 and 8. With 900 HP, enemy 7
        // survives the small hits used here.
        build({record(), record()}, {record({{"hp", I(900)}, {"hp_max", I(900)}}), record()});
        // Stage and bar share one log, otherwise their relative order would be lost.
        root.stage.log = &log;
        root.bar.log = &log;
        layers()->setBattleLayer(&root);
        director = BattleActionDirector::create();
        // Starts every test with an empty queue, whatever build left there.
        data()->resetActionQueue();
    }
    void TearDown() override {
        // The shared manager would otherwise keep a pointer to root, which dies with this fixture.
        // The director is dropped next, before the base fixture tears down.
        layers()->setBattleLayer(nullptr);
        director.reset();
        RulesTest::TearDown();
    }
    static engine::IntValue* I(long long v) { return engine::IntValue::create(v); }

    // A queued action of the executor with these commands and their results.
    BattleActionData* queue(unsigned executor, std::vector<std::pair<CharacterCommand*, engine::RefArray*>> commands,
                            bool executable = true) {
        BattleActionData* action = BattleActionData::create();
        action->setActionCharaNumber(executor);
        engine::RefArray* list = engine::RefArray::create();
        for (auto& c : commands) list->append(c.first);
        std::vector<int> ids = action->setCommands(list);
        // Ids and commands are matched by position: ids[i] has to be the id given to commands[i],
        // or results would land on the wrong command.
        for (size_t i = 0; i < ids.size(); ++i) action->setResults(ids[i], commands[i].second);
        action->setExecutable(executable);
        data()->getActionQueue()->enqueue(action);
        // The queued object itself is returned, so a caller can still set forcing or ailment
        // damage before executeAction.
        return action;
    }
    bool finished() const {
        // Two requests count as the end, one for a normal action and one for a forced one; a test
        // that cares which checks the phase itself.
        int requested = system()->getRequestedPhase();
        return requested == S_::PHASE_BATTLE_FINISH_ACTION || requested == S_::PHASE_FORCE_ACTION_FINISH;
    }
    BattleSystem* system() const { return BattleSystem::sharedSystem(); }
    // Frames until the action asks for the battle's next phase, every waited-for part
    // ending the frame after it started; -1 after the limit.
    int playToTheEnd(int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            // Time does not advance, so the director's progress here depends on frames and finish
            // reports alone.
            director->update(0.0f);
            if (finished()) return frame;
            // Keys registered by the update above are reported after it, so the director first
            // sees them finished in the next frame.
            for (const std::string& key : layers()->getPlayingDirectionKeys()) {
                layers()->receiveDirectionFinishFromLayer(nullptr, key, "finish");
            }
        }
        // Callers assert a result above 0, so running into the limit fails the test instead of
        // hanging it.
        return -1;
    }
    void addAilment(unsigned number, int type, int turns) {
        BattleAbnormalEffect* effect = BattleAbnormalEffect::create(static_cast<AbnormalEffectType>(type));
        effect->setEffectiveTurn(turns);
        data()->getCharacterByNumber(number)->addAbnormalEffect(effect);
    }
    void writeTexts() {
        engine::RefDict* texts = D({});
        for (int i = 1; i <= 7; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "BattleActionDirector_%03d", i);
            // Each text names its own number, so a line such as "t6t7" reveals which entries were
            // joined.
            texts->set(key, S("t" + std::to_string(i)));
        }
        std::string bytes;
        engine::Plist::dictToBytes(texts, bytes);
        env.writeAsset("localize/strings_jp.plist", bytes);
    }

    // Declared first and so destroyed last: objects released to the pool stay alive until the
    // other members are gone.
    engine::PoolScope pool;
    FakeRoot root;
    FakeCreators creators;
    std::vector<std::string> log;
    engine::RefPtr<BattleActionDirector> director;
};

// One step with a motion and a damage block. The motion sets no WaitFinish, and the tests expect
// it to be waited for by default.
engine::RefArray* hitSteps() {
    return A({D({{"ExecutorMotion", D({{"Name", S("attack")}})}, {"Damage", D({{"Delay", S("0.1")}})}})});
}

TEST_F(ActionDirector, AnEmptyQueueStartsNothing) {
    EXPECT_FALSE(director->executeAction());
    EXPECT_EQ(director->getPhase(), BattleActionDirector::PHASE_NONE);
}

TEST_F(ActionDirector, EachCommandPlaysItsDirectionsThenItsResults) {
    dirtest::writeDirectionFile(env, 1001, hitSteps());
    root.stage.characters[1] = engine::createWith<FakeCharacterLayer>();
    int hp = enemy(7)->getHP();
    // The first hit takes 30 and the second 20, so the results lines must read hp - 30 and then hp
    // - 50. Both commands' damages applied together would show hp - 50 twice.
    queue(1, {{dirtest::command(), A({dirtest::result(7, 30)})}, {dirtest::command(), A({dirtest::result(7, 20)})}});
    ASSERT_TRUE(director->executeAction());
    ASSERT_GT(playToTheEnd(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"effect serif_character", "motion attack waited", "damage 7 30",
                                             "results, enemy hp " + std::to_string(hp - 30), "effect serif_character",
                                             "motion attack waited", "damage 7 20",
                                             "results, enemy hp " + std::to_string(hp - 50)}));
    EXPECT_EQ(system()->getRequestedPhase(), S_::PHASE_BATTLE_FINISH_ACTION);
    // No action is left as the running one once the battle has been asked for its next phase.
    EXPECT_EQ(director->getRunningActionData(), nullptr);
}

TEST_F(ActionDirector, AWaitedPartHoldsTheDirectorUntilItReports) {
    dirtest::writeDirectionFile(env, 1001, hitSteps());
    root.stage.characters[1] = engine::createWith<FakeCharacterLayer>();
    queue(1, {{dirtest::command(), A({dirtest::result(7, 30)})}});
    ASSERT_TRUE(director->executeAction());
    // No finish is reported here, so however many frames pass the phase must not move on.
    for (int i = 0; i < 30; ++i) director->update(0.0f);
    EXPECT_EQ(director->getPhase(), BattleActionDirector::PHASE_RUNNING_DIRECTIONS);
    std::vector<std::string> keys = layers()->getPlayingDirectionKeys();
    ASSERT_EQ(keys, std::vector<std::string>{"attack"});
    engine::RefArray* motions = root.stage.motionLists.back().get();
    // The sender is the motion itself and the key its name; one update after this report the
    // director leaves the running phase.
    layers()->receiveDirectionFinishFromLayer(motions->at(0), "attack", "finish");
    director->update(0.0f);
    EXPECT_EQ(director->getPhase(), BattleActionDirector::PHASE_FINISH_COMMAND_DIRECTIONS);
}

TEST_F(ActionDirector, ALevelThreeCommandWaitsForItsCutInAndALevelOneNotForItsName) {
    // Without steps in the file only the opening plays, the cut-in at level 3 and the name balloon
    // at level 1.
    dirtest::writeDirectionFile(env, 1001, A({}));
    for (int level : {3, 1}) {
        SCOPED_TRACE(level);
        // The previous round ended by requesting another phase, which finished() would still see.
        system()->changePhase(S_::PHASE_BATTLE_RUN);
        queue(1, {{dirtest::command({{"lv", I(level)}}), A({dirtest::result(7, 1)})}});
        ASSERT_TRUE(director->executeAction());
        for (int i = 0; i < 10; ++i) director->update(0.0f);
        if (level == 3) {
            EXPECT_EQ(director->getPhase(), BattleActionDirector::PHASE_RUNNING_DIRECTIONS);
            EXPECT_EQ(layers()->getPlayingDirectionKeys(), std::vector<std::string>{"cutin_v3_character"});
            // Emptying the key list also releases the director, without a report from the cut-in.
            layers()->resetPlayingDirectionKeys();
        }
        ASSERT_GT(playToTheEnd(), 0);
    }
    // The HP is read after both hits of 1, so the line of the first command has to show one more
    // than it.
    EXPECT_EQ(log, (std::vector<std::string>{"effect cutin_v3_character waited", "results, enemy hp " + std::to_string(enemy(7)->getHP() + 1),
                                             "effect serif_character", "results, enemy hp " + std::to_string(enemy(7)->getHP())}));
}

TEST_F(ActionDirector, AForcedActionEndsInItsOwnPhaseAndTheIconWaitsAtTheActingPoint) {
    // The subscript creates icon 1 at its default place (100, 40).
    root.bar.icons[1];
    queue(1, {{dirtest::command(), A({dirtest::result(7, 30)})}})->setForcing(true);
    ASSERT_TRUE(director->executeAction());
    // Already moved when executeAction returns. Only x changes to the acting point; y keeps its
    // 40.
    EXPECT_FLOAT_EQ(root.bar.icons[1].position.x, 615.0f);
    EXPECT_FLOAT_EQ(root.bar.icons[1].position.y, 40.0f);
    EXPECT_FALSE(root.bar.icons[1].forced);
    ASSERT_GT(playToTheEnd(), 0);
    EXPECT_EQ(system()->getRequestedPhase(), S_::PHASE_FORCE_ACTION_FINISH);
}

TEST_F(ActionDirector, TheSecondQueuedActionStartsWithoutLeavingTheActionPhase) {
    queue(1, {{dirtest::command(), A({dirtest::result(7, 1)})}});
    queue(2, {{dirtest::command(), A({dirtest::result(8, 1)})}});
    ASSERT_TRUE(director->executeAction());
    while (director->getRunningActionData()->getActionCharaNumber() == 1 && !finished()) director->update(0.0f);
    EXPECT_FALSE(finished());
    // The next action is picked up in its setup phase, and no phase has been requested from the
    // battle system in between.
    EXPECT_EQ(director->getPhase(), BattleActionDirector::PHASE_SETUP_ACTION);
    EXPECT_EQ(director->getRunningActionData()->getActionCharaNumber(), 2u);
    ASSERT_GT(playToTheEnd(), 0);
    EXPECT_EQ(system()->getRequestedPhase(), S_::PHASE_BATTLE_FINISH_ACTION);
}

TEST_F(ActionDirector, AnExecutorThatCannotActShowsWhy) {
    writeTexts();
    struct Case {
        const char* name;
        int ailment, turns;
        long raw;  // the draw of a generic line
        bool started;
        std::vector<std::string> lines;
    };
    // Expected lines follow the ailment and its turns: petrify with 3 turns shows two dots between
    // the brackets, one fewer than the turns. A raw of -1 leaves the random source alone, while
    // the paralysis case scripts the draw so that t3 is chosen. Poison does not speak, yet the
    // action still starts.
    const Case cases[] = {
        {"no ailment: completes inside", 0, 0, -1, false, {}},
        {"petrified with 3 turns", ABNORMAL_EFFECT_TYPE_PETRIFY, 3, -1, true, {"( . . )"}},
        {"asleep with 2 turns", ABNORMAL_EFFECT_TYPE_SLEEP, 2, -1, true, {"t6t7"}},
        {"paralysed with 1 turn", ABNORMAL_EFFECT_TYPE_PARALYSIS, 1, 2147483647L, true, {"t3"}},
        {"poisoned only", ABNORMAL_EFFECT_TYPE_POISON, 3, -1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ailments and recorded lines carry over between cases, as character and creators belong
        // to the fixture.
        data()->getCharacterByNumber(1)->resetAbnormalEffects();
        creators.lines.clear();
        system()->changePhase(S_::PHASE_BATTLE_RUN);
        if (c.ailment) addAilment(1, c.ailment, c.turns);
        if (c.raw >= 0) engine::Random48::shared().script(c.raw);
        // The command is queued although the executor cannot act, so the empty log below shows
        // that it was skipped.
        queue(1, {{dirtest::command(), A({dirtest::result(7, 1)})}}, false);
        // False here does not mean failure: without an ailment to show, the action is completed
        // inside the call and the next phase is already requested.
        EXPECT_EQ(director->executeAction(), c.started);
        // The line is spoken during executeAction, before the first update.
        EXPECT_EQ(creators.lines, c.lines);
        if (c.started) {
            EXPECT_FALSE(finished());
            EXPECT_LE(playToTheEnd(), 2);
        }
        EXPECT_EQ(system()->getRequestedPhase(), S_::PHASE_BATTLE_FINISH_ACTION);
        EXPECT_TRUE(log.empty()) << "no command plays";
    }
}

TEST_F(ActionDirector, RegenerationShowsBeforeTheCommandAndPoisonAfterWithinTheHpBar) {
    struct Case {
        const char* name;
        int regeneration, poison;
        float bar;  // shown HP; -1 for no HP bar
        std::vector<std::string> damages;
    };
    // Poison is shown as at most the bar's HP minus 1 and at least 0. With 50 poison a bar of 30
    // gives 29, a bar of 0 gives 0, and without a bar the full 50 appears. The middle entry is the
    // command's own hit of 5 on enemy 7.
    const Case cases[] = {
        {"both, poison within the bar", 12, 50, 30.0f, {"damage 1 12", "damage 7 5", "damage 1 29"}},
        {"a bar at 0 shows a tick of 0", 12, 50, 0.0f, {"damage 1 12", "damage 7 5", "damage 1 0"}},
        {"no bar, no limit", 12, 50, -1.0f, {"damage 1 12", "damage 7 5", "damage 1 50"}},
        {"negative values are not shown", -1, -1, 30.0f, {"damage 7 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Releases the objects of one case before the next begins.
        engine::PoolScope inner;
        log.clear();
        system()->changePhase(S_::PHASE_BATTLE_RUN);
        data()->getCharacterByNumber(1)->resetAbnormalEffects();
        addAilment(1, ABNORMAL_EFFECT_TYPE_REGENERATION, 3);
        addAilment(1, ABNORMAL_EFFECT_TYPE_POISON, 3);
        // Removes the layer of the case before, or the one without a bar would still find it.
        root.stage.characters.clear();
        if (c.bar >= 0.0f) {
            auto* layer = engine::createWith<FakeCharacterLayer>();
            layer->bar = engine::createWith<BarLayer>();
            layer->bar->setupValues(100.0f, 0.0f, c.bar);
            root.stage.characters[1] = layer;
        }
        BattleActionData* action = queue(1, {{dirtest::command(), A({dirtest::result(7, 5)})}});
        // The figures are set by hand, so the cases do not depend on how the battle rules work
        // them out.
        action->setExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_REGENERATION, c.regeneration);
        action->setExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_POISON, c.poison);
        dirtest::writeDirectionFile(env, 1001, A({D({{"Damage", D({})}})}));
        ASSERT_TRUE(director->executeAction());
        ASSERT_GT(playToTheEnd(), 0);
        std::vector<std::string> damages;
        for (const std::string& line : log) {
            // Matches only lines that begin with "damage", which leaves out the opening effect and
            // the results lines.
            if (line.rfind("damage", 0) == 0) damages.push_back(line);
        }
        EXPECT_EQ(damages, c.damages);
    }
}

TEST_F(ActionDirector, EachTargetTakesTheLargestWaitBackOfItsResults) {
    // A value of its own that must survive, because results carrying 0 do not overwrite it.
    enemy(8)->setWaitBack(4.0f);
    auto withWaitBack = [](unsigned target, float waitBack) {
        BattleActionResultData* r = dirtest::result(target, 1);
        r->setWaitBack(waitBack);
        return r;
    };
    queue(1, {{dirtest::command({{"target", I(2)}}),
               A({withWaitBack(7, 5.0f), withWaitBack(7, 9.0f), withWaitBack(7, 3.0f), withWaitBack(8, 0.0f)})}});
    ASSERT_TRUE(director->executeAction());
    ASSERT_GT(playToTheEnd(), 0);
    EXPECT_FLOAT_EQ(enemy(7)->getWaitBack(), 9.0f);
    EXPECT_FLOAT_EQ(enemy(8)->getWaitBack(), 4.0f) << "all its results carry 0: its own stays";
}

TEST_F(ActionDirector, AMissingExecutorPlaysWithoutIconOrEndsAtOnce) {
    root.bar.icons[1];
    // No character has number 5. An executable action still plays its command and results; one
    // that cannot act ends inside executeAction, as there is nobody to show a reason for.
    queue(5, {{dirtest::command(), A({dirtest::result(7, 1)})}});
    ASSERT_TRUE(director->executeAction());
    EXPECT_FLOAT_EQ(root.bar.icons[1].position.x, 100.0f);
    ASSERT_GT(playToTheEnd(), 0);
    system()->changePhase(S_::PHASE_BATTLE_RUN);
    queue(5, {{dirtest::command(), A({dirtest::result(7, 1)})}}, false);
    EXPECT_FALSE(director->executeAction());
    EXPECT_EQ(system()->getRequestedPhase(), S_::PHASE_BATTLE_FINISH_ACTION);
}

TEST_F(ActionDirector, PlayDataFollowsTheFlagsOfMotionsAndEffectsAndLeavesUnknownNamesOut) {
    root.stage.characters[1] = engine::createWith<FakeCharacterLayer>();
    root.stage.characters[7] = engine::createWith<FakeCharacterLayer>();
    // The first step says "no" while its motion and its effect say "yes". The log shows the motion
    // waited for and the effect not: a motion obeys its own flag, an effect the flag of its step.
    dirtest::writeDirectionFile(
        env, 1001,
        A({D({{"WaitFinish", S("no")},
              {"ExecutorMotion", D({{"Name", S("attack")}, {"WaitFinish", S("yes")}})},
              {"Effect", D({{"Name", S("slash")}, {"WaitFinish", S("yes")}})}}),
           D({{"TargetMotion", D({{"Name", S("unknown")}})}, {"Effect", D({{"Name", S("unknown")}})}}),
           D({{"TargetMotion", D({{"Name", S("damage")}})}, {"Spectrum", S("1")}})}));
    queue(1, {{dirtest::command(), A({dirtest::result(7, 1)})}});
    ASSERT_TRUE(director->executeAction());
    ASSERT_GT(playToTheEnd(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"effect serif_character", "motion attack waited", "effect slash",
                                             "motion damage waited",
                                             "results, enemy hp " + std::to_string(enemy(7)->getHP())}));
    // Three steps with motions give six arrays, the executor's before the target's in each pair.
    // Entries 2 and 3 belong to the step with unknown names, and entry 5 holds the target motion
    // of the last step.
    ASSERT_EQ(root.stage.motionLists.size(), 6u) << "two arrays per record with motions, empty ones too";
    EXPECT_EQ(root.stage.motionLists[2]->count(), 0u);
    EXPECT_EQ(root.stage.motionLists[3]->count(), 0u);
    auto* spectrum = static_cast<BattleCharacterMotion*>(root.stage.motionLists[5]->at(0))->getSetupData();
    EXPECT_TRUE(DataConverter::toBool(spectrum->get("Spectrum")));
    // The motion plays on the target but still carries the number of the executor, 1.
    EXPECT_EQ(DataConverter::toInt(spectrum->get("executor_number")), 1);
}

TEST_F(ActionDirector, ALineOfManyTurnsLeftStopsAtItsLimit) {
    std::string line = director->getSerifOfAbnormalEffect(ABNORMAL_EFFECT_TYPE_PETRIFY, 2000000000);
    // An opening of two characters, two more for each shown turn but the last, and the closing
    // bracket. Three turns would give 2 + 4 + 1 = 7; without the limit two billion turns would
    // build a string of about 4 GB.
    EXPECT_EQ(line.size(), 2u + 2u * (BattleActionDirector::kMaxShownTurns - 1) + 1u);
    // Type 9 gets this fixed text in place of a row of dots.
    EXPECT_EQ(director->getSerifOfAbnormalEffect(9, 5), "@#$%&?!");
}

TEST_F(ActionDirector, ADefeatedEnemyDropsItsCoinsManaAndBox) {
    BattleCharacter* e = enemy(7);
    engine::RefDict* coin = BattleActionDirector::createSilverCoinDropEffect(e);
    EXPECT_EQ(DataConverter::toInt(coin->get("drop_type")), 3);
    EXPECT_EQ(DataConverter::toInt(coin->get("drop_value")), e->getCharacterData()->getPoint());
    // The drop is tied to the number of the enemy it falls from.
    EXPECT_EQ(DataConverter::toInt(coin->get("damage_target_no")), 7);
    EXPECT_EQ(DataConverter::toInt(BattleActionDirector::createManaDropEffect(e)->get("drop_type")), 4);
    // Holds whichever record the enemy was built from: null exactly when its drop item id is 0.
    EXPECT_EQ(e->getCharacterData()->getDropItemID() == 0, BattleActionDirector::createTresureBoxDropEffect(e) == nullptr);
}

}  // namespace
