// Road files as the host reads them: every rule kind, and every kind of line it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadFile.h"
#include "RoadProbes.h"
#include "RoadSteps.h"

namespace {

using host::RoadFile;
using host::RoadScript;

// One text holds the rule kinds side by side because parse sorts them into separate lists: plain
// steps into steps, lines with when into whens, and the rest into single fields. The checks below
// go through those lists in turn.
TEST(RoadFile, EveryRuleKindIsRead) {
    const std::string text =
        "# a comment line, then a blank one\n"
        "\n"
        "2 start repeat\n"
        "2 tap ccbi/title/TitleLayer.ccbi onPressButtonToHandover   # a comment after a rule\n"
        "7 tap centre\n"
        "7 tap tag 12\n"
        "33 tap cell 29\n"
        "3 follow-autoplay-link repeat\n"
        "\t3 wait\n"
        "6 end\n"
        "4 finish download\n"
        "2 when timeline ccbi/title/TitleMenuLayer.ccbi none tap ccbi/title/TitleMenuLayer.ccbi onPressButtonToHandOver\n"
        "6 when page handover2/end end\n"
        "9 when visit 2 tap ccbi/menu/MenuSceneLayer.ccbi tappedHistoryButton\n"
        "8 when tutorial-step 12 command 2 1003\n"
        "8 when tutorial-step 4 tap\n"
        "alerts stop\n"
        "title handover\n"
        "expect scenes 1,2,6\n"
        "expect requests xxx/hand/<masked>,xxx/hand2/<masked>\n"
        "expect end-page handover2/end\n";
    RoadScript script;
    std::string error;
    ASSERT_TRUE(RoadFile::parse(text, "road.txt", &script, &error)) << error;

    // Scene and repeat are gathered as pairs so that one comparison covers the number of rules,
    // their order and both values.
    std::vector<std::pair<int, bool>> steps;
    for (const RoadScript::StepRule& rule : script.steps) {
        ASSERT_NE(rule.step, nullptr);
        steps.emplace_back(rule.scene, rule.repeat);
    }
    // Nine entries, in file order. The five when lines are missing here because they have their
    // own list, and the tab before "3 wait" makes no difference to its scene.
    EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{
                         {2, true}, {2, false}, {7, false}, {7, false}, {33, false}, {3, true}, {3, false}, {6, false}, {4, false}}));
    EXPECT_EQ(script.steps[0].source, "road.txt:3");
    ASSERT_EQ(script.whens.size(), 5u);
    EXPECT_EQ(script.whens[3].probeName, "tutorial-step");
    EXPECT_EQ(script.whens[3].value, "12");
    // The words of the step are kept as written next to the step built from them, without the
    // scene, the probe or its value.
    EXPECT_EQ(script.whens[3].stepWords, (std::vector<std::string>{"command", "2", "1003"}));
    EXPECT_EQ(script.whens[4].stepWords, (std::vector<std::string>{"tap"}));
    EXPECT_EQ(script.whens[2].scene, 9);
    EXPECT_EQ(script.whens[2].value, "2");
    EXPECT_EQ(script.whens[0].scene, 2);
    // The scene file after timeline belongs to the probe, so the value is the word behind it,
    // none, and the step starts after that.
    EXPECT_EQ(script.whens[0].value, "none");
    EXPECT_EQ(script.whens[1].scene, 6);
    EXPECT_EQ(script.whens[1].value, "handover2/end");
    EXPECT_EQ(script.whens[1].source, "road.txt:13");
    for (const RoadScript::WhenRule& rule : script.whens) {
        EXPECT_NE(rule.probe, nullptr);
        EXPECT_NE(rule.step, nullptr);
    }
    EXPECT_EQ(script.alerts, "stop");
    EXPECT_EQ(script.title, "handover");
    EXPECT_EQ(script.expectScenes, (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(script.expectRequests, (std::vector<std::string>{"xxx/hand/<masked>", "xxx/hand2/<masked>"}));
    EXPECT_EQ(script.expectEndPage, "handover2/end");
    EXPECT_TRUE(script.expectEndAlert.empty());

    // An expected end is either a page or an alert, never both, so the alert form needs a script
    // of its own.
    RoadScript alert;
    ASSERT_TRUE(RoadFile::parse("alerts answer\nexpect end-alert store\n", "a.txt", &alert, &error)) << error;
    EXPECT_EQ(alert.alerts, "answer");
    EXPECT_EQ(alert.expectEndAlert, "store");
}

// One line that parse must refuse, with the error it must give.
struct BadLine {
    const char* text;
    const char* message;  // the whole error: file, line, what was expected, what was found
};
// Messages are compared in full, so a change to the wording, or a new step or probe in the lists
// they quote, has to be made here as well. Numbers are tried just outside their range: scenes 0
// and 43 around 1 to 42, phases 0 and 73 around 1 to 72, and a seed one above 4294967295. A step
// with a known name but wrong arguments gets the form of that step, while an unknown name such as
// fly gets the whole list.
const BadLine kBadLines[] = {
    {"jump 3", "bad.txt:2: expected a scene id, alerts, title, battle or expect, found \"jump\""},
    {"0 wait", "bad.txt:2: expected a scene id from 1 to 42, found \"0\""},
    {"43 wait", "bad.txt:2: expected a scene id from 1 to 42, found \"43\""},
    {"3", "bad.txt:2: expected a step or when after the scene id, found \"the end of the line\""},
    {"3 fly", "bad.txt:2: expected a step (tap <scene file> <selector>, tap centre, tap friend <scene file>, tap tag <n>, "
              "follow-autoplay-link, start, finish download, devmenu, open-scene <n>, switch <tag> on|off, "
              "tap title <text>, tap cell <n>, wait, tap, command <panel> <tag>, end), found \"fly\""},
    {"3 repeat", "bad.txt:2: expected a step (tap <scene file> <selector>, tap centre, tap friend <scene file>, tap tag <n>, "
                 "follow-autoplay-link, start, finish download, devmenu, open-scene <n>, switch <tag> on|off, "
                 "tap title <text>, tap cell <n>, wait, tap, command <panel> <tag>, end), found \"repeat\""},
    {"3 tap ccbi/x.ccbi", "bad.txt:2: expected tap <scene file> <selector>, found \"tap ccbi/x.ccbi\""},
    {"3 tap tag", "bad.txt:2: expected tap tag <n>, found \"tap tag\""},
    {"18 tap friend", "bad.txt:2: expected tap friend <scene file>, found \"tap friend\""},
    {"3 tap tag five", "bad.txt:2: expected a whole number for the tag in tap tag <n>, found \"five\""},
    {"33 tap cell -1", "bad.txt:2: expected a row number from 0 in tap cell <n>, found \"-1\""},
    {"3 wait now", "bad.txt:2: expected wait, found \"wait now\""},
    {"3 when", "bad.txt:2: expected a probe (timeline <scene file>, page, visit, phase, tutorial-step) after when, found \"the end of the line\""},
    {"3 when weather sunny end", "bad.txt:2: expected a probe (timeline <scene file>, page, visit, phase, tutorial-step), found \"weather\""},
    {"3 when page mypage/index", "bad.txt:2: expected when page <value> <step>, found \"when page mypage/index\""},
    {"3 when timeline ccbi/x.ccbi none",
     "bad.txt:2: expected when timeline <scene file> <value> <step>, found \"when timeline ccbi/x.ccbi none\""},
    {"3 when page mypage/index end repeat", "bad.txt:2: expected end, found \"end repeat\""},
    {"8 when tutorial-step 12 command 0 1003",
     "bad.txt:2: expected a panel (1-6) and a tag in command <panel> <tag>, found \"0 1003\""},
    {"8 when tutorial-step 12 command 2", "bad.txt:2: expected command <panel> <tag>, found \"command 2\""},
    {"8 tap now", "bad.txt:2: expected tap <scene file> <selector>, found \"tap now\""},
    {"alerts", "bad.txt:2: expected alerts answer or alerts stop, found \"alerts\""},
    {"alerts ignore", "bad.txt:2: expected alerts answer or alerts stop, found \"alerts ignore\""},
    {"title skip", "bad.txt:2: expected title start or title handover, found \"title skip\""},
    {"title start", "bad.txt:2: expected one title line, found \"title start\""},
    {"expect scenes", "bad.txt:2: expected expect scenes|requests|end-page|end-alert|battle <value>, found \"expect scenes\""},
    {"expect frames 3", "bad.txt:2: expected expect scenes|requests|end-page|end-alert|battle <value>, found \"expect frames 3\""},
    {"expect scenes 1,two", "bad.txt:2: expected a list of scene ids (1,2,3), found \"1,two\""},
    {"expect end-alert boom", "bad.txt:2: expected an alert kind (store, retry, code, contact, other), found \"boom\""},
    {"expect end-alert store", "bad.txt:2: expected an end on a page or on an alert, not both, found \"expect end-alert store\""},
    {"battle seed", "bad.txt:2: expected battle policy highest|attack, battle seed N, battle suspend-at-phase N, battle give-up-after N "
                    "or battle continue heal|surrender, found \"battle seed\""},
    {"battle seed 4294967296", "bad.txt:2: expected a seed (0 to 4294967295), found \"4294967296\""},
    {"battle seed -1", "bad.txt:2: expected a seed (0 to 4294967295), found \"-1\""},
    {"battle policy random", "bad.txt:2: expected a command policy (highest, attack), found \"random\""},
    {"battle suspend-at-phase 73", "bad.txt:2: expected a battle phase (1 to 72), found \"73\""},
    {"battle suspend-at-phase 0", "bad.txt:2: expected a battle phase (1 to 72), found \"0\""},
    {"battle speed fast", "bad.txt:2: expected battle policy highest|attack, battle seed N, battle suspend-at-phase N, battle give-up-after N "
                    "or battle continue heal|surrender, found \"battle speed fast\""},
    {"battle give-up-after 0", "bad.txt:2: expected a number of actions (1 to 9999), found \"0\""},
    {"battle give-up-after x", "bad.txt:2: expected a number of actions (1 to 9999), found \"x\""},
    {"battle continue always", "bad.txt:2: expected a continue answer (heal, surrender), found \"always\""},
    {"expect battle won", "bad.txt:2: expected a battle outcome (clear, gameover, draw), found \"won\""},
};

TEST(RoadFile, LineThatDoesNotReadNamesTheFileTheLineAndWhatWasExpected) {
    // Line 1 is good, so every message has to count to line 2.
    for (const BadLine& bad : kBadLines) {
        // Two refusals depend on an earlier line: a second title, and an alert end after a page
        // end. Those cases get that line first. "title skip" and "end-alert boom" get it too and
        // still report their bad word, so the word is checked before the clash.
        const std::string first = std::string(bad.text).rfind("title", 0) == 0 ? "title handover\n"
                                  : std::string(bad.text).rfind("expect end-alert", 0) == 0 ? "expect end-page home\n"
                                                                                             : "# fine\n";
        // A new script for each case keeps a title or an expected end from one case out of the
        // next.
        RoadScript script;
        std::string error;
        EXPECT_FALSE(RoadFile::parse(first + bad.text + "\n", "bad.txt", &script, &error)) << bad.text;
        EXPECT_EQ(error, bad.message) << bad.text;
    }
}

TEST(RoadFile, BattleLinesSetThePolicySeedSuspendAndOutcome) {
    RoadScript script;
    std::string error;
    ASSERT_TRUE(RoadFile::parse("battle policy attack\nbattle seed 4294967295\nbattle suspend-at-phase 20\n"
                                "expect battle gameover\n",
                                "b.txt", &script, &error))
        << error;
    EXPECT_EQ(script.battlePolicy, "attack");
    // The largest seed must stay apart from -1, which means that no seed was given. In a 32-bit
    // integer the two would have the same bits.
    EXPECT_EQ(script.battleSeed, 4294967295L);
    EXPECT_EQ(script.suspendAtPhase, 20);
    EXPECT_EQ(script.expectBattle, "gameover");
    // A script without battle lines shows the defaults: -1 for the numbers, empty for the continue
    // answer.
    RoadScript plain;
    ASSERT_TRUE(RoadFile::parse("3 wait\n", "p.txt", &plain, &error)) << error;
    EXPECT_EQ(plain.battleSeed, -1);  // the battle seeds itself
    EXPECT_EQ(plain.suspendAtPhase, -1);
    EXPECT_EQ(plain.giveUpAfter, -1);
    EXPECT_TRUE(plain.continueChoice.empty());
}

TEST(RoadFile, BattleLinesGiveUpAfterActionsAndAnswerTheContinue) {
    RoadScript script;
    std::string error;
    ASSERT_TRUE(RoadFile::parse("battle give-up-after 2\nbattle continue heal\n", "g.txt", &script, &error)) << error;
    EXPECT_EQ(script.giveUpAfter, 2);
    EXPECT_EQ(script.continueChoice, "heal");
}

TEST(RoadFile, MissingFileIsNamed) {
    RoadScript script;
    std::string error;
    // The path cannot be opened, so the error carries the path alone, with no line number.
    EXPECT_FALSE(RoadFile::load("/nonexistent/road.txt", &script, &error));
    EXPECT_EQ(error, "cannot read the road file /nonexistent/road.txt");
}

TEST(RoadFile, TitleActionsPutTheirRulesFirst) {
    RoadScript script;
    std::string error;
    ASSERT_TRUE(RoadFile::parse("2 wait\n", "r.txt", &script, &error)) << error;
    ASSERT_TRUE(RoadFile::addTitleAction("handover", &script, &error)) << error;
    // Two steps come from the title action and one from the text. The parsed "2 wait" moves from
    // index 0 to index 2 and keeps its source.
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].scene, 2);  // the title layer's hand-over entry
    EXPECT_EQ(script.steps[1].scene, 6);  // the hand-over pages' links
    EXPECT_TRUE(script.steps[1].repeat);
    EXPECT_EQ(script.steps[2].source, "r.txt:1");
    ASSERT_EQ(script.whens.size(), 1u);  // the menu's button once its opening has ended
    EXPECT_EQ(script.whens[0].value, host::RoadProbes::kNoTimeline);

    // Adding a second action to the same script puts its rule ahead of those from the first, so
    // index 0 is now the repeated start.
    EXPECT_TRUE(RoadFile::addTitleAction("start", &script, &error));
    EXPECT_TRUE(script.steps[0].repeat);
    EXPECT_FALSE(RoadFile::addTitleAction("dance", &script, &error));
    EXPECT_EQ(error, "unknown title action dance (start or handover)");
}

