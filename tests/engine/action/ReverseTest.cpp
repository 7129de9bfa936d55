/*
 * Checks which actions can be reversed and that the reverse really retraces the forward run. A
 * table of factories drives the round trips: each action and its reverse run as one sequence, and
 * the node is compared before and after. Another table lists the kinds that have to answer null.
 * The last tests look at half-way points, where a reverse could end correctly and still have taken
 * a different path.
 */
#include <functional>

#include "ActionFixture.h"
#include "engine/action/Bezier.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Fade.h"
#include "engine/action/Jump.h"
#include "engine/action/Loop.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/Place.h"
#include "engine/action/Repeat.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Tint.h"
#include "engine/action/Visibility.h"
#include "engine/core/Guard.h"

using namespace engine;

namespace {

struct Snapshot {
    Vec2 position;
    float rotation, scaleX, scaleY;
    uint8_t opacity;
    Rgb8 color;
    bool operator==(const Snapshot& o) const {
        return position == o.position && rotation == o.rotation && scaleX == o.scaleX && scaleY == o.scaleY &&
               opacity == o.opacity && color == o.color;
    }
};

Snapshot snap(RgbaNode* n) {
    return {n->getPosition(), n->getRotation(), n->getScaleX(), n->getScaleY(), n->getOpacity(), n->getColor()};
}

// Holds a factory instead of an action, so the action is made inside the test that runs it, where
// the autorelease pool and the scene are in place.
struct ReverseCase {
    const char* label;
    std::function<FiniteTimeAction*()> make;
};

// Each runs from the start state and back again through its reverse.
const ReverseCase kReversible[] = {
    {"move by", [] { return Move::createBy(1, {30, -20}); }},
    {"jump by", [] { return Jump::createBy(1, {40, 0}, 25, 3); }},
    {"bezier by", [] { return Bezier::createBy(1, {0, 50}, {50, 50}, {60, 10}); }},
    {"rotate by", [] { return Rotate::createBy(1, -270); }},
    {"scale by", [] { return Scale::createBy(1, 2, 0.5f); }},
    {"tint by", [] { return Tint::createBy(1, -100, -50, -25); }},
    {"delay", [] { return Delay::create(1); }},
    {"sequence", [] { return Sequence::create({Move::createBy(0.5f, {10, 0}), Rotate::createBy(0.5f, 45)}); }},
    {"parallel", [] { return Parallel::create({Move::createBy(1, {10, 0}), Scale::createBy(0.5f, 4)}); }},
    {"eased", [] { return Eased::create(Move::createBy(1, {50, 0}), Easing::elasticOut()); }},
};

}  // namespace

TEST_F(ActionTest, ReversibleKindsReturnToTheStart) {
    for (const auto& c : kReversible) {
        SCOPED_TRACE(c.label);
        node->setPosition(100, 50);
        // Grey 200 leaves room for the tint: it goes to 100, 150 and 175 and back. A channel that
        // hit 0 or 255 would have its change cut short and could not show a full round trip.
        node->setColor(Rgb8{200, 200, 200});
        // The node is shared by all cases and only position and colour are reset, so the
        // comparison is with this case's own starting state.
        const Snapshot start = snap(node);
        FiniteTimeAction* forward = c.make();
        // The reverse is made before the forward action has ever run, so it cannot rely on start
        // values captured from a node.
        auto* back = dynamic_cast<FiniteTimeAction*>(forward->reverse());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->duration(), forward->duration());
        node->runAction(Sequence::create({forward, back}));
        // Both halves last 2 s together. After the first pass at t = 0, eleven steps of 0.25 s
        // give 2.75 s, enough to finish.
        frames(12, 0.25f);
        const Snapshot end = snap(node);
        EXPECT_NEAR(end.position.x, start.position.x, 1e-3f);
        EXPECT_NEAR(end.position.y, start.position.y, 1e-3f);
        EXPECT_NEAR(end.rotation, start.rotation, 1e-3f);
        EXPECT_NEAR(end.scaleX, start.scaleX, 1e-5f);
        EXPECT_NEAR(end.scaleY, start.scaleY, 1e-5f);
        EXPECT_EQ(end.color, start.color);
    }
}

