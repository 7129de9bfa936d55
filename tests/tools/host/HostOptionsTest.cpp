/*
 * Checks how command line arguments become the fields of HostOptions, and which command lines are
 * refused. The tests pass their arguments through the local parse() helper, which adds the program
 * name, and then compare fields or the error text. Options that were not given keep a default,
 * such as -1 or an empty string, so later code can tell them from a chosen value. openingRoad() is
 * checked as well, since it derives its steps from several options.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "HostOptions.h"

using host::HostOptions;

namespace {

// Index 0 is the program's name, as in main, so "host" is put in front of the arguments. Unlike
// the argv of main, the array has no null pointer after its last entry, so the count passed along
// is what bounds it.
bool parse(std::vector<const char*> args, HostOptions& options, std::string* error = nullptr) {
    args.insert(args.begin(), "host");
    return options.parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(HostOptions, RoadScriptAndRunOptionsAreRead) {
    HostOptions options;
    std::string error;
    // The scene list names 3 twice and must keep both, in order, because it describes a path
    // through scenes and not a set. The surface "320x480" is split into width 320 and height 480.
    ASSERT_TRUE(parse({"--server", "http://127.0.0.1:9/", "--data", "/tmp/d", "--fast", "--autoplay", "--max-frames",
                       "120", "--surface", "320x480", "--expect-scenes", "1,2,3,18,3", "--expect-requests",
                       "ver/cf,result/quest/1", "--expect-end-page", "mypage/index"},
                      options, &error))
        << error;
    EXPECT_EQ(options.server, "http://127.0.0.1:9/");
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_TRUE(options.fast);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.maxFrames, 120u);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.expectScenes, (std::vector<int>{1, 2, 3, 18, 3}));
    EXPECT_EQ(options.expectRequests, (std::vector<std::string>{"ver/cf", "result/quest/1"}));
    EXPECT_EQ(options.expectEndPage, "mypage/index");
    EXPECT_EQ(options.friendChoice, "cancel");  // a friend page is declined unless told
    HostOptions sending;
    ASSERT_TRUE(parse({"--friend", "send"}, sending, &error)) << error;
    EXPECT_EQ(sending.friendChoice, "send");
}

TEST(HostOptions, BadCommandLinesAreRefused) {
    // The rows cover options without a value, numbers that are zero, negative or not numbers,
    // words outside an option's choices, and options that exclude each other, such as --autoplay
    // with --road-file. 4294967296 is 2 to the power of 32, one more than 32 unsigned bits can
    // hold. "=true" has no setting name, and "def_battle_skip" has no equals sign.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"--server"},
        {"--max-frames", "0"},
        {"--max-frames", "-5"},
        {"--max-frames", "ten"},
        {"--surface", "640"},
        {"--surface", "0x960"},
        {"--expect-scenes", "1,two"},
        {"--expect-end-alert", "maintenance"},
        {"--expect-end-page", "mypage/index", "--expect-end-alert", "store"},
        {"--token-file", "/nonexistent/token"},
        {"--road-file"},
        {"--autoplay", "--road-file", "roads/x.txt"},
        {"--title-action", "dance"},
        {"--alerts", "ignore"},
        {"--friend", "maybe"},
        {"--friend"},
        {"--open-scene"},
        {"--open-scene", "0"},
        {"--open-scene", "twenty"},
        {"--command-policy", "random"},
        {"--battle-seed", "4294967296"},
        {"--battle-seed", "-7"},
        {"--suspend-at-phase", "0"},
        {"--suspend-at-phase", "73"},
        {"--expect-battle", "win"},
        {"--setting", "def_battle_skip"},
        {"--setting", "=true"},
        {"--open-scene", "0"},
        {"--open-scene", "43"},
        {"--open-scene", "title"},
        {"--give-up-after", "0"},
        {"--give-up-after", "10000"},
        {"--give-up-after"},
        {"--continue", "always"},
    };
    for (const auto& args : cases) {
        HostOptions options;
        std::string error;
        // Every row has at least one argument, so args[0] exists. It names the option in the
        // failure message, though several rows may share it.
        EXPECT_FALSE(parse(args, options, &error)) << args[0];
        // A refusal without a text would leave the user guessing, so the message must be filled
        // each time.
        EXPECT_FALSE(error.empty());
    }
}

TEST(HostOptions, RoadFileAndWhatOverridesItAreRead) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--road-file", "roads/handover.txt", "--title-action", "start", "--alerts", "stop"}, options,
                      &error))
        << error;
    EXPECT_EQ(options.roadFile, "roads/handover.txt");
    EXPECT_EQ(options.titleAction, "start");
    EXPECT_EQ(options.alerts, "stop");
    // Naming a road file does not switch autoplay on. The two are separate ways to drive the run,
    // and giving both is refused.
    EXPECT_FALSE(options.autoplay);
}

// openingRoad() returns text with one step per line, here the developer menu first and then the
// start. Adding --autoplay changes nothing in it, and without --dev-menu it is empty.
TEST(HostOptions, DevMenuStandsForTheTitlesDeveloperMenuThenTheStart) {
    struct Case {
        std::vector<const char*> args;
        const char* road;
    } const cases[] = {
        {{}, ""},
        {{"--dev-menu"}, "2 devmenu\n2 start\n"},
        {{"--autoplay", "--dev-menu"}, "2 devmenu\n2 start\n"},
        {{"--open-scene", "27"}, ""},  // a step of its own, ahead of --dev-menu's
    };
    for (const Case& c : cases) {
        HostOptions options;
        std::string error;
        // The first row passes no arguments at all, which must also parse.
        ASSERT_TRUE(parse(c.args, options, &error)) << error;
        EXPECT_EQ(options.openingRoad(), c.road);
    }
}

TEST(HostOptions, BattleOptionsAreRead) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--command-policy", "attack", "--battle-seed", "7", "--suspend-at-phase", "20",
                       "--expect-battle", "gameover"},
                      options, &error))
        << error;
    EXPECT_EQ(options.commandPolicy, "attack");
    EXPECT_EQ(options.battleSeed, 7);
    EXPECT_EQ(options.suspendAtPhase, 20);
    EXPECT_EQ(options.expectBattle, "gameover");
    HostOptions plain;
    ASSERT_TRUE(parse({}, plain, &error));
    // -1 lies outside the accepted seeds, as "-7" is refused on the command line, so it can mean
    // that no seed was given.
    EXPECT_EQ(plain.battleSeed, -1);  // the road file's, else the battle seeds itself
    EXPECT_TRUE(plain.commandPolicy.empty());
    EXPECT_EQ(plain.giveUpAfter, -1);
    EXPECT_TRUE(plain.continueChoice.empty());  // the road file's, else surrender
    HostOptions giveUp;
    ASSERT_TRUE(parse({"--give-up-after", "2", "--continue", "heal"}, giveUp, &error)) << error;
    EXPECT_EQ(giveUp.giveUpAfter, 2);
    EXPECT_EQ(giveUp.continueChoice, "heal");
}

TEST(HostOptions, SettingsAndTheOpenedSceneAreRead) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--setting", "def_battle_skip=true", "--setting", "note=a=b", "--open-scene", "28"}, options,
                      &error))
        << error;
    // --setting may be repeated, and the pairs keep the order of the command line.
    ASSERT_EQ(options.settings.size(), 2u);
    EXPECT_EQ(options.settings[0], (std::pair<std::string, std::string>{"def_battle_skip", "true"}));
    // The text is split at the first equals sign, so "note=a=b" gives the name "note" and the
    // value "a=b".
    EXPECT_EQ(options.settings[1], (std::pair<std::string, std::string>{"note", "a=b"}));
    EXPECT_EQ(options.openScene, 28);
}

TEST(HostOptions, TokenFileKeepsTheTokenWithoutItsLineEnd) {
    const std::string path = testing::TempDir() + "host-token";
    // The stream is a temporary that closes at the end of this statement, so the token is on disk
    // before parse() reads the file.
    std::ofstream(path) << "QUJD+/==\n";
    HostOptions options;
    ASSERT_TRUE(parse({"--token-file", path.c_str()}, options));
    // The line end is removed, but the trailing equals signs belong to the token and must stay.
    EXPECT_EQ(options.token, "QUJD+/==");
    std::remove(path.c_str());
}

}  // namespace