TEST(RoadFile, ATitleTakesTheRestOfTheLine) {
    RoadScript script;
    std::string error;
    // The text after title may hold spaces, yet a last word repeat is still taken as the flag: the
    // second line looks for "Next ID" and repeats.
    ASSERT_TRUE(RoadFile::parse("32 tap title Back to Menu\n32 tap title Next ID repeat\n", "r.txt", &script, &error))
        << error;
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_FALSE(script.steps[0].repeat);
    EXPECT_TRUE(script.steps[1].repeat);
    EXPECT_FALSE(RoadFile::parse("32 tap title\n", "r.txt", &script, &error));
    EXPECT_EQ(error, "r.txt:1: expected tap title <text>, found \"tap title\"");
}

TEST(RoadFile, OpenSceneGoesBeforeEveryOtherRule) {
    RoadScript script;
    std::string error;
    ASSERT_TRUE(RoadFile::parse("title start\n3 follow-autoplay-link repeat\n", "main.txt", &script, &error)) << error;
    // Parsing "title start" only records the word; its step is added by this call. Each call puts
    // its rules in front, so addOpenScene has to come last for its steps to lead.
    ASSERT_TRUE(RoadFile::addTitleAction("start", &script, &error)) << error;
    ASSERT_TRUE(RoadFile::addOpenScene(28, &script, &error)) << error;
    // Two steps from open-scene, one from the title action and one from the file. The "title
    // start" line itself adds none.
    ASSERT_EQ(script.steps.size(), 4u);
    EXPECT_EQ(script.steps[0].scene, 2);  // open-scene 28
    EXPECT_EQ(script.steps[0].source, "--open-scene 28:1");
    EXPECT_EQ(script.steps[1].scene, 2);  // start
    EXPECT_FALSE(script.steps[1].repeat);
    EXPECT_TRUE(script.steps[2].repeat);  // the title action's own start
    EXPECT_EQ(script.steps[3].source, "main.txt:2");
}

