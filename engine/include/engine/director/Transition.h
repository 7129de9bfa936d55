#pragma once

#include "engine/core/Color.h"
#include "engine/node/Scene.h"

namespace engine {

enum class TransitionKind {
    SlideInFromTop,
    SlideInFromBottom,
    SlideInFromLeft,
    SlideInFromRight,
    Fade,          // through a colour, black unless given
    FlipUpOver,    // around the horizontal axis
    FlipDownOver,
    FlipLeftOver,  // around the vertical axis
    FlipRightOver,
    TurnOffTiles,
};

const char* transitionKindName(TransitionKind kind);

// The scene the director runs while switching: it wraps the incoming scene. It is not a
// game scene. At the switch the outgoing scene gets exit-transition-started and the
// incoming scene enter; after `duration` of scaled time the director finishes the switch
// at its next step (outgoing exit, plus cleanup for a replace; incoming enter-finished).
class Transition : public Scene {
public:
    static Transition* create(TransitionKind kind, float duration, Scene* incoming,
                              const Rgb8& color = colors::black);
    bool initWithScene(TransitionKind kind, float duration, Scene* incoming, const Rgb8& color);
    ~Transition() override;

    bool isTransition() const override { return true; }
    TransitionKind kind() const { return kind_; }
    float duration() const { return duration_; }
    const Rgb8& color() const { return color_; }
    Scene* incoming() const { return incoming_; }
    Scene* outgoing() const { return outgoing_; }
    float elapsed() const { return elapsed_; }
    // Progress in [0, 1].
    float progress() const;
    bool isFinished() const { return finished_; }

    // --- Driven by the director
    // The switch begins: outgoing may be null (the first scene).
    void begin(Scene* outgoing);
    // Accumulates scaled time; asks the director to finish once the duration has passed.
    void update(float dt) override;
    // Resets what the switch moved on the two scenes.
    void restoreScenes();

    // Draws the outgoing scene, then the incoming one.
    void visit(DrawRecorder* recorder, const AffineTransform& parentToWorld) override;
    using Node::visit;

private:
    void applyProgress(float t);

    TransitionKind kind_ = TransitionKind::Fade;
    float duration_ = 0;
    Rgb8 color_ = colors::black;
    Scene* incoming_ = nullptr;  // retained
    Scene* outgoing_ = nullptr;  // retained
    float elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace engine
