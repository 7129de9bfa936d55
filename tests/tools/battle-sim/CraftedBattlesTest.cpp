// Battles made from the examples with a few keys changed, each showing one rule of the
// battle flow, the intake or the simulator itself.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BattleSimulator.h"
#include "battle_view/BattleActionDirector.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

using Json = rapidjson::Document;
using Value = rapidjson::Value;

// An example battle with edits applied.
std::string crafted(const std::string& example, const std::function<void(Json&)>& edit) {
    Json doc;
    // The edit changes the parsed tree in place. Values added to it must come from this document's
    // allocator, which is why the helpers below take the document as well as the object.
    doc.Parse(engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/" + example).c_str());
    edit(doc);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

// Turns JSON text into a value that can be stored in doc. The temporary document shares doc's
// allocator, and the result is copied into it, so nothing refers to the temporary after the
// return.
Value parsed(Json& doc, const char* text) {
    Json part(&doc.GetAllocator());
    part.Parse(text);
    return Value(part, doc.GetAllocator());
}

// AddMember appends without looking for an equal key, so an existing member is overwritten instead
// of being duplicated. RapidJSON assignment moves its source, so the value is spent by the call.
// The key text is copied into the document and need not outlive it.
void put(Json& doc, Value& object, const char* key, Value value) {
    if (object.HasMember(key)) {
        object[key] = value;
    } else {
        object.AddMember(Value(key, doc.GetAllocator()), value, doc.GetAllocator());
    }
}

// The last argument is JSON text, not a string value: "40.0" stores the number 40, and a string
// would need quotes of its own inside the text.
void put(Json& doc, Value& object, const char* key, const char* json) { put(doc, object, key, parsed(doc, json)); }

// Refers to the enemies of the first battle inside the document, so edits through it change the
// document itself.
Value& enemies(Json& doc) { return doc["battles"][0]["vss"]; }

// A command that transforms its executor, as a transformation pattern names it.
const char* const kTransformCommand =
    R"({"id": 9001, "name": "Shift", "status": "transform", "type": 1, "target": 1, "kind": 3, "lv": 1,
        "wait": 120, "wait_back": 0, "per": 100, "num": 1, "atk_sum": 100, "atk": 100, "cost": 1})";

// The fixed seed makes two runs of the same battle comparable, and the frame limit keeps a battle
// that never ends from holding the test.
BattleSimulator::Options options(long maxFrames = 40000) {
    BattleSimulator::Options o;
    o.seed = 7;
    o.maxFrames = maxFrames;
    return o;
}

class CraftedBattles : public EngineTest {
protected:
    // Looked up on each call instead of being kept, so tests read the data manager of the system
    // that stands at that moment.
    static BattleDataManager* data() { return BattleSystem::sharedSystem()->getDataManager(); }
    static void stepUntil(BattleSimulator& sim, int phase) {
        // Steps at least once before looking at the phase, so a battle already in the wanted phase
        // moves on first. The assertion leaves only this helper; the calling test continues after
        // a failure.
        while (sim.step() && sim.phase() != phase) {
        }
        ASSERT_EQ(sim.phase(), phase);
    }
    // Steps until the battle is decided and its overlay shows: the battle scene's system
    // stands until the scene leaves, so what it holds is read there.
    static void stepUntilDecided(BattleSimulator& sim) {
        auto decided = [&sim] {
            const int phase = sim.phase();
            return phase == BattleSystem::PHASE_CLEAR || phase == BattleSystem::PHASE_GAME_OVER ||
                   phase == BattleSystem::PHASE_DRAW;
        };
        // Unlike stepUntil, this looks before stepping, so a battle already decided is left where
        // it is.
        while (!decided() && sim.step()) {
        }
        ASSERT_TRUE(decided()) << sim.phase();
    }
};

