/*
 * Plays the switch between two scenes as a scene of its own, holding a reference to each. The
 * Director calls begin to hand over the outgoing scene; update then advances the elapsed time and,
 * once the duration is reached, asks the Director to finish. Slides and flips work by moving or
 * scaling the scenes, so restoreScenes has to undo that before they are used normally, while Fade
 * and TurnOffTiles take effect only in visit.
 */
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/node/DrawRecorder.h"

namespace engine {

const char* transitionKindName(TransitionKind kind) {
    switch (kind) {
        case TransitionKind::SlideInFromTop: return "slideInFromTop";
        case TransitionKind::SlideInFromBottom: return "slideInFromBottom";
        case TransitionKind::SlideInFromLeft: return "slideInFromLeft";
        case TransitionKind::SlideInFromRight: return "slideInFromRight";
        case TransitionKind::Fade: return "fade";
        case TransitionKind::FlipUpOver: return "flipUpOver";
        case TransitionKind::FlipDownOver: return "flipDownOver";
        case TransitionKind::FlipLeftOver: return "flipLeftOver";
        case TransitionKind::FlipRightOver: return "flipRightOver";
        case TransitionKind::TurnOffTiles: return "turnOffTiles";
    }
    return "?";
}

Transition* Transition::create(TransitionKind kind, float duration, Scene* incoming, const Rgb8& color) {
    auto* t = new Transition();
    if (!t->initWithScene(kind, duration, incoming, color)) {
        t->release();
        return nullptr;
    }
    return autoreleased(t);
}

bool Transition::initWithScene(TransitionKind kind, float duration, Scene* incoming, const Rgb8& color) {
    // A transition can't be nested in another: the Director finishes one by putting incoming_ on
    // the stack as an ordinary scene.
    if (!incoming || incoming->isTransition() || !Scene::init()) return false;
    kind_ = kind;
    duration_ = std::max(0.0f, duration);
    color_ = color;
    assignRetained(incoming_, incoming);
    return true;
}

Transition::~Transition() {
    safeRelease(incoming_);
    safeRelease(outgoing_);
}

float Transition::progress() const { return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f; }

void Transition::begin(Scene* outgoing) {
    assignRetained(outgoing_, outgoing);
    elapsed_ = 0;
    finished_ = false;
    // Puts the scenes in their starting pose, so the incoming one isn't drawn in its final place
    // before the first update.
    applyProgress(0);
    scheduleUpdate();
}

void Transition::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    applyProgress(progress());
    if (elapsed_ >= duration_) {
        // Updates may still arrive before the Director finishes the switch; the flag keeps them
        // from asking again.
        finished_ = true;
        Director::shared().requestTransitionFinish(this);
    }
}

void Transition::applyProgress(float t) {
    const Size window = getContentSize();
    switch (kind_) {
        // With a window 960 high, t = 0 gives 960, t = 0.25 gives 720 and t = 1 lands at 0.
        case TransitionKind::SlideInFromTop: incoming_->setPosition(0, window.height * (1 - t)); break;
        case TransitionKind::SlideInFromBottom: incoming_->setPosition(0, -window.height * (1 - t)); break;
        case TransitionKind::SlideInFromLeft: incoming_->setPosition(-window.width * (1 - t), 0); break;
        case TransitionKind::SlideInFromRight: incoming_->setPosition(window.width * (1 - t), 0); break;
        case TransitionKind::FlipUpOver:
        case TransitionKind::FlipDownOver:
        case TransitionKind::FlipLeftOver:
        case TransitionKind::FlipRightOver: {
            // The outgoing scene folds away in the first half, the incoming unfolds in the second.
            const bool vertical = kind_ == TransitionKind::FlipLeftOver || kind_ == TransitionKind::FlipRightOver;
            // Falls from 1 to 0 and rises back: t = 0.25 gives 0.5, t = 0.5 gives 0 and t = 0.75
            // gives 0.5.
            const float fold = t < 0.5f ? 1 - 2 * t : 2 * t - 1;
            Scene* shown = t < 0.5f ? outgoing_ : incoming_;
            Scene* hidden = t < 0.5f ? incoming_ : outgoing_;
            // outgoing_ is null when the transition opens the very first scene.
            if (shown) vertical ? shown->setScaleX(fold) : shown->setScaleY(fold);
            if (hidden) vertical ? hidden->setScaleX(0) : hidden->setScaleY(0);
            break;
        }
        case TransitionKind::Fade:
        case TransitionKind::TurnOffTiles: break;
    }
}

void Transition::restoreScenes() {
    for (Scene* s : {incoming_, outgoing_}) {
        if (!s) continue;
        s->setPosition(0, 0);
        s->setScale(1);
    }
}

void Transition::visit(DrawRecorder* recorder, const AffineTransform& parentToWorld) {
    if (!recorder) return;
    const float t = progress();
    const bool sliding = kind_ == TransitionKind::SlideInFromTop || kind_ == TransitionKind::SlideInFromBottom ||
                         kind_ == TransitionKind::SlideInFromLeft || kind_ == TransitionKind::SlideInFromRight;
    // In a slide both scenes are visible and the incoming is drawn over the outgoing. The other
    // kinds cut from one to the other at the midpoint.
    if (outgoing_ && (sliding || t < 0.5f)) outgoing_->visit(recorder, parentToWorld);
    if (sliding || t >= 0.5f) incoming_->visit(recorder, parentToWorld);
    if (kind_ == TransitionKind::Fade) {
        // The colour is fully opaque at the midpoint.
        const float cover = t < 0.5f ? 2 * t : 2 * (1 - t);
        // t = 0.25 gives a cover of 0.5 and an opacity of 127.
        recorder->add(this, "fade", parentToWorld, static_cast<unsigned char>(255 * cover));
    }
}

}  // namespace engine