TEST_F(ActionTest, FadeInAndFadeOutReverseEachOther) {
    auto* out = Fade::createIn(1)->reverse();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->kind(), "FadeOut");
    EXPECT_EQ(Fade::createOut(1)->reverse()->kind(), "FadeIn");
}

// Covers moves to fixed targets, instant actions, Repeat and Loop. The last two rows show that the
// answer passes through wrappers: one step without a reverse makes the whole sequence answer null,
// and an eased action depends on the action it wraps.
TEST_F(ActionTest, KindsWithoutAReverseAnswerNull) {
    const std::pair<const char*, std::function<Action*()>> kinds[] = {
        {"move to", [] { return Move::createTo(1, {0, 0}); }},
        {"jump to", [] { return Jump::createTo(1, {0, 0}, 10, 1); }},
        {"rotate to", [] { return Rotate::createTo(1, 0); }},
        {"scale to", [] { return Scale::createTo(1, 2); }},
        {"fade to", [] { return Fade::createTo(1, 9); }},
        {"tint to", [] { return Tint::createTo(1, Rgb8{1, 2, 3}); }},
        {"place", [] { return Place::create({0, 0}); }},
        {"show", [] { return Visibility::createShow(); }},
        {"call-back", [] { return CallBack::create([] {}); }},
        {"repeat", [] { return Repeat::create(Move::createBy(1, {1, 0}), 2); }},
        {"loop", [] { return Loop::create(Move::createBy(1, {1, 0})); }},
        {"sequence with a move to", [] { return Sequence::create({Move::createBy(1, {1, 0}), Move::createTo(1, {0, 0})}); }},
        {"eased move to", [] { return Eased::create(Move::createTo(1, {0, 0}), Easing::in(2)); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.first);
        EXPECT_EQ(k.second()->reverse(), nullptr);
    }
}

TEST_F(ActionTest, ReversedEasedActionRetracesTheCurve) {
    // The reference keeps the eased action alive after it has finished, because reverse() is
    // called on it once the runner is done with it.
    RefPtr<Eased> eased = Eased::create(Move::createBy(1, {100, 0}), Easing::in(3));
    node->runAction(eased.get());
    frames(4, 0.25f);  // t = 0.75
    // With rate 3 the position is 100 + 100 · 0.75³, about 142.19.
    const float forwardAt75 = node->getPositionX();
    frames(1, 0.25f);
    node->runAction(eased->reverse());
    frames(2, 0.25f);  // t = 0.25 of the way back
    // At t = 0.25 of the way back, the curve has to be read at 0.75. Reversing only the move and
    // keeping the curve would give 200 - 100 · 0.25³, about 198.4, so the curve itself must be
    // mirrored.
    EXPECT_NEAR(node->getPositionX(), forwardAt75, 1e-3f);
}

TEST_F(ActionTest, ReversedParallelRunsItsShorterActionsLast) {
    // Going forward, the turn fills the first 0.5 s and the second half only moves. Retracing that
    // means moving alone first, so the reverse has to hold the turn back for 0.5 s.
    auto* both = Parallel::create({Move::createBy(1, {100, 0}), Rotate::createBy(0.5f, 90)});
    node->runAction(Sequence::create({both, both->reverse()}));
    // Uses up the pass that applies t = 0, so the steps below count in full.
    frames(1, 0);
    frames(1, 1);  // forward done: moved and turned
    EXPECT_EQ(node->getRotation(), 90);
    frames(1, 0.5f);  // half way back: the turn has not begun to unwind
    EXPECT_EQ(node->getPositionX(), 150);
    EXPECT_EQ(node->getRotation(), 90);
    frames(1, 0.5f);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getRotation(), 0);
}