TEST_F(CraftedBattles, TransformationPatternOfARecordWithoutAFormIsIgnored) {
    std::string battle = crafted("one_wave.json", [](Json& doc) {
        doc["commands"].PushBack(parsed(doc, kTransformCommand), doc.GetAllocator());
        for (Value& enemy : enemies(doc).GetArray()) {
            // The command is named both in the pattern and as the transformation command, so both
            // ways to a transformation are offered to every enemy.
            put(doc, enemy, "command_pattern", R"({"1": 9001, "2": 9001, "3": 9001})");
            put(doc, enemy, "transformation_command_id", "9001");
        }
    });
    BattleSimulator sim(options());
    ASSERT_TRUE(sim.load(battle));
    stepUntilDecided(sim);
    for (engine::RefObject* o : engine::each(data()->getEnemiesOfStage())) {
        EXPECT_EQ(static_cast<BattleCharacter*>(o)->getTransformationStatus(), 0);
    }
    BattleSimulator::Outcome out = sim.run();
    EXPECT_NE(out.outcome, "unfinished");
    // A transformation that is chosen again and again without effect would use up actions, so the
    // count is bounded as well as the outcome.
    EXPECT_LT(out.actions, 200);
}

TEST_F(CraftedBattles, StandByWithoutAFormEndsWhenItsForcedTransformationPlayed) {
    std::string battle = crafted("one_wave.json", [](Json& doc) {
        doc["commands"].PushBack(parsed(doc, kTransformCommand), doc.GetAllocator());
        put(doc, enemies(doc)[0], "transformation_command_id", "9001");
    });
    BattleSimulator sim(options());
    ASSERT_TRUE(sim.load(battle));
    stepUntil(sim, BattleSystem::PHASE_BATTLE_RUN);
    // As a save restores it: due to transform, with no transformation record to take.
    BattleCharacter* enemy = data()->getCharacterByNumber(7);
    // Number 7 is the first enemy, whose record was edited above. The test means something only if
    // that record has no form to change into, so this is asserted before the status is forced.
    ASSERT_EQ(enemy->getCharacterData()->getTransformationData(), nullptr);
    enemy->setTransformationStatus(BattleCharacter::TRANSFORMATION_STATUS_DUE);
    stepUntilDecided(sim);
    // The status must fall back to none even though no form was taken; left as due, the enemy
    // would still be waiting to transform.
    EXPECT_EQ(data()->getCharacterByNumber(7)->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_NONE);
    BattleSimulator::Outcome out = sim.run();
    EXPECT_NE(out.outcome, "unfinished");
    EXPECT_LT(out.actions, 200);
}

