/*
 * Checks the values that timed actions write to a node, the pass on which actions finish, and the
 * moment start values are captured. Tables supply factories, optional node setup and readers that
 * turn a property into text, and the tests run each row through the same frames. Pass n stands at
 * (n - 1) times the frame length, because the first pass applies t = 0. The remaining tests cover
 * zero durations, nodes without opacity, journal entries and instant actions.
 */
#include <functional>

#include "ActionFixture.h"
#include "engine/action/Bezier.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Fade.h"
#include "engine/action/Jump.h"
#include "engine/action/Move.h"
#include "engine/action/Place.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Tint.h"
#include "engine/action/Visibility.h"
#include "engine/testing/Journal.h"

using namespace engine;

namespace {

using Setup = std::function<void(RgbaNode*)>;
using Reader = std::function<std::string(RgbaNode*)>;

std::string position(RgbaNode* n) { return toString(n->getPosition()); }
// The angle is shown as the node stores it, not reduced to a circle: turning from 350 to 10 the
// short way ends at 370.
std::string rotation(RgbaNode* n) { return num(n->getRotation()) + "°"; }
// Both axes are shown so that separate factors and a negative, mirrored scale can be told apart.
std::string scale(RgbaNode* n) {
    return num(n->getScaleX()) + "x" + num(n->getScaleY());
}
// Opacity is a whole number and fractions are cut off, not rounded: a quarter of 255 is 63.75 and
// reads 63.
std::string opacity(RgbaNode* n) { return std::to_string(n->getOpacity()); }
// Channels are cut the same way: from 255 to 128, a quarter of the way is 223.25 and reads 223.
std::string color(RgbaNode* n) {
    const Rgb8 c = n->getColor();
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The factory delays creation until the row's node exists. Setup works on that node first, so the
// action captures the prepared values.
struct TimedCase {
    const char* label;
    std::function<Action*()> make;  // one second long
    Setup setup;                    // before the action runs; null for none
    Reader read;
    // After the 1st pass (t = 0), the 2nd (0.25), the 3rd (0.5) and the 5th (1), at 0.25 s a frame.
    const char* values[4];
};

// Some rows need working out. Two jumps over 1 s put the first peak at t = 0.25, hence 50 + 40 =
// 90, and the landing at 0.5. One jump of 20 follows 4 · 20 · t(1 - t), which is 15 at 0.25. A
// start angle of -450 is first reduced to -90. In the tint row, blue would go from 200 to -55; the
// end is limited to 0 before interpolation, so the steps are 150, 100, 0. Limiting only the result
// would give 136 at the first step.
const TimedCase kTimed[] = {
    {"move to", [] { return Move::createTo(1, {200, 150}); }, nullptr, position,
     {"{100,50}", "{125,75}", "{150,100}", "{200,150}"}},
    {"move by", [] { return Move::createBy(1, {-40, 80}); }, nullptr, position,
     {"{100,50}", "{90,70}", "{80,90}", "{60,130}"}},
    {"jump by, two jumps of 40", [] { return Jump::createBy(1, {80, 0}, 40, 2); }, nullptr, position,
     {"{100,50}", "{120,90}", "{140,50}", "{180,50}"}},
    {"jump to, one jump of 20", [] { return Jump::createTo(1, {300, 50}, 20, 1); }, nullptr, position,
     {"{100,50}", "{150,65}", "{200,70}", "{300,50}"}},
    {"bezier by", [] { return Bezier::createBy(1, {0, 100}, {100, 100}, {100, 0}); }, nullptr, position,
     {"{100,50}", "{115.625,106.25}", "{150,125}", "{200,50}"}},
    {"rotate by", [] { return Rotate::createBy(1, 90); }, nullptr, rotation, {"0°", "22.5°", "45°", "90°"}},
    {"rotate to 720 turns once", [] { return Rotate::createTo(1, 720); }, nullptr, rotation,
     {"0°", "90°", "180°", "360°"}},
    {"rotate to takes the short way over 360", [] { return Rotate::createTo(1, 10); },
     [](RgbaNode* n) { n->setRotation(350); }, rotation, {"350°", "355°", "360°", "370°"}},
    {"rotate to brings the start within a circle", [] { return Rotate::createTo(1, 0); },
     [](RgbaNode* n) { n->setRotation(-450); }, rotation, {"-90°", "-67.5°", "-45°", "0°"}},
    {"scale to, one factor", [] { return Scale::createTo(1, 3); }, nullptr, scale,
     {"1x1", "1.5x1.5", "2x2", "3x3"}},
    {"scale to, x and y (mirrored y)", [] { return Scale::createTo(1, 2, -1); }, nullptr, scale,
     {"1x1", "1.25x0.5", "1.5x0", "2x-1"}},
    {"scale by", [] { return Scale::createBy(1, 0.5f); }, [](RgbaNode* n) { n->setScale(2); }, scale,
     {"2x2", "1.75x1.75", "1.5x1.5", "1x1"}},
    {"fade in ignores the start opacity", [] { return Fade::createIn(1); },
     [](RgbaNode* n) { n->setOpacity(100); }, opacity, {"0", "63", "127", "255"}},
    {"fade out", [] { return Fade::createOut(1); }, nullptr, opacity, {"255", "191", "127", "0"}},
    {"fade to starts from the current opacity", [] { return Fade::createTo(1, 55); }, nullptr, opacity,
     {"255", "205", "155", "55"}},
    {"tint to", [] { return Tint::createTo(1, Rgb8{0, 128, 255}); }, nullptr, color,
     {"255,255,255", "191,223,255", "127,191,255", "0,128,255"}},
    {"tint by keeps channels within 0-255", [] { return Tint::createBy(1, -100, 50, -255); },
     [](RgbaNode* n) { n->setColor(Rgb8{200, 200, 200}); }, color,
     {"200,200,200", "175,212,150", "150,225,100", "100,250,0"}},
    {"delay changes nothing", [] { return Delay::create(1); }, nullptr, position,
     {"{100,50}", "{100,50}", "{100,50}", "{100,50}"}},
    {"eased in, rate 2", [] { return Eased::create(Move::createBy(1, {100, 0}), Easing::in(2)); }, nullptr,
     position, {"{100,50}", "{106.25,50}", "{125,50}", "{200,50}"}},
    {"eased back out overshoots and lands", [] { return Eased::create(Move::createBy(1, {100, 0}), Easing::backOut()); },
     nullptr, position, {"{100,50}", "{181.741,50}", "{208.77,50}", "{200,50}"}},
};

}  // namespace

TEST_F(ActionTest, TimedActionsSetTheirPropertyFrameByFrame) {
    for (const auto& c : kTimed) {
        SCOPED_TRACE(c.label);
        // Each row gets a fresh node, so values left by one action cannot become the start of the
        // next.
        RgbaNode* target = RgbaNode::create();
        target->setPosition(100, 50);
        if (c.setup) c.setup(target);
        scene->addChild(target);
        target->runAction(c.make());
        std::vector<std::string> seen;
        for (int pass = 1; pass <= 5; ++pass) {
            frames(1, 0.25f);
            // Pass 4 stands at t = 0.75, for which the table has no column.
            if (pass != 4) seen.push_back(c.read(target));
        }
        EXPECT_EQ(seen, std::vector<std::string>(std::begin(c.values), std::end(c.values)));
        EXPECT_EQ(target->numberOfRunningActions(), 0u);
        // Takes the finished node out of the scene so that nodes do not pile up from row to row.
        target->removeFromParent();
    }
}

TEST_F(ActionTest, StartValuesAreCapturedWhenTheActionIsRun) {
    node->runAction(Move::createBy(1, {10, 0}));
    node->setPosition(0, 0);  // after the capture: the move still starts from (100, 50)
    // Each update writes start plus progress, so the position set by hand is overwritten and the
    // end is (110, 50). A capture on the first pass would end at (10, 0).
    frames(5, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(110, 50));
}

namespace {

struct FinishCase {
    const char* label;
    std::function<Action*()> make;
    int lastPass;  // the pass, at 1/30 s, after which the action is gone
};

// For a timed action the last pass is its length in frames plus one for the pass at t = 0: 0.1 s
// is 3 + 1 = 4, and 2 s is 60 + 1 = 61. Zero-length and instant actions are done on pass 1.
// Summing many steps of 1/30 s must not let rounding push the end one pass later.
const FinishCase kFinishes[] = {
    {"duration 0", [] { return Scale::createTo(0, 3); }, 1},
    {"one frame long", [] { return Move::createBy(1.0f / 30, {1, 0}); }, 2},
    {"0.1 s", [] { return Fade::createOut(0.1f); }, 4},
    {"0.5 s", [] { return Rotate::createBy(0.5f, 90); }, 16},
    {"2 s", [] { return Move::createTo(2, {0, 0}); }, 61},
    {"instant call-back", [] { return CallBack::create([] {}); }, 1},
    {"sequence of a 0.1 s delay and a call-back", [] { return Sequence::create({Delay::create(0.1f), CallBack::create([] {})}); }, 4},
};

}  // namespace

TEST_F(ActionTest, TaggedActionsAreGoneOnTheFrameTheyFinish) {
    const float dt = 1.0f / 30;
    for (const auto& c : kFinishes) {
        SCOPED_TRACE(c.label);
        Action* action = c.make();
        action->setTag(100);
        node->runAction(action);
        EXPECT_EQ(node->getActionByTag(100), action);
        // When lastPass is 1 this steps nothing, so the checks below show that even an instant
        // action stays registered until a pass has run.
        frames(c.lastPass - 1, dt);
        EXPECT_EQ(node->getActionByTag(100), action);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        frames(1, dt);
        // The finished action may already be destroyed, so its pointer is not used again. The tag
        // has to be free here, since the next row uses it on the same node.
        EXPECT_EQ(node->getActionByTag(100), nullptr);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, ZeroDurationCompletesOnTheFirstPassNotInRunAction) {
    node->runAction(Sequence::create({Scale::createTo(0, 0), Fade::createTo(0, 0), Scale::createTo(0.5f, 1)}));
    EXPECT_EQ(node->getScale(), 1);
    EXPECT_EQ(node->getOpacity(), 255);
    frames(1, 1.0f / 30);
    // Both zero-length steps finish in this pass and the third starts from the scale of 0 they
    // left. It stands at t = 0; counting the frame's 1/30 s would already show a scale of about
    // 0.07.
    EXPECT_EQ(node->getScale(), 0);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, FadesLeaveNodesWithoutOpacityAlone) {
    Node* plain = Node::create();
    scene->addChild(plain);
    // The fade and the tint have nothing to change on a plain node, but they must still run their
    // time and hand over to the move. The steps last 0.3 s in all, well within the ten passes.
    plain->runAction(Sequence::create({Fade::createOut(0.1f), Tint::createBy(0.1f, 1, 1, 1), Move::createBy(0.1f, {5, 0})}));
    frames(10, 0.1f);
    EXPECT_EQ(plain->getPosition(), Vec2(5, 0));
}

TEST_F(ActionTest, JournalShowsKindDurationTargetValueAndTag) {
    Action* dash = Move::createTo(2, {300, 40});
    dash->setTag(31);
    node->runAction(dash);
    node->runAction(Eased::create(Rotate::createTo(0.5f, 0), Easing::out(2)));
    // The entries are read without stepping a frame, so they are written by runAction itself, in
    // the order of the calls.
    const auto runs = Journal::shared().find("action", "run");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].field("kind"), "MoveTo");
    EXPECT_EQ(runs[0].field("duration"), "2");
    EXPECT_EQ(runs[0].field("value"), "{300,40}");
    EXPECT_EQ(runs[0].field("tag"), "31");
    // An eased action reports its curve as the kind and names the wrapped action and its target as
    // the value.
    EXPECT_EQ(runs[1].field("kind"), "EaseOut(2)");
    EXPECT_EQ(runs[1].field("value"), "RotateTo 0");
}

TEST_F(ActionTest, InstantActionsApplyOnTheFirstPassInOrder) {
    std::vector<std::string> seen;
    // The notes sit between the steps and record states that the end of the pass would hide: the
    // node is placed and hidden, then shown again, all within one frame.
    auto note = [&](Node* n) { seen.push_back(toString(n->getPosition()) + (n->isVisible() ? " shown" : " hidden")); };
    node->runAction(Sequence::create({Place::create({7, 8}), Visibility::createHide(), CallBack::createWithNode(note),
                                      Visibility::createShow(), CallBack::createWithNode(note)}));
    EXPECT_TRUE(seen.empty());
    frames(1, 1.0f / 30);
    EXPECT_EQ(seen, (std::vector<std::string>{"{7,8} hidden", "{7,8} shown"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}