TEST(RoadFile, LongestStepNameWins) {
    // These words would also fit the plain tap with two arguments, "cell" and "29", so the longer
    // name has to be tried before the argument count decides.
    EXPECT_STREQ(host::RoadSteps::find({"tap", "cell", "29"})->name, "tap cell");
    EXPECT_STREQ(host::RoadSteps::find({"tap", "tag", "3"})->name, "tap tag");
    EXPECT_STREQ(host::RoadSteps::find({"tap", "centre"})->name, "tap centre");
    EXPECT_STREQ(host::RoadSteps::find({"tap", "friend", "ccbi/battleresult/BRFriendLayer.ccbi"})->name, "tap friend");
    EXPECT_STREQ(host::RoadSteps::find({"tap", "ccbi/a.ccbi", "onPress"})->name, "tap");
    // Of the two "tap" kinds, the one whose arguments fit.
    EXPECT_EQ(host::RoadSteps::find({"tap", "ccbi/a.ccbi", "onPress"})->argumentCount, 2u);
    EXPECT_EQ(host::RoadSteps::find({"tap"})->argumentCount, 0u);
    // One argument fits neither kind of tap. The kind with two is returned, which lets the refusal
    // of "3 tap ccbi/x.ccbi" say what is missing.
    EXPECT_EQ(host::RoadSteps::find({"tap", "ccbi/a.ccbi"})->argumentCount, 2u);
    // Null means that no step has this name; callers have to check before they use the result.
    EXPECT_EQ(host::RoadSteps::find({"swim"}), nullptr);
}

// The roads are only read here, not played, so this finds lines that no longer parse, not roads
// that end wrongly.
TEST(RoadFile, RoadsOfTheRepositoryRead) {
    for (const char* road : {"main", "maintenance", "badreply", "http500", "handover", "relogin", "battle", "defeat",
                             "commandtest", "bosscases", "devmenu", "devreset", "alldatareset", "viewer", "tuto"}) {
        RoadScript script;
        std::string error;
        // Expect, not assert: one road that fails does not hide the errors of those after it.
        EXPECT_TRUE(RoadFile::load(std::string(HOST_ROADS_DIR) + "/" + road + ".txt", &script, &error)) << error;
    }
}

}  // namespace