// Wait-back: what the struck targets' gauges look like after one action of unit 1.
class WaitBack : public CraftedBattles {
protected:
    // The base fixture comes first because the simulator needs the engine it prepares. The battle
    // is then brought to its running phase and the action queue reset, so the action a test
    // enqueues does not compete with ones the battle queued itself.
    void SetUp() override {
        CraftedBattles::SetUp();
        std::string battle = crafted("one_wave.json", [](Json& doc) {
            for (Value& command : doc["commands"].GetArray()) put(doc, command, "wait_back", "40.0");
        });
        sim.reset(new BattleSimulator(options()));
        ASSERT_TRUE(sim->load(battle));
        stepUntil(*sim, BattleSystem::PHASE_BATTLE_RUN);
        data()->resetActionQueue();
    }
    void TearDown() override {
        // The simulator goes before the base fixture takes down the engine it runs on.
        sim.reset();
        CraftedBattles::TearDown();
    }
    // Plays one action of unit 1; the numbers of its targets.
    std::vector<unsigned> playUnitAction() {
        auto* director = static_cast<BattleActionDirector*>(BattleSystem::sharedSystem()->getActionDirector());
        BattleActionData* action = BattleActionData::create();
        action->setActionCharaNumber(1);
        data()->getActionQueue()->enqueue(action);
        // Results are computed before execution, since the targets are read from them and the
        // director then plays them. Swapping these steps would leave no targets to collect.
        data()->resultingInCurrentAction();
        std::vector<unsigned> targets;
        for (engine::RefObject* o : engine::each(action->getResults(0))) {
            targets.push_back(static_cast<BattleActionResultData*>(o)->getTargetNumber());
        }
        EXPECT_TRUE(director->executeAction());
        // No engine frames run here: the waited motions are reported as their layers would.
        BattleLayerManager* layers = BattleSystem::sharedSystem()->getLayerManager();
        // Each round lets the director start what is due and then reports every playing direction
        // as finished, which may release the next step. Forty rounds bound the loop, so an action
        // that never completes fails the check below instead of hanging.
        for (int i = 0; i < 40 && director->getRunningActionData(); ++i) {
            director->update(0.0f);
            for (const std::string& key : layers->getPlayingDirectionKeys()) {
                layers->receiveDirectionFinishFromLayer(nullptr, key, "finish");
            }
        }
        EXPECT_EQ(director->getRunningActionData(), nullptr) << "the action completed";
        return targets;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so objects autoreleased
    // while a test plays its action last until the simulator is gone.
    engine::PoolScope pool;
    std::unique_ptr<BattleSimulator> sim;
};

TEST_F(WaitBack, StruckTargetsWaitLongerByTheirWaitBack) {
    std::map<unsigned, float> before;
    // The waits of all three enemies are noted, since who will be struck is known only after the
    // action.
    for (unsigned n = 7; n <= 9; ++n) before[n] = data()->getCharacterByNumber(n)->getWait();
    std::vector<unsigned> targets = playUnitAction();
    ASSERT_FALSE(targets.empty());
    for (unsigned n : targets) {
        BattleCharacter* target = data()->getCharacterByNumber(n);
        // A target that fell to the blow has no gauge worth comparing.
        if (!target->isAlive()) continue;
        // The sum is exact because the director is updated with zero time and no battle frame
        // passes: a wait of 12 must read 52.
        EXPECT_FLOAT_EQ(target->getWait(), before[n] + 40.0f) << "target " << n;
        // The pending amount is back at zero once it has been added, so it cannot be added a
        // second time.
        EXPECT_EQ(target->getWaitBack(), 0.0f) << "target " << n;
    }
}

TEST_F(WaitBack, ParalysedTargetsTakeItOnTheirRestartWait) {
    std::map<unsigned, float> before;
    for (unsigned n = 7; n <= 9; ++n) {
        BattleCharacter* enemy = data()->getCharacterByNumber(n);
        BattleAbnormalEffect* palsy = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_PARALYSIS);
        // Three turns keep the paralysis in force through the single action played here.
        palsy->setEffectiveTurn(3);
        enemy->addAbnormalEffect(palsy);
        // Read after the effect is added, so whatever adding it does to the gauge is already in
        // the baseline.
        before[n] = enemy->getWait();
    }
    std::vector<unsigned> targets = playUnitAction();
    ASSERT_FALSE(targets.empty());
    for (unsigned n : targets) {
        BattleCharacter* target = data()->getCharacterByNumber(n);
        if (!target->isAlive()) continue;
        EXPECT_FLOAT_EQ(target->getWait(), before[n]) << "target " << n;  // frozen
        // With a wait of 12 the gauge stays at 12 and the restart wait becomes 52, so the delay
        // counts once the paralysis is over.
        EXPECT_FLOAT_EQ(target->getRestartWait(), before[n] + 40.0f) << "target " << n;
        EXPECT_EQ(target->getWaitBack(), 0.0f) << "target " << n;
    }
}

