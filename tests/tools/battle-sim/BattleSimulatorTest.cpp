/*
 * Runs whole battles in the simulator, without a player, and compares what comes out with the live
 * battle model and the trace. The fixture tests load a battle's JSON, step to a phase or to the
 * end, and read the outcome, the posted body, the trace lines or the files. The trace needs its
 * option switched on and a sink set before load() to catch every line. Model state has to be read
 * before the scene leaves, because leaving destroys the battle system. The tests of the command
 * start the built program through a shell and judge its output and exit status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BattleSimulator.h"
#include "app/server/Base64.h"
#include "app/data/GameSettings.h"
#include "battle/ATManager.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLogics.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "app/data/ResourcesManager.h"
#include "battle_view/MotionResources.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

namespace {

std::string example(const std::string& name) {
    return engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/" + name);
}

// Turns the ordered post list into a lookup. Reading a key that was not posted through operator[]
// gives an empty string, so a missing field shows up as a failed comparison.
std::map<std::string, std::string> bodyOf(const BattleSimulator::Outcome& o) {
    std::map<std::string, std::string> body;
    for (const auto& entry : o.post) body[entry.first] = entry.second;
    return body;
}

// Some fields are posted Base64 encoded and others as plain text. The expected value is encoded
// here so both sides have the same form.
std::string b64(const std::string& text) { return base64EncodeText(text); }

class SimulatedBattles : public EngineTest {
protected:
    BattleSimulator::Options options(long seed = 7) {
        BattleSimulator::Options o;
        o.seed = seed;
        return o;
    }
    static BattleDataManager* data() { return BattleSystem::sharedSystem()->getDataManager(); }
    static BattleLogics* rules() { return BattleSystem::sharedSystem()->getLogics(); }
    // Steps until the phase is in force; the battle scene's system stands until the scene
    // leaves, so what it holds is read here.
    static void stepUntilPhase(BattleSimulator& sim, int phase) {
        // The phase is tested before stepping, so a phase already in force is not stepped past.
        // The loop also stops when the battle ends without reaching it, which is why callers check
        // the phase again.
        while (sim.phase() != phase && sim.step()) {
        }
    }
};

TEST_F(SimulatedBattles, OneWaveClearPostsTheWholeResultBody) {
    BattleSimulator sim(options());
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    stepUntilPhase(sim, BattleSystem::PHASE_CLEAR);
    ASSERT_EQ(sim.phase(), BattleSystem::PHASE_CLEAR);
    BattleSimulator::Outcome o = sim.outcome();
    EXPECT_EQ(o.outcome, "clear");
    EXPECT_EQ(o.endReason, "enemies defeated");
    EXPECT_EQ(o.wavesCleared, 1);
    EXPECT_GT(o.actions, 0);

    // The names are compared as a list, since the order of the posted fields is part of what is
    // checked; the map built below loses it.
    std::vector<std::string> keys;
    for (const auto& entry : o.post) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"key", "total_wait", "total_time", "result", "comb", "damage_comb",
                                              "continue_num", "damage", "rest_hp", "my_hp_rest", "vs_hp_rest",
                                              "my_damage", "vs_damage", "my_alives", "vs_alives"}));
    std::map<std::string, std::string> body = bodyOf(o);
    BattleSystem* system = BattleSystem::sharedSystem();
    engine::RefArray* party = data()->getUnits();
    engine::RefArray* foes = data()->getEnemiesOfStage();
    char wait[32];
    // Both totals are rounded to whole numbers in the post, so the live values are formatted the
    // same way.
    std::snprintf(wait, sizeof wait, "%.0f", system->getATManager()->getTotalProgressWait());
    char time[32];
    std::snprintf(time, sizeof time, "%.0f", system->getEndMonitor()->getElapsedTimeTotal());
    EXPECT_EQ(body["key"], "one-wave-key");
    EXPECT_EQ(body["total_wait"], wait);
    EXPECT_EQ(body["total_time"], time);
    EXPECT_EQ(body["result"], "1");
    EXPECT_EQ(body["comb"], std::to_string(data()->getStageData()->getHitCountMax()));
    EXPECT_NE(body["comb"], "0");
    EXPECT_EQ(body["damage_comb"], "0");
    EXPECT_EQ(body["continue_num"], "0");
    EXPECT_EQ(body["damage"], b64("0"));   // no special boss
    EXPECT_EQ(body["rest_hp"], b64("0"));
    // The expected figures are calculated from the characters that still stand in the battle
    // system, which is possible because the run was halted at PHASE_CLEAR.
    EXPECT_EQ(body["my_hp_rest"], b64(std::to_string(rules()->calculateRemainingHPOfCharacters(party))));
    EXPECT_EQ(body["vs_hp_rest"], b64("0"));
    // Damage is added up over those who took it: my_damage comes from the enemies and vs_damage
    // from the party.
    EXPECT_EQ(body["my_damage"], b64(std::to_string(rules()->calculateTotalDamageOfCharacters(foes))));
    EXPECT_EQ(body["vs_damage"], b64(std::to_string(rules()->calculateTotalDamageOfCharacters(party))));
    EXPECT_EQ(body["my_alives"], b64(rules()->convertToStringOfCharactersViableStatus(party)));
    EXPECT_EQ(body["vs_alives"], b64("#000"));
    EXPECT_EQ(o.toJSON().find("one-wave-key"), std::string::npos);  // the battle key is never shown
    // The clear overlay is tapped away and the scene leaves for the web hub with the same body.
    BattleSimulator::Outcome end = sim.run();
    EXPECT_TRUE(sim.finished());
    // The body seen at the clear must be the one present at the end, so the frames of the overlay
    // may not alter it.
    EXPECT_EQ(end.post, o.post);
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr) << "the scene's exit destroys its battle system";
}

TEST_F(SimulatedBattles, TheHeaderCountersCollectWhatTheDefeatedEnemiesDropped) {
    BattleSimulator::Options o = options(3);
    o.trace = true;
    BattleSimulator sim(o);
    std::vector<std::string> lines;
    sim.traceSink = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    stepUntilPhase(sim, BattleSystem::PHASE_CLEAR);
    ASSERT_EQ(sim.phase(), BattleSystem::PHASE_CLEAR);
    BattleSimulator::Outcome at = sim.outcome();
    BattleStageData* record = data()->getStageData();
    EXPECT_EQ(at.collectedCoins, record->getSilverCoinNum());
    EXPECT_EQ(at.collectedMana, record->getManaNum());
    EXPECT_EQ(at.collectedBoxes, record->getTresureNum());

    // Every coin, mana and box batch that fell reached its counter.
    std::map<int, int> dropped;
    std::map<std::string, int> counted;
    for (const std::string& line : lines) {
        unsigned enemy = 0;
        int type = 0, value = 0, sprites = 0;
        // All four numbers must be read for the line to count as a drop. Values are added up per
        // type, so two coin drops of 30 and 20 make dropped[3] 50.
        if (std::sscanf(line.c_str(), "drop enemy=%u type=%d value=%d sprites=%d", &enemy, &type, &value, &sprites) == 4) {
            dropped[type] += value;
            // A drop never shows more sprites than its value, and a value of 0 or less allows
            // none.
            EXPECT_LE(sprites, value > 0 ? value : 0) << line;
        }
        // Room for 15 characters and the terminator, matching the %15s limit below.
        char name[16];
        int from = 0, to = 0;
        if (std::sscanf(line.c_str(), "counter %15s %d -> %d", name, &from, &to) == 3) {
            // The counter lines must form a chain: each starts where the last one of that name
            // ended. An unseen name starts at 0, so "0 -> 30" may be followed by "30 -> 50" but
            // not by "40 -> 50".
            EXPECT_EQ(from, counted[name]) << line;
            counted[name] = to;
        }
    }
    EXPECT_GT(at.collectedCoins, 0);
    // In the trace, drop types 3, 4 and 5 are coins, mana and boxes. The outcome, the sum of the
    // drops and the last counter value must all agree.
    EXPECT_EQ(at.collectedCoins, dropped[3]);
    EXPECT_EQ(at.collectedMana, dropped[4]);
    EXPECT_EQ(at.collectedBoxes, dropped[5]);
    EXPECT_EQ(counted["coins"], at.collectedCoins);
    EXPECT_EQ(counted["mana"], at.collectedMana);
    EXPECT_EQ(counted["boxes"], at.collectedBoxes);
    const std::string json = sim.run().toJSON();
    char expected[96];
    // The expected text includes its neighbours on both sides, so the place of the collected block
    // in the JSON is checked as well as its numbers.
    std::snprintf(expected, sizeof expected, "},\"collected\":{\"coins\":%d,\"mana\":%d,\"boxes\":%d},\"presentation\"",
                  at.collectedCoins, at.collectedMana, at.collectedBoxes);
    EXPECT_NE(json.find(expected), std::string::npos) << json;
}

TEST_F(SimulatedBattles, DefeatContinuesOnceThenGivesUp) {
    BattleSimulator::Options o = options();
    o.continues = BattleSimulator::Continue::Always;
    // One continue is allowed, so the first defeat is bought back and the second one is given up.
    o.maxContinues = 1;
    BattleSimulator sim(o);
    ASSERT_TRUE(sim.load(example("weak_party.json")));
    stepUntilPhase(sim, BattleSystem::PHASE_GAME_OVER);
    ASSERT_EQ(sim.phase(), BattleSystem::PHASE_GAME_OVER);
    EXPECT_EQ(data()->getStageData()->getAmount(), 200);  // 100 crystals for the continue
    EXPECT_TRUE(data()->getGiveUpFlag());
    BattleSimulator::Outcome out = sim.run();
    EXPECT_EQ(out.continues, 1);
    EXPECT_EQ(out.outcome, "gameover");
    EXPECT_EQ(out.endReason, "gave up");
    std::map<std::string, std::string> body = bodyOf(out);
    // A battle that was given up posts 9, where a clear posts 1 and the wave's draw below posts 2.
    EXPECT_EQ(body["result"], "9");
    EXPECT_EQ(body["continue_num"], "1");
    EXPECT_EQ(body["my_hp_rest"], b64("0"));
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 1);
}

TEST_F(SimulatedBattles, SuspendInBattleRunResumesTheSameState) {
    BattleSimulator sim(options(11));
    ASSERT_TRUE(sim.load(example("three_waves.json")));
    BattleSimulator::Outcome before;
    while (sim.step()) {
        before = sim.outcome();
        // Waits for six actions so that the snapshot holds a battle well under way, and for
        // PHASE_BATTLE_RUN so that no action is half played when it is suspended.
        if (sim.phase() == BattleSystem::PHASE_BATTLE_RUN && before.actions >= 6) break;
    }
    ASSERT_EQ(sim.phase(), BattleSystem::PHASE_BATTLE_RUN);
    // Taken before suspend(), since the comparison needs the state as it was before anything was
    // saved or reloaded.
    std::string snapshot = sim.stateSnapshot();
    sim.suspend();
    sim.resume();
    // The battle start, before the gauges move again.
    while (sim.step() && sim.phase() != BattleSystem::PHASE_BATTLE_START_INIT) {
    }
    ASSERT_EQ(sim.phase(), BattleSystem::PHASE_BATTLE_START_INIT);
    // Compared at the start phase because one more stretch of play would move the gauges and make
    // equal states differ.
    EXPECT_EQ(sim.stateSnapshot(), snapshot);
    BattleSimulator::Outcome after = sim.run();
    EXPECT_NE(after.outcome, "unfinished");
}

TEST_F(SimulatedBattles, WaitLimitPlaysTheBossBattleEndCommandFirst) {
    BattleSimulator::Options o = options();
    o.trace = true;
    BattleSimulator sim(o);
    std::vector<std::string> lines;
    sim.traceSink = [&lines](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(sim.load(example("wait_limit.json")));
    BattleSimulator::Outcome out = sim.run();
    EXPECT_EQ(out.endReason, "wait limit");
    EXPECT_EQ(out.outcome, "draw");  // the wave's battle-end result 2
    EXPECT_EQ(bodyOf(out)["result"], "2");
    // Finds the trace line where the battle enters phase 46. The space after the number keeps a
    // longer number that begins with 46 from matching.
    size_t limit = 0;
    while (limit < lines.size() && lines[limit].find("-> 46 ") == std::string::npos) ++limit;
    ASSERT_LT(limit, lines.size());
    // Earlier lines are cut off, so an ordinary use of command 3001 before the limit cannot pass
    // for the forced one.
    std::vector<std::string> after(lines.begin() + static_cast<long>(limit), lines.end());
    // Gives the index of the first line holding the text, or -1 when there is none.
    auto at = [&after](const std::string& text) {
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i].find(text) != std::string::npos) return static_cast<long>(i);
        }
        return -1L;
    };
    // The presence of the action is checked by itself, because a missing line gives -1 and would
    // satisfy the order check further down.
    EXPECT_GE(at("action executor=7 command=3001"), 0);
    EXPECT_LT(at("-> 25 "), at("-> 49 "));  // the forced boss action ends before the judgement
    EXPECT_LT(at("action executor=7 command=3001"), at("-> 49 "));
}

TEST_F(SimulatedBattles, SameSeedGivesTheSameBattle) {
    std::string first;
    std::string dir;
    {
        BattleSimulator sim(options(5));
        dir = sim.dataDirectory();
        ASSERT_TRUE(sim.load(example("three_waves.json")));
        first = sim.run().toJSON();
    }
    EXPECT_FALSE(std::filesystem::exists(dir));  // its data directory goes with it
    BattleSimulator again(options(5));
    ASSERT_TRUE(again.load(example("three_waves.json")));
    EXPECT_EQ(again.run().toJSON(), first);
}

// The simulator's program ends without tearing the battle down: the data directory goes
// first, and a simulator destroyed after all still cleans up.
TEST_F(SimulatedBattles, TheDataDirectoryGoesBeforeTheSimulatorWhenAsked) {
    BattleSimulator sim(options());
    const std::string dir = sim.dataDirectory();
    // The folder's name was copied beforehand, because dataDirectory() is empty once the folder
    // has been removed.
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    sim.run();
    ASSERT_TRUE(engine::Files::shared().isFolderAt(dir + "AppData"));
    sim.removeDataDirectory();
    EXPECT_FALSE(std::filesystem::exists(dir));
    // The disk and the in-memory files are checked separately: the data is held in memory, so an
    // empty disk alone would not show that it is gone.
    EXPECT_FALSE(engine::Files::shared().isFolderAt(dir + "AppData")) << "nor held in memory";
    EXPECT_EQ(sim.dataDirectory(), "");
    EXPECT_FALSE(sim.step()) << "nothing plays without its folder";
}

// The simulator's own folder is thrown away at exit, so its saves skip the flush to disk;
// the game's folder syncs again once the simulator is gone.
TEST_F(SimulatedBattles, OnlyTheThrowawayFolderWritesWithoutSyncing) {
    engine::Files& files = engine::Files::shared();
    // A copy of the game's path from before the simulator points the shared Files object at its
    // own folder; it is compared again once the simulator has gone.
    const std::string gameFolder = files.writablePath();
    {
        BattleSimulator sim(options());
        EXPECT_EQ(files.unsyncedFolder(), sim.dataDirectory());
        // rfind with position 0 matches at the very start only, so any result but 0 means the path
        // does not begin with the game's folder.
        EXPECT_NE(sim.dataDirectory().rfind(gameFolder, 0), 0u) << "not inside the game's folder";
        ASSERT_TRUE(sim.load(example("one_wave.json")));
        // Switched on after load(), so the syncs collected below belong to the run itself.
        engine::Journal::shared().setEnabled(true);
        sim.run();
        auto syncs = engine::Journal::shared().find("files", "sync");
        ASSERT_FALSE(syncs.empty()) << "the battle saves";
        for (const auto& s : syncs) EXPECT_EQ(s.field("flushed"), "0") << s.field("path");
    }
    EXPECT_EQ(files.unsyncedFolder(), "");
    EXPECT_EQ(files.writablePath(), gameFolder);
    // The old entries are dropped so that the first sync found afterwards is the one for
    // after.plist. It must be flushed, as writes to the game's folder have to survive a crash.
    engine::Journal::shared().clear();
    ASSERT_TRUE(engine::Files::writeAtomically(gameFolder + "after.plist", "x"));
    EXPECT_EQ(engine::Journal::shared().find("files", "sync").at(0).field("flushed"), "1");
}

// The data folder is held in memory: its folder on the disk stays empty for the whole run
// (the settings, the saves, "post.plist" and the staged skeletons all live in memory), and
// the fixed asset pack is read once.
TEST_F(SimulatedBattles, ARunWritesNothingIntoItsFolderOnTheDisk) {
    engine::Files& files = engine::Files::shared();
    std::string dir;
    {
        BattleSimulator sim(options());
        dir = sim.dataDirectory();
        EXPECT_EQ(files.memoryFolder(), dir);
        EXPECT_TRUE(files.assetPackFixed());
        ASSERT_TRUE(sim.load(example("pvp.json")));
        const BattleSimulator::Outcome out = sim.run();
        EXPECT_FALSE(out.post.empty()) << "the result was stored";
        // The files exist when asked for through Files, while std::filesystem, which looks at the
        // real disk, must find the same folder present but empty.
        EXPECT_TRUE(files.isRegularFileAt(dir + "post.plist"));
        EXPECT_TRUE(files.isRegularFileAt(dir + engine::Settings::fileName()));
        ASSERT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(files.memoryFolder(), "");
    EXPECT_FALSE(files.assetPackFixed());
}

TEST_F(SimulatedBattles, RefusedBattleJSONGivesItsReason) {
    BattleSimulator sim(options());
    std::string reason;
    // This text is valid JSON but holds an error instead of a battle, so it is refused at a later
    // point than the second text, which cannot be parsed at all.
    EXPECT_FALSE(sim.load("{\"error\":9}", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(sim.load("not json", &reason));
    EXPECT_EQ(reason, "the text is not JSON");
}

std::string devserverBattle() {
    return engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/../../devserver/data/api/battle/start.json");
}

// Runs the battle with tracing on; the trace lines.
std::vector<std::string> tracedRun(BattleSimulator::Options o, const std::string& json,
                                   BattleSimulator::Outcome* out = nullptr) {
    // The options are a copy, so switching the trace on does not touch the caller's. When the
    // battle is refused, the lines gathered so far are returned and *out is left as it was.
    o.trace = true;
    BattleSimulator sim(o);
    std::vector<std::string> lines;
    sim.traceSink = [&lines](const std::string& line) { lines.push_back(line); };
    if (!sim.load(json)) return lines;
    BattleSimulator::Outcome o2 = sim.run();
    if (out) *out = o2;
    return lines;
}

// Reads the number right after the first occurrence of the key: "damage=120 hp=5" with "damage="
// gives 120, as atoi stops at the space. A missing key gives -1.
int numberAfter(const std::string& line, const std::string& key) {
    size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

TEST_F(SimulatedBattles, ACommandOfTwoHitsShowsPiecesThatAddUpToItsDamage) {
    // "Twin Strike" (command 2) strikes one target twice: two "Damage" steps.
    std::vector<std::string> lines = tracedRun(options(3), devserverBattle());
    int checked = 0;
    // Collects the damage shown by the "play" lines until the "action" line that sums them up
    // arrives. Pieces of 40 and 35 must meet an action with damage=75.
    std::vector<int> pieces;
    for (const std::string& line : lines) {
        // The spaces around the command keep 20 or 21 from being taken for 2.
        if (line.rfind("play ", 0) == 0 && line.find(" command=2 ") != std::string::npos) {
            pieces.push_back(numberAfter(line, "pieces="));
        } else if (line.rfind("action ", 0) == 0 && line.find(" command=2 ") != std::string::npos) {
            ASSERT_EQ(pieces.size(), 2u) << line;
            EXPECT_EQ(pieces[0] + pieces[1], numberAfter(line, "damage=")) << line;
            ++checked;
            pieces.clear();
        } else if (line.rfind("action ", 0) == 0) {
            // An action of another command also ends the collection, so pieces cannot carry over
            // into the next check.
            pieces.clear();
        }
    }
    // Without this the test would pass on a battle in which nobody used the command.
    EXPECT_GT(checked, 0);
}

TEST_F(SimulatedBattles, TheWebHubsBattleEndsWithItsBossTransformedByCommandTen) {
    BattleSimulator::Outcome out;
    std::vector<std::string> lines = tracedRun(options(3), devserverBattle(), &out);
    bool transformed = false;
    for (const std::string& line : lines) {
        // All three texts must be on one line, which ties the transformation to command 10 and not
        // to some other step of the battle.
        transformed = transformed || (line.rfind("play ", 0) == 0 && line.find(" command=10 ") != std::string::npos &&
                                      line.find(" transform") != std::string::npos);
    }
    EXPECT_TRUE(transformed);
    EXPECT_EQ(out.outcome, "clear");
}

TEST_F(SimulatedBattles, TheThreeWaveBossTransformsByItsDirectionStep) {
    BattleSimulator::Outcome out;
    std::vector<std::string> lines = tracedRun(options(3), example("three_waves.json"), &out);
    // Stops at the first transformation; the assertion after it keeps the index valid for the
    // lines that read it.
    size_t transform = 0;
    while (transform < lines.size() && lines[transform].find(" transform") == std::string::npos) ++transform;
    ASSERT_LT(transform, lines.size());
    EXPECT_NE(lines[transform].find("play executor=7 "), std::string::npos);
    EXPECT_NE(lines[transform].find("command=3001"), std::string::npos);
    EXPECT_NE(out.outcome, "unfinished");
}

TEST_F(SimulatedBattles, APackWithoutDirectionFilesStillAppliesEveryResult) {
    namespace fs = std::filesystem;
    const fs::path pack = fs::path(env.writableRoot()) / "no-directions";
    fs::create_directories(pack);
    // Copies the asset pack entry by entry, leaving out "commands", so the direction files are the
    // one thing this pack lacks.
    for (const auto& entry : fs::directory_iterator(fs::path(BATTLESIM_EXAMPLES_DIR) / "../../../assets")) {
        if (entry.path().filename() != "commands")
            fs::copy(entry.path(), pack / entry.path().filename(), fs::copy_options::recursive);
    }
    BattleSimulator::Options o = options();
    o.assetsDir = pack.string() + "/";
    BattleSimulator::Outcome out;
    std::vector<std::string> lines = tracedRun(o, example("one_wave.json"), &out);
    EXPECT_EQ(out.outcome, "clear");
    int damage = 0;
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("play ", 0), 0u) << "no direction file, no damage step: " << line;
        // Damage is added up from the action lines, which report results even though no step was
        // there to show them.
        if (line.rfind("action ", 0) == 0) damage += numberAfter(line, "damage=");
    }
    EXPECT_GT(damage, 0);
    // Without "Transform" steps the three-wave boss never transforms: its stand-by ends and
    // the battle still finishes.
    tracedRun(o, example("three_waves.json"), &out);
    EXPECT_NE(out.outcome, "unfinished");
}

// Without even the battle screen's scene file there is no root layer: the scene leaves for
// the web hub at once and nothing is posted.
TEST_F(SimulatedBattles, AnEmptyAssetsFolderLeavesForTheWebHubWithoutAResult) {
    std::filesystem::path empty = std::filesystem::path(env.writableRoot()) / "no-assets/";
    std::filesystem::create_directories(empty);
    BattleSimulator::Options o = options();
    // The trailing slash is added here because the folder is given to the simulator as a path
    // prefix, as in the tests with other packs.
    o.assetsDir = empty.string() + "/";
    BattleSimulator sim(o);
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    BattleSimulator::Outcome out = sim.run();
    EXPECT_TRUE(sim.finished());
    EXPECT_EQ(out.outcome, "unfinished");
    EXPECT_TRUE(out.post.empty());
    // The limit on frames shows that the scene left early and did not idle until the simulator's
    // own cap.
    EXPECT_LT(out.frames, 100);
}

TEST_F(SimulatedBattles, APetrifiedExecutorSaysHowLongItIsStone) {
    BattleSimulator::Options o = options();
    o.trace = true;
    BattleSimulator sim(o);
    std::vector<std::string> lines;
    sim.traceSink = [&lines](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    while (sim.step() && sim.phase() != BattleSystem::PHASE_BATTLE_RUN) {
    }
    BattleAbnormalEffect* stone = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_PETRIFY);
    // The effect is put on unit 1 by hand once the battle is running, so the test does not depend
    // on an enemy happening to petrify it. Three turns leave time for the unit's turn to come up
    // while it is still stone.
    stone->setEffectiveTurn(3);
    data()->getCharacterByNumber(1)->addAbnormalEffect(stone);
    sim.run();
    bool said = false;
    // A position of 0 means the trace line starts with this text: the unit's spoken line begins
    // with the opening bracket, space and dot.
    for (const std::string& line : lines) said = said || line.rfind("line executor=1 text=( . ", 0) == 0;
    EXPECT_TRUE(said);
}

TEST_F(SimulatedBattles, ThePackStagesEveryCharacterAndTheCacheParsesEachMasterIdOnce) {
    BattleSimulator sim(options());
    ASSERT_TRUE(sim.load(example("three_waves.json")));
    while (sim.step() && sim.phase() != BattleSystem::PHASE_BATTLE_RUN) {
    }
    auto* cache = dynamic_cast<MotionResources*>(ResourcesManager::sharedManager()->getMotionResources());
    ASSERT_NE(cache, nullptr);
    // One party member and one enemy stand for the two sides; each needs parsed skeleton data and
    // its staged atlas file.
    for (unsigned number : {1u, 7u}) {
        SCOPED_TRACE(number);
        EXPECT_NE(cache->getSkeletonData(number, "base.json"), nullptr);
        EXPECT_TRUE(engine::Files::shared().isRegularFileAt(sim.dataDirectory() + "AppData/battle_tmp/spine/" +
                                                            std::to_string(number) + "/character.atlas"));
    }
    // The bosses and the transformation are cached from the start, once per master id.
    EXPECT_NE(cache->getSpineDataByMasterId(59001), nullptr);
    EXPECT_NE(cache->getSpineDataByMasterId(59002), nullptr);
}

// The command itself: output byte for byte, exit status 2 for a refused file.
// What a shell command prints, and its exit status.
std::string readCommand(const std::string& command, int& status) {
    // If the shell cannot be started, status keeps the caller's value. The tests begin with -1,
    // which no accepted run returns.
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // pclose() returns a wait status, not the exit code, so it has to be unpacked. A program ended
    // by a signal has no exit code and gives -1.
    int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

std::string runCommand(const std::string& arguments, int& status) {
    // Standard error is thrown away, so the text returned is what the program prints as its
    // result.
    return readCommand(std::string(BATTLESIM_BINARY) + " " + arguments + " 2>/dev/null", status);
}

TEST(BattleSimCommand, PrintsTheSameOutcomeForTheSameSeedAndRefusesBadFiles) {
    std::string file = std::string(BATTLESIM_EXAMPLES_DIR) + "/one_wave.json";
    int status = -1;
    std::string a = runCommand(file + " --seed 9 --speed fast", status);
    EXPECT_EQ(status, 0);
    std::string b = runCommand(file + " --seed 9 --speed fast", status);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"outcome\":\"clear\""), std::string::npos);
    EXPECT_NE(a.find(",\"presentation\":[\"game\"]}\n"), std::string::npos);
    EXPECT_NE(a.find("},\"collected\":{\"coins\":"), std::string::npos);
    // Wrong options, such as a missing asset folder or an unknown speed, exit with 1. A battle
    // file that is refused exits with 2.
    runCommand(file + " --assets /nonexistent-assets-folder", status);
    EXPECT_EQ(status, 1);
    std::string bad = std::filesystem::temp_directory_path().string() + "/battle-sim-test-refused.json";
    FILE* f = std::fopen(bad.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("{\"error\":9}", f);
    std::fclose(f);
    runCommand(bad, status);
    EXPECT_EQ(status, 2);
    std::remove(bad.c_str());
    runCommand(file + " --speed warp", status);
    EXPECT_EQ(status, 1);
}

// An asset folder named relative to the working directory plays the same battle as its
// absolute name (it once ended after two frames, unfinished).
TEST(BattleSimCommand, ARelativeAssetFolderPlaysAsItsAbsoluteName) {
    const std::string file = std::string(BATTLESIM_EXAMPLES_DIR) + "/one_wave.json";
    const std::filesystem::path assets = std::filesystem::path(BATTLESIM_EXAMPLES_DIR) / "../../../assets";
    const std::string absolute = std::filesystem::canonical(assets).string() + "/";
    // Made relative to the current directory, which the shell and the simulator inherit from this
    // process, so both names lead to the same folder.
    const std::string relative =
        std::filesystem::relative(absolute, std::filesystem::current_path()).string() + "/";
    ASSERT_NE(relative.front(), '/');
    int status = -1;
    const std::string fromAbsolute = runCommand(file + " --seed 4 --assets " + absolute, status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(fromAbsolute.find("\"outcome\":\"clear\""), std::string::npos) << fromAbsolute;
    // The whole output must match, so the form of the folder's name may not leak into the result
    // either.
    EXPECT_EQ(runCommand(file + " --seed 4 --assets " + relative, status), fromAbsolute);
    EXPECT_EQ(status, 0);
}

TEST(BattleSimCommand, RefusesSeedsOutsideThirtyTwoBits) {
    std::string file = std::string(BATTLESIM_EXAMPLES_DIR) + "/one_wave.json";
    struct Case {
        const char* seed;
        int status;
    };
    // 4294967295 is 2^32 - 1, the largest value of 32 bits. The next number and 2^32 + 9 are
    // refused, not cut down to 0 and 9, and a negative seed is refused too.
    const Case cases[] = {{"0", 0}, {"4294967295", 0}, {"4294967296", 2}, {"4294967305", 2}, {"-1", 2}};
    for (const Case& c : cases) {
        int status = -1;
        // Ten frames are enough to tell whether the seed was accepted, and keep the accepted cases
        // short.
        std::string out = runCommand(file + " --max-frames 10 --seed " + c.seed, status);
        EXPECT_EQ(status, c.status) << c.seed;
        // A refused seed prints nothing on standard output, while an accepted one prints an
        // outcome even for an unfinished battle.
        EXPECT_EQ(out.empty(), c.status != 0) << c.seed;
    }
    int status = -1;
    // 9 and 2^32 + 9 would otherwise give the same battle.
    std::string low = runCommand(file + " --seed 9", status);
    std::string high = runCommand(file + " --seed 4294967305", status);
    EXPECT_NE(low, high);
}

}  // namespace

// The trace (standard error) of a run.
std::string traceOf(const std::string& arguments) {
    int status = -1;
    // The order of the redirections matters: standard error is first joined to the pipe, then
    // standard output alone is sent away. The other way round both would be lost.
    return readCommand(std::string(BATTLESIM_BINARY) + " " + arguments + " --trace 2>&1 >/dev/null", status);
}

TEST(BattleSimCommand, ThePlayersTapsChooseTheSlotsTheUnitsUse) {
    const std::string file = std::string(BATTLESIM_EXAMPLES_DIR) + "/one_wave.json --seed 3";
    const std::string trace = traceOf(file);
    EXPECT_EQ(trace, traceOf(file)) << "the same seed, the same taps";
    // Each unit acts with the slot of its last tap before the action.
    std::map<int, int> tapped;
    int checked = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        int unit = 0, slot = 0, command = 0;
        // Later taps on a unit overwrite earlier ones, so the map holds the choice in force when
        // the unit acts. Units that act before any tap are left out of the check.
        if (std::sscanf(line.c_str(), "tap unit=%d slot=%d", &unit, &slot) == 2) {
            tapped[unit] = slot;
        } else if (std::sscanf(line.c_str(), "action executor=%d command=%d", &unit, &command) == 2 && unit <= 6 &&
                   tapped.count(unit)) {
            // The last three digits of a command give its slot counted from 1. A tap on slot 2
            // must therefore lead to a command such as 1003: 1003 % 1000 is 3, which is 2 + 1.
            EXPECT_EQ(command % 1000, tapped[unit] + 1) << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "some unit acted after a tap";

    const std::string attack = traceOf(file + " --command-policy attack");
    // The attack policy wants slot 0, so a tap here would be needless. The actions below must then
    // all be first-slot commands of units 1 to 6.
    EXPECT_EQ(attack.find("tap unit="), std::string::npos) << "slot 0 is selected already";
    std::istringstream attacks(attack);
    for (std::string line; std::getline(attacks, line);) {
        int unit = 0, command = 0;
        if (std::sscanf(line.c_str(), "action executor=%d command=%d", &unit, &command) == 2 && unit <= 6) {
            EXPECT_EQ(command % 1000, 1) << line;
        }
    }
}

// The simulator answers the game's own continue screen through the shared continue player.
TEST_F(SimulatedBattles, ContinuesGoThroughTheRealScreen) {
    struct Case {
        BattleSimulator::Continue continues;
        int code;
        std::vector<std::string> taps;
        int bought;
        const char* outcome;
    };
    const Case cases[] = {
        {BattleSimulator::Continue::Never, 100000, {"tap pressToSurrender"}, 0, "gameover"},
        {BattleSimulator::Continue::Always, 100000, {"tap pressToHeal", "tap pressToHealFinish"}, 1, "gameover"},
        // A refused continue leaves the screen on its retry alert, as a player who waits.
        {BattleSimulator::Continue::Always, 300, {"tap pressToHeal", "tap pressToHealFinish"}, 0, "unfinished"},
    };
    for (const Case& c : cases) {
        BattleSimulator::Options o = options();
        o.continues = c.continues;
        o.continueCode = c.code;
        o.maxContinues = 1;
        // The refused continue never leaves its screen, so this cap is what ends that case, with
        // the outcome "unfinished".
        o.maxFrames = 20000;
        o.trace = true;
        std::vector<std::string> taps;
        BattleSimulator sim(o);
        sim.traceSink = [&taps](const std::string& line) {
            // Keeps the button's name and drops the position, so "tap pressToHeal at (320, 400)"
            // is stored as "tap pressToHeal".
            if (line.rfind("tap press", 0) == 0) taps.push_back(line.substr(0, line.find(" at (")));
        };
        ASSERT_TRUE(sim.load(example("weak_party.json")));
        const BattleSimulator::Outcome out = sim.run();
        // Only the first taps are compared, because the case with one bought continue goes on to a
        // second defeat and a surrender tap. The std::min keeps the range valid when fewer taps
        // were made than expected.
        std::vector<std::string> first(taps.begin(), taps.begin() + static_cast<long>(std::min(taps.size(), c.taps.size())));
        EXPECT_EQ(first, c.taps) << c.code;
        EXPECT_EQ(out.continues, c.bought) << c.code;
        EXPECT_EQ(out.outcome, c.outcome) << c.code;
    }
}
