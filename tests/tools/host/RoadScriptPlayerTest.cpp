// How a road script is played, apart from the game: the order of a scene's steps, repeats,
// and when-rules firing once per distinct answer of their probe.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostWebView.h"
#include "RoadContext.h"
#include "RoadProbes.h"
#include "RoadScriptPlayer.h"

namespace {

using host::ProbeAnswer;
using host::RoadScript;
using host::RoadStep;

class FakeContext : public host::RoadContext {
public:
    engine::Scene* runningScene() const override { return nullptr; }
    int sceneId() const override { return 3; }
    host::HostWebView& webView() override { return webView_; }
    double now() const override { return 0; }
    unsigned long long requestCount() const override { return 0; }
    unsigned long long sceneChangeCount() const override { return sceneChanges; }
    host::RoadMemory& memory() override { return memory_; }
    void trace(const std::string& line) override { lines.push_back(line); }
    void tap(const std::string& what, const engine::Vec2&) override { lines.push_back(what); }
    void touch(const engine::Vec2&) override {}
    void endRoad() override { lines.push_back("end"); }

    std::vector<std::string> lines;
    unsigned long long sceneChanges = 0;

private:
    host::HostWebView webView_;
    host::RoadMemory memory_;
};

// Traces its name when taken; waits as many times as it is told first.
class NamedStep : public RoadStep {
public:
    NamedStep(std::string name, int waits = 0) : name_(std::move(name)), waits_(waits) {}
    Outcome take(host::RoadContext& context) override {
        acted_ = false;
        if (waits_ > 0) {
            --waits_;
            return Outcome::WAITING;
        }
        context.trace(name_);
        acted_ = true;
        return Outcome::DONE;
    }

private:
    std::string name_;
    int waits_;
};

class ScriptedProbe : public host::RoadProbe {
public:
    ProbeAnswer answer(host::RoadContext&) override { return next; }
    ProbeAnswer next{"absent", 0};
};

RoadScript::StepRule stepRule(int scene, const std::string& name, bool repeat = false, int waits = 0) {
    return RoadScript::StepRule{scene, std::make_shared<NamedStep>(name, waits), repeat, "test"};
}

TEST(RoadScriptPlayer, SceneStepsGoInOrderOnePerIdleMomentAndStartAgainOnEntry) {
    RoadScript script;
    script.steps = {stepRule(3, "first"), stepRule(7, "elsewhere"), stepRule(3, "second", false, 1),
                    stepRule(3, "third")};
    host::RoadScriptPlayer player(std::move(script), true);
    FakeContext context;
    player.sceneEntered(3);
    for (int i = 0; i < 6; ++i) player.act(context, {});
    // "second" waits once: that idle moment does nothing.
    EXPECT_EQ(context.lines, (std::vector<std::string>{"first", "second", "third"}));

    context.lines.clear();
    player.sceneEntered(3);
    player.act(context, {});
    EXPECT_EQ(context.lines, (std::vector<std::string>{"first"}));
}

// Acts on its first take only, as devmenu and open-scene do once per road.
class OnceStep : public NamedStep {
public:
    using NamedStep::NamedStep;
    Outcome take(host::RoadContext& context) override {
        if (taken_) {
            acted_ = false;
            return Outcome::DONE;
        }
        const Outcome outcome = NamedStep::take(context);
        taken_ = outcome == Outcome::DONE;
        return outcome;
    }
    bool spent() const override { return taken_; }

private:
    bool taken_ = false;
};

TEST(RoadScriptPlayer, ASpentOncePerRoadStepIsPassedOverWithTheStepsThatFollowedIt) {
    RoadScript script;
    auto once = [](const char* name) { return RoadScript::StepRule{2, std::make_shared<OnceStep>(name), false, "test"}; };
    script.steps = {once("menu"), stepRule(2, "tap 3"), stepRule(27, "row"), once("menu again"), stepRule(2, "tap 1"),
                    stepRule(2, "end", false, 1)};
    host::RoadScriptPlayer player(std::move(script), true);
    FakeContext context;
    player.sceneEntered(2);
    for (int i = 0; i < 2; ++i) player.act(context, {});
    player.sceneEntered(27);
    player.act(context, {});
    EXPECT_EQ(context.lines, (std::vector<std::string>{"menu", "tap 3", "row"}));

    context.lines.clear();
    player.sceneEntered(2);
    for (int i = 0; i < 2; ++i) player.act(context, {});
    EXPECT_EQ(context.lines, (std::vector<std::string>{"menu again", "tap 1"}));

    // "end" waited and never finished: a third entry starts there.
    context.lines.clear();
    player.sceneEntered(2);
    for (int i = 0; i < 2; ++i) player.act(context, {});
    EXPECT_EQ(context.lines, (std::vector<std::string>{"end"}));

    // Steps without a spent step at their head start from the first, finished or not.
    RoadScript plain;
    plain.steps = {stepRule(3, "first"), stepRule(3, "second")};
    host::RoadScriptPlayer again(std::move(plain), true);
    context.lines.clear();
    again.sceneEntered(3);
    again.act(context, {});
    again.sceneEntered(3);
    again.act(context, {});
    EXPECT_EQ(context.lines, (std::vector<std::string>{"first", "first"}));
}

TEST(RoadScriptPlayer, RepeatedStepStaysUntilTheSceneChanges) {
    RoadScript script;
    script.steps = {stepRule(3, "again", true), stepRule(3, "never")};
    host::RoadScriptPlayer player(std::move(script), true);
    FakeContext context;
    player.sceneEntered(3);
    for (int i = 0; i < 3; ++i) player.act(context, {});
    EXPECT_EQ(context.lines, (std::vector<std::string>{"again", "again", "again"}));
}

TEST(RoadScriptPlayer, WhenRuleFiresOncePerDistinctAnswerAndWaitsForItsTarget) {
    auto probe = std::make_shared<ScriptedProbe>();
    RoadScript script;
    script.whens = {RoadScript::WhenRule{3, probe, "open", std::make_shared<NamedStep>("fired", 1), "test"}};
    host::RoadScriptPlayer player(std::move(script), true);
    FakeContext context;
    player.sceneEntered(3);

    struct Moment {
        ProbeAnswer answer;
        int fired;  // "fired" lines after this idle moment
    };
    const Moment moments[] = {
        {{"absent", 0}, 0},
        {{"open", 0}, 0},  // its target is not there yet: the step waits, the rule stays armed
        {{"open", 0}, 1},
        {{"open", 0}, 1},  // the same answer does not fire twice
        {{"closed", 0}, 1},
        {{"open", 0}, 2},  // the value again after another answer
        {{"open", 1}, 3},  // a new instance of it (a page loaded again)
    };
    for (const Moment& moment : moments) {
        probe->next = moment.answer;
        player.sample(context);
        player.act(context, {});
        EXPECT_EQ(static_cast<int>(context.lines.size()), moment.fired) << moment.answer.value << moment.answer.instance;
    }
}

TEST(RoadScriptPlayer, RulesOfOtherScenesStayQuiet) {
    auto probe = std::make_shared<ScriptedProbe>();
    probe->next = {"open", 0};
    RoadScript script;
    script.steps = {stepRule(2, "title step")};
    script.whens = {RoadScript::WhenRule{2, probe, "open", std::make_shared<NamedStep>("fired"), "test"}};
    host::RoadScriptPlayer player(std::move(script), true);
    FakeContext context;
    player.sceneEntered(3);
    player.sample(context);
    player.act(context, {});
    EXPECT_TRUE(context.lines.empty());
}

// A menu entered again after each screen pushed over it: one when-rule per visit number
// takes one button per entry, however many idle moments each entry lasts.
TEST(RoadScriptPlayer, VisitProbeCountsEachEntryOfItsScene) {
    std::vector<std::string> arguments;
    std::string expected;
    RoadScript script;
    for (const char* visit : {"1", "2", "3"})
        script.whens.push_back(RoadScript::WhenRule{9, host::RoadProbes::find("visit")->make(arguments, &expected), visit,
                                                    std::make_shared<NamedStep>(std::string("visit ") + visit), "test"});
    host::RoadScriptPlayer player(std::move(script), true);
    FakeContext context;
    for (int entry = 0; entry < 3; ++entry) {
        ++context.sceneChanges;
        player.sceneEntered(9);
        for (int moment = 0; moment < 3; ++moment) {
            player.sample(context);
            player.act(context, {});
        }
        ++context.sceneChanges;  // a screen pushed over the menu
        player.sceneEntered(10);
        player.sample(context);
    }
    EXPECT_EQ(context.lines, (std::vector<std::string>{"visit 1", "visit 2", "visit 3"}));
}

}  // namespace