TEST_F(CraftedBattles, WaitBackExampleIsClearedAndPlaysOtherwiseThanWithoutIt) {
    BattleSimulator::Outcome with;
    {
        // This scope ends the first simulator before the second is built, as both use the shared
        // battle system.
        BattleSimulator sim(options());
        ASSERT_TRUE(sim.load(engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/wait_back.json")));
        with = sim.run();
    }
    EXPECT_EQ(with.outcome, "clear");
    std::string without = crafted("wait_back.json", [](Json& doc) {
        for (Value& command : doc["commands"].GetArray()) put(doc, command, "wait_back", "0");
    });
    BattleSimulator sim(options());
    ASSERT_TRUE(sim.load(without));
    BattleSimulator::Outcome plain = sim.run();
    // Seed and battle are otherwise the same, so equal JSON would mean that wait_back had no
    // influence on the battle.
    EXPECT_NE(plain.toJSON(), with.toJSON());
}

TEST_F(CraftedBattles, BattleWithoutUsableCommandsActsWithTheDefaultCommand) {
    // Two ways to be left without commands: an empty command list, and characters whose four ids
    // name no listed command. Units and enemies use different ids, 777 and 778.
    const std::vector<std::function<void(Json&)>> edits = {
        [](Json& doc) { doc["commands"].SetArray(); },
        [](Json& doc) {
            for (Value& unit : doc["mys"].GetArray()) {
                for (const char* key : {"m_command_id1", "m_command_id2", "m_command_id3", "m_command_id4"}) {
                    put(doc, unit, key, "777");
                }
            }
            for (Value& enemy : enemies(doc).GetArray()) {
                for (const char* key : {"m_command_id1", "m_command_id2", "m_command_id3", "m_command_id4"}) {
                    put(doc, enemy, key, "778");
                }
            }
        },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        BattleSimulator sim(options());
        ASSERT_TRUE(sim.load(crafted("one_wave.json", edits[i])));
        stepUntil(sim, BattleSystem::PHASE_BATTLE_RUN);
        for (engine::RefObject* o : engine::each(data()->getAllCharactersOfStage())) {
            engine::RefArray* commands = static_cast<BattleCharacter*>(o)->getCharacterData()->getCommands();
            // Exactly one command must remain, so the default stands in for the missing ones and
            // is not added once per unusable id.
            ASSERT_EQ(commands->count(), 1u) << "case " << i;
            EXPECT_EQ(commands->atAs<CharacterCommand>(0)->getName(), "Default") << "case " << i;
        }
        EXPECT_NE(sim.run().outcome, "unfinished") << "case " << i;
    }
}

TEST_F(CraftedBattles, ServerHitAndAttackCountsAreBoundedOnIntakeAndRestore) {
    std::string battle = crafted("one_wave.json", [](Json& doc) {
        for (Value& command : doc["commands"].GetArray()) {
            // Far above the limit, so the equality checks below show the value being cut to the
            // maximum and not merely accepted.
            put(doc, command, "num", "3000000");
            put(doc, command, "cost", "0");
        }
        for (Value& enemy : enemies(doc).GetArray()) put(doc, enemy, "atk_num", "2000000000");
    });
    BattleSimulator sim(options());
    ASSERT_TRUE(sim.load(battle));
    // Used twice, and it fetches the lists anew each time, so after the resume it reads the
    // restored battle and not objects from before it.
    auto expectBounded = [](const char* when) {
        for (engine::RefObject* o : engine::each(data()->getCommandsMaster())) {
            EXPECT_EQ(static_cast<CharacterCommand*>(o)->getExeCount(), CharacterCommand::kMaxExeCount) << when;
        }
        for (engine::RefObject* o : engine::each(data()->getEnemiesOfStage())) {
            EXPECT_EQ(static_cast<BattleCharacter*>(o)->getCharacterData()->getAttackCountMax(),
                      Character::kMaxAttackCount)
                << when;
        }
    };
    stepUntil(sim, BattleSystem::PHASE_BATTLE_RUN);
    expectBounded("from the server");
    sim.suspend();
    sim.resume();
    // The resumed battle is checked at its start phase, before play could alter the counts. The
    // limits must hold for values read from a save just as for those sent by the server.
    stepUntil(sim, BattleSystem::PHASE_BATTLE_START_INIT);
    expectBounded("restored");
    EXPECT_NE(sim.run().outcome, "unfinished");
}

TEST_F(CraftedBattles, TreasureBoxesAreTheEnemiesCarryingAnItem) {
    std::string battle = crafted("one_wave.json", [](Json& doc) {
        const int types[] = {5, 3, 1};
        // The first enemy has a type but item id 0 and must not count; the other two have ids 101
        // and 7 with different types, which gives the 2 expected below.
        const int items[] = {0, 101, 7};
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            put(doc, enemies(doc)[i], "drop_item_type", Value(types[i]));
            put(doc, enemies(doc)[i], "drop_item_id", Value(items[i]));
        }
    });
    BattleSimulator sim(options());
    ASSERT_TRUE(sim.load(battle));
    stepUntilDecided(sim);
    // A clear means the enemies have fallen and left their drops, so the count is complete when it
    // is read.
    EXPECT_EQ(sim.outcome().outcome, "clear");
    // Counted by the stage layer as the fallen enemies leave their drops.
    EXPECT_EQ(data()->getStageData()->getTresureNum(), 2);
}

// Player versus player at its time limit with nobody fast enough to act in it: HP shares,
// damage and survivors alone decide, as set up.
TEST_F(CraftedBattles, PlayerVersusPlayerIsJudgedByHPShareDamageAndSurvivors) {
    // units is how many of the party stay; the flags halve the current HP of one side. The result
    // is the text the simulator would post, "1" for the party and "9" against it.
    struct Case {
        int units;
        bool unitsHurt;
        bool foesHurt;
        const char* result;
    };
    const Case cases[] = {
        {3, false, false, "1"},  // all equal: a tie goes to the party
        {2, false, false, "9"},  // fewer survivors
        {2, false, true, "1"},   // more HP left, fewer survivors: a tie
        {3, true, false, "9"},   // less HP left
        {3, true, true, "1"},    // the same shares
    };
    for (const Case& c : cases) {
        std::string battle = crafted("pvp.json", [&c](Json& doc) {
            Value& party = doc["mys"];
            while (party.Size() > static_cast<rapidjson::SizeType>(c.units)) party.PopBack();
            auto slow = [&doc](Value& character, bool hurt) {
                // A speed this low keeps everyone from acting before the limit, so damage stays
                // equal and only the prepared HP and survivors differ.
                put(doc, character, "spd", "-9999");
                // Only the current HP is halved: 1000 becomes 500 of 1000, a share of one half.
                // The maximum must stay, or the share would not change.
                if (hurt) put(doc, character, "hp_now", Value(character["hp"].GetInt() / 2));
            };
            for (Value& unit : party.GetArray()) slow(unit, c.unitsHurt);
            for (Value& enemy : enemies(doc).GetArray()) slow(enemy, c.foesHurt);
            put(doc, doc["battles"][0], "battle_end_time", "5");
        });
        BattleSimulator sim(options());
        ASSERT_TRUE(sim.load(battle));
        BattleSimulator::Outcome out = sim.run();
        // Checked along with the zero actions, to prove that the result comes from the judgement
        // at the limit and not from a side being beaten.
        EXPECT_EQ(out.endReason, "time limit") << c.units << c.unitsHurt << c.foesHurt;
        EXPECT_EQ(out.actions, 0);
        // The posted fields are pairs in order; the map allows lookup by name, and a missing
        // result reads as empty and fails the comparison.
        std::map<std::string, std::string> body(out.post.begin(), out.post.end());
        EXPECT_EQ(body["result"], c.result) << c.units << c.unitsHurt << c.foesHurt;
        EXPECT_EQ(out.outcome, std::string(c.result) == "1" ? "clear" : "gameover");
    }
}

TEST_F(CraftedBattles, PlayerVersusPlayerWithManyAttacksIsTheSameForTheSameSeed) {
    std::string battle = crafted("pvp.json", [](Json& doc) {
        // Attack commands only: the offence role, whose choice draws from the system source.
        for (Value& enemy : enemies(doc).GetArray()) {
            put(doc, enemy, "atk_num", "5");
            put(doc, enemy, "m_command_id3", "1002");
            put(doc, enemy, "m_command_id4", "1001");
        }
    });
    std::string first;
    // Three battles in one process also reveal state that one battle leaves behind for the next,
    // such as a random source not seeded again.
    for (int run = 0; run < 3; ++run) {
        BattleSimulator sim(options());
        ASSERT_TRUE(sim.load(battle));
        std::string out = sim.run().toJSON();
        // The first run sets the reference and is compared with itself; the later two do the real
        // checking.
        if (run == 0) first = out;
        EXPECT_EQ(out, first) << "run " << run;
    }
}

}  // namespace
