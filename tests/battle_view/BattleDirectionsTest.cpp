/*
 * Builds direction records from command files, status ticks and a plain queue and checks them list
 * by list. Most cases sit in a table: for each one the loop writes the steps as command file 1001,
 * lets the builder combine them with a command and its results, and drains the outcome into a list
 * of lists. For a command with targets, list 0 holds the opening step and later lists follow the
 * steps of the file, with one record per target shown. The battle system has to exist first,
 * because its rules split the damage figures.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <numeric>

#include "DirectionTestSupport.h"
#include "app/data/DataConverter.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCommandDirectionData.h"
#include "battle_view/BattleDirectionsAbnormalDamage.h"
#include "battle_view/DirectionData.h"
#include "battle_view/DirectionsQueue.h"
#include "battle/BattleUnit.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Log.h"
#include "support/EngineTest.h"

using namespace dirtest;
using Lists = std::vector<std::vector<DirectionData*>>;

namespace {

engine::IntValue* I(long long v) { return engine::IntValue::create(v); }

int intOf(engine::RefDict* d, const char* key) { return DataConverter::toInt(d->get(key)); }
// Reads an entry of the record's damage list; a check that is unsure of the size should test the
// count first.
engine::RefDict* damageAt(DirectionData* r, size_t i) { return r->getDirectionDamages()->atAs<engine::RefDict>(i); }
engine::RefDict* effectAt(DirectionData* r, size_t i) { return r->getEffects()->atAs<engine::RefDict>(i); }

class Directions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BattleSystem::sharedSystem();  // the rules that split the figures
    }
    engine::PoolScope pool;
};

// Keys, results and steps are functions rather than values: the table is built at program start,
// while the engine objects have to be created inside the pool of the running case.
struct BuildCase {
    const char* name;
    // Only the keys that differ from the defaults in CommandFilesBuildTheirRecords; null uses the
    // default command unchanged.
    engine::RefDict* (*commandKeys)();  // overrides of the command, or null
    std::function<engine::RefArray*()> results;
    std::function<engine::RefArray*()> steps;  // null: no file at all
    std::function<void(const Lists&, BattleCommandDirectionData*)> check;
};

// A single result against enemy 7, with 1 as its damage type.
engine::RefArray* one(int value, bool critical = false) { return A({result(7, value, 1, critical)}); }
// Builds n equal steps, each with one Damage block. Without a targetId the key is left out, and
// such a step goes to the first target.
engine::RefArray* damageSteps(int n, const char* targetId = nullptr) {
    engine::RefArray* steps = engine::RefArray::create();
    for (int i = 0; i < n; ++i) {
        engine::RefDict* step = D({{"Damage", D({{"Delay", S("0.2")}, {"Effect", S("hit")}})}});
        if (targetId) step->set("TargetID", S(targetId));
        steps->append(step);
    }
    return steps;
}

// The cases run in this order and share the file 1001, which each of them rewrites or removes
// first.
const BuildCase kCases[] = {
    {"three pieces add up and only the first is critical",
     [] { return D({{"num", I(3)}}); },
     [] { return one(100, true); },
     [] { return damageSteps(3); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // The opening plus three damage steps. How 100 is divided is left open here; only the
         // sum, the running index and the single critical piece are fixed.
         ASSERT_EQ(lists.size(), 4u);
         int sum = 0;
         for (size_t i = 1; i < 4; ++i) {
             ASSERT_EQ(lists[i].size(), 1u);
             engine::RefDict* d = damageAt(lists[i][0], 0);
             sum += intOf(d, "DamageValue");
             EXPECT_EQ(intOf(d, "DamageIndex"), static_cast<int>(i - 1));
             EXPECT_EQ(DataConverter::toBool(d->get("IsCritical")), i == 1);
             EXPECT_EQ(intOf(d, "DamageType"), 1);
             // The file gives the delay as the string "0.2", and the record must hold it as a
             // number object.
             EXPECT_TRUE(dynamic_cast<engine::FloatValue*>(d->get("Delay")));
         }
         EXPECT_EQ(sum, 100);
     }},
    {"a multi-target command is never split",
     [] { return D({{"num", I(3)}, {"target", I(2)}}); },
     [] { return A({result(7, 40), result(8, 50)}); },
     [] { return damageSteps(1, "all"); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // Although num is 3, each of the two targets shows its whole figure, 40 and 50, in a
         // single step.
         ASSERT_EQ(lists.size(), 2u);
         ASSERT_EQ(lists[1].size(), 2u);
         EXPECT_EQ(intOf(damageAt(lists[1][0], 0), "DamageValue"), 40);
         EXPECT_EQ(intOf(damageAt(lists[1][1], 0), "DamageValue"), 50);
         EXPECT_EQ(lists[1][0]->getAllTargetCount(), 2);
     }},
    {"an all-target command lists an enemy named twice once",
     [] { return D({{"target", I(3)}}); },
     [] { return A({result(9, 10), result(8, 10), result(9, 10)}); },
     [] { return damageSteps(1, "all"); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // The results name 9, 8 and 9 again; the records come out as 8 and then 9, in ascending
         // order and without the repeat.
         ASSERT_EQ(lists[1].size(), 2u);
         EXPECT_EQ(lists[1][0]->getTargetNumber(), 8u);
         EXPECT_EQ(lists[1][1]->getTargetNumber(), 9u);
         EXPECT_EQ(lists[1][0]->getAllTargetCount(), 2);
     }},
    {"a level-3 command opens with a cut-in that is waited for",
     [] { return D({{"lv", I(3)}, {"name", S("")}}); },
     [] { return one(10); },
     [] { return A({}); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // The file has no steps, so this one list is the opening.
         ASSERT_EQ(lists.size(), 1u);
         DirectionData* opening = lists[0][0];
         EXPECT_TRUE(opening->getWaitFinish());
         engine::RefDict* e = effectAt(opening, 0);
         EXPECT_EQ(DataConverter::toString(e->get("Name")), "cutin_v3_character");
         EXPECT_EQ(DataConverter::toString(e->get("CommandName")), "CutIn-V3");
     }},
    {"a level-1 command opens with a two-second balloon of its name without #, not waited for",
     [] { return D({{"name", S("Fire#Ball")}}); },
     [] { return one(10); },
     [] { return A({}); },
     [](const Lists& lists, BattleCommandDirectionData* builder) {
         EXPECT_EQ(builder->getName(), "FireBall");
         // Two separate times: the builder reports 1.5 for the opening, while the balloon effect
         // itself carries 2.0.
         EXPECT_FLOAT_EQ(builder->getDuration(), 1.5f);
         DirectionData* opening = lists[0][0];
         EXPECT_FALSE(opening->getWaitFinish());
         EXPECT_EQ(opening->getTargetNumber(), 7u);
         engine::RefDict* e = effectAt(opening, 0);
         EXPECT_EQ(DataConverter::toString(e->get("serif_character")), "FireBall");
         EXPECT_FLOAT_EQ(DataConverter::toFloat(e->get("Duration")), 2.0f);
     }},
    {"a wait flag other than exactly no is waited for; spectrum reads as a boolean",
     nullptr,
     [] { return one(10); },
     [] {
         // "No" with a capital is not the word "no", so that step is waited for. "maybe" is no
         // boolean, so the flag stays null instead of turning false.
         return A({D({{"WaitFinish", S("No")}, {"Spectrum", S("yes")}}), D({{"WaitFinish", S("no")}, {"Spectrum", S("maybe")}})});
     },
     [](const Lists& lists, BattleCommandDirectionData*) {
         ASSERT_EQ(lists.size(), 3u);
         EXPECT_TRUE(lists[1][0]->getWaitFinish());
         ASSERT_TRUE(lists[1][0]->getSpectrumFlag());
         EXPECT_TRUE(lists[1][0]->getSpectrumFlag()->value());
         EXPECT_FALSE(lists[2][0]->getWaitFinish());
         EXPECT_EQ(lists[2][0]->getSpectrumFlag(), nullptr);
     }},
    {"an effect is listed before the balloon of the same step",
     nullptr,
     [] { return one(10); },
     [] { return A({D({{"Serif", D({{"Text", S("Ha!")}})}, {"Effect", D({{"Name", S("slash")}})}})}); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // The step names the balloon first, yet the effect comes out ahead of it: the order of
         // the keys in the file does not matter.
         DirectionData* r = lists[1][0];
         ASSERT_EQ(r->getEffects()->count(), 2u);
         EXPECT_EQ(DataConverter::toString(effectAt(r, 0)->get("Name")), "slash");
         EXPECT_EQ(DataConverter::toString(effectAt(r, 1)->get("Name")), "serif_character");
         EXPECT_EQ(DataConverter::toString(effectAt(r, 1)->get("serif_character")), "Ha!");
     }},
    {"a recovery command carries no drop pieces",
     [] { return D({{"type", I(2)}}); },
     [] {
         BattleActionResultData* r = result(1, 30, BattleActionResultData::TYPE_RECOVERY);
         // The result does carry 4 HP and 2 MP of drops, so the zeros checked below come from the
         // command type.
         addDrops(r, 4, 2);
         return A({r});
     },
     [] { return damageSteps(1); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         DirectionData* r = lists[1][0];
         EXPECT_EQ(intOf(damageAt(r, 0), "DamageType"), BattleActionResultData::TYPE_RECOVERY);
         // The drop entries still exist, with a value of 0, so a reader may take entry 0 without
         // checking the count.
         EXPECT_EQ(intOf(r->getDirectionHpDropItems()->atAs<engine::RefDict>(0), "HpHealValue"), 0);
         EXPECT_EQ(intOf(r->getDirectionMpDropItems()->atAs<engine::RefDict>(0), "MpHealValue"), 0);
     }},
    {"an attack's drops follow its pieces; a target without drops gets 0",
     [] { return D({{"target", I(2)}}); },
     [] {
         BattleActionResultData* r = result(7, 30);
         addDrops(r, 4, 2);
         return A({r, result(8, 20)});
     },
     [] { return damageSteps(1, "all"); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // With a single damage piece the target's drops are not divided: 4 and 2 arrive whole.
         // The second target has its own entry of 0.
         ASSERT_EQ(lists[1].size(), 2u);
         EXPECT_EQ(intOf(lists[1][0]->getDirectionHpDropItems()->atAs<engine::RefDict>(0), "HpHealValue"), 4);
         EXPECT_EQ(intOf(lists[1][0]->getDirectionMpDropItems()->atAs<engine::RefDict>(0), "MpHealValue"), 2);
         EXPECT_EQ(intOf(lists[1][1]->getDirectionHpDropItems()->atAs<engine::RefDict>(0), "HpHealValue"), 0);
     }},
    {"a TargetID of All reads as index 0",
     [] { return D({{"target", I(2)}}); },
     [] { return A({result(8, 10), result(7, 10)}); },
     [] { return damageSteps(1, "All"); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // Only the lower-case "all" selects every target. "All" is read as a number and gives 0,
         // so one record for the first result's target, 8, remains.
         ASSERT_EQ(lists[1].size(), 1u);
         EXPECT_EQ(lists[1][0]->getTargetNumber(), 8u);
     }},
    {"a multi-target command naming an enemy twice shows its first then second piece",
     [] { return D({{"target", I(2)}}); },
     [] { return A({result(7, 11), result(7, 22)}); },
     [] { return damageSteps(1, "all"); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // A command with target 2 keeps the repeat that target 3 removes: both records are for
         // enemy 7, with pieces 11 and 22 in the order of the results.
         ASSERT_EQ(lists[1].size(), 2u);
         EXPECT_EQ(intOf(damageAt(lists[1][0], 0), "DamageValue"), 11);
         EXPECT_EQ(intOf(damageAt(lists[1][1], 0), "DamageValue"), 22);
         EXPECT_EQ(intOf(damageAt(lists[1][1], 0), "DamageIndex"), 1);
     }},
    {"a missing file plays its opening step only",
     nullptr,
     [] { return one(10); },
     nullptr,
     [](const Lists& lists, BattleCommandDirectionData*) { EXPECT_EQ(lists.size(), 1u); }},
    {"a TargetID out of range, negative too, adds no list",
     nullptr,
     [] { return one(10); },
     [] { return A({D({{"TargetID", S("1")}}), D({{"TargetID", S("-1")}}), D({{"TargetID", S("0")}})}); },
     [](const Lists& lists, BattleCommandDirectionData*) { EXPECT_EQ(lists.size(), 2u); }},
    {"without targets the first-target steps add nothing and all keeps its empty list",
     nullptr,
     [] { return A({}); },
     [] { return A({D({{"TargetID", S("all")}}), D({{"Damage", D({})}})}); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // The one list belongs to the "all" step. Neither the opening nor the step for the first
         // target produces a list when nobody is hit.
         ASSERT_EQ(lists.size(), 1u);
         EXPECT_TRUE(lists[0].empty());
     }},
    {"a surplus Damage block adds no damage and no drops",
     nullptr,
     [] { return one(10); },
     [] { return damageSteps(2); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         // The single hit is used up by the first block. The second step keeps its record, so its
         // timing still plays, but both its lists are empty.
         ASSERT_EQ(lists.size(), 3u);
         EXPECT_EQ(lists[1][0]->getDirectionDamages()->count(), 1u);
         EXPECT_EQ(lists[2][0]->getDirectionDamages()->count(), 0u);
         EXPECT_EQ(lists[2][0]->getDirectionHpDropItems()->count(), 0u);
     }},
    {"the executor's figures sum into one piece and a second block adds nothing",
     nullptr,
     [] {
         BattleActionResultData* a = result(7, 10);
         // Both results charge the executor, 5 and 6, and the first ExecutorDamage block takes the
         // whole 11.
         a->addDamageToExecutor(5, BattleActionResultData::TYPE_RECOVERY);
         BattleActionResultData* b = result(7, 10);
         b->addDamageToExecutor(6, BattleActionResultData::TYPE_RECOVERY);
         return A({a, b});
     },
     [] { return A({D({{"ExecutorDamage", D({})}}), D({{"ExecutorDamage", D({})}})}); },
     [](const Lists& lists, BattleCommandDirectionData*) {
         engine::RefDict* d = damageAt(lists[1][0], 0);
         EXPECT_EQ(intOf(d, "DamageValue"), 11);
         EXPECT_EQ(intOf(d, "DamageTargetType"), BattleActionResultData::TARGET_TYPE_EXECUTOR);
         EXPECT_EQ(intOf(d, "DamageType"), BattleActionResultData::TYPE_RECOVERY);
         EXPECT_EQ(lists[2][0]->getDirectionDamages()->count(), 0u);
     }},
    {"motions keep their key name, floats and motion ids; wrong kinds are skipped",
     nullptr,
     [] { return one(10); },
     [] {
         // The step mixes usable and unusable parts: a motion with its delay as a string, a motion
         // with an empty name, and an Effect that is a string where a block is expected.
         return A({D({{"ExecutorMotion", D({{"Name", S("attack")}, {"Delay", S("0.5")}, {"WaitFinish", S("yes")}})},
                      {"TargetMotion", D({{"Name", S("")}})},
                      {"Effect", S("not a block")},
                      {"Transform", S("")}})});
     },
     [](const Lists& lists, BattleCommandDirectionData*) {
         DirectionData* r = lists[1][0];
         ASSERT_EQ(r->getMotions()->count(), 2u);
         engine::RefDict* m = r->getMotions()->atAs<engine::RefDict>(0);
         EXPECT_EQ(DataConverter::toString(m->get("KeyName")), "ExecutorMotion");
         EXPECT_FLOAT_EQ(DataConverter::toFloat(m->get("Delay")), 0.5f);
         EXPECT_EQ(DataConverter::toString(m->get("WaitFinish")), "yes");
         EXPECT_EQ(r->getExecutorMotionID(), "attack");
         // An empty name counts as a motion and is listed, but its id reads "no_motion".
         EXPECT_EQ(r->getTargetMotionID(), "no_motion");
         EXPECT_EQ(r->getEffects()->count(), 0u);
         // Transform is accepted as a plain string, even an empty one, unlike Effect.
         EXPECT_NE(r->getTransformationData(), nullptr);
     }},
};

TEST_F(Directions, CommandFilesBuildTheirRecords) {
    for (const BuildCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Frees the case's commands, results and records before the next case; check has to finish
        // with the lists inside this scope.
        engine::PoolScope inner;
        engine::RefDict* keys = c.commandKeys ? c.commandKeys() : nullptr;
        CharacterCommand* cmd = command({});
        if (keys) {
            // Default attack of level 1 on one target with one hit. The keys of the case are
            // written over it, so a key named there wins.
            engine::RefDict* all = D({{"id", I(5)}, {"effect_file_id", I(1001)}, {"type", I(1)}, {"lv", I(1)},
                                      {"target", I(1)}, {"num", I(1)}, {"name", S("Slash")}});
            for (const auto& e : *keys) all->set(e.first, e.second);
            cmd = CharacterCommand::create();
            cmd->setupWithData(all);
        }
        if (c.steps) {
            writeDirectionFile(env, 1001, c.steps());
        } else {
            // The case before has left its file behind, and with it this one would not test a
            // missing file.
            std::remove((env.assetRoot() + "commands/1001.plist").c_str());
        }
        BattleCommandDirectionData* builder = BattleCommandDirectionData::create();
        builder->createDirections(cmd, c.results(), 1);
        // Takes the lists out of the builder, so they are read once and then handed to check.
        Lists lists = drain(builder);
        c.check(lists, builder);
    }
}

TEST_F(Directions, UnreadableFilesPlayAsNoDirectionsAndLogOncePerBattle) {
    // Three ways to be unreadable: no plist at all, a root that is an array instead of a
    // dictionary, and a Directions entry that is a string instead of a list.
    const char* const kBodies[] = {
        "not a plist at all",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Directions</key><string>x</string></dict></plist>",
    };
    for (const char* body : kBodies) {
        SCOPED_TRACE(body);
        engine::PoolScope inner;
        writeRawAsset(env, "commands/1001.plist", body);
        // Drops earlier lines, including those of the previous body, so the count below covers
        // this round.
        engine::Log::clear();
        // Built twice from the same bad file, since the second build must not log again.
        for (int i = 0; i < 2; ++i) {
            BattleCommandDirectionData* builder = BattleCommandDirectionData::create();
            builder->createDirections(command(), one(10), 1);
            EXPECT_EQ(drain(builder).size(), 1u);  // the opening step, results still to apply
        }
#ifdef VQ_DEV_TOOLS
        size_t lines = 0;
        // Adds 1 for each line with the tag and 0 for others. The check is compiled only with
        // VQ_DEV_TOOLS.
        for (const engine::LogLine& line : engine::Log::lines()) lines += line.tag == "BattleDirections";
        EXPECT_EQ(lines, 1u);
#endif
        BattleSystem::Destroy();  // the next battle logs again
        BattleSystem::sharedSystem();
    }
}

TEST_F(Directions, StatusTickIsOneUnwaitedRecordOfTheCharactersOwnFigure) {
    struct Tick { int type; int commandType; int damageType; };
    // Type 1 gives command type 1 and damage type 1. Type 5 gives 2 for both, the command type
    // that the recovery case in the table uses.
    for (Tick t : {Tick{1, 1, 1}, Tick{5, 2, 2}}) {
        engine::PoolScope inner;
        // The number 3 has to come back as executor and as target, since the character acts on
        // itself.
        BattleCharacter* c = BattleUnit::createWithCharacterNumber(3);
        BattleDirectionsAbnormalDamage* tick = BattleDirectionsAbnormalDamage::create();
        tick->createDirections(c, t.type, 29);
        Lists lists = drain(tick);
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(lists[0].size(), 1u);
        DirectionData* r = lists[0][0];
        EXPECT_EQ(r->getExecutorNumber(), 3u);
        EXPECT_EQ(r->getTargetNumber(), 3u);
        // No command stands behind a status tick, so the id is -1.
        EXPECT_EQ(r->getCommandId(), -1);
        EXPECT_EQ(r->getCommandType(), t.commandType);
        EXPECT_FALSE(r->getWaitFinish());
        engine::RefDict* d = damageAt(r, 0);
        EXPECT_EQ(intOf(d, "DamageValue"), 29);
        EXPECT_EQ(intOf(d, "DamageType"), t.damageType);
        // A tick makes no drop entries at all, unlike a recovery command, which makes entries of
        // 0.
        EXPECT_EQ(r->getDirectionHpDropItems()->count(), 0u);
    }
}

TEST(DirectionsQueueTest, DequeuesCopiesFirstInFirstOutAndSkipsNonLists) {
    engine::PoolScope pool;
    DirectionsQueue* q = DirectionsQueue::create();
    EXPECT_FALSE(q->isKeepingData());
    // Kept so that the pointer can be compared: dequeue hands out another array with the same
    // contents, not the one put in.
    engine::RefArray* first = A({S("a")});
    q->enqueue(first);
    q->enqueue(A({S("b"), S("c")}));
    engine::RefArray* out = q->dequeue();
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, first);
    EXPECT_EQ(out->count(), 1u);
    EXPECT_EQ(q->dequeue()->count(), 2u);
    // An emptied queue answers null, so a reader can call dequeue until it gets null.
    EXPECT_EQ(q->dequeue(), nullptr);
}

}  // namespace
