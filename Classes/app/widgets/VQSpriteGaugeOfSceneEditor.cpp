#include "app/widgets/VQSpriteGaugeOfSceneEditor.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/VQSpriteGaugeOfSceneEditorDelegate.h"
#include "engine/core/Guard.h"

namespace {

// The ratios come from server numbers; NaN and infinities would never let the animation end.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

VQSpriteGaugeOfSceneEditor* VQSpriteGaugeOfSceneEditor::create() {
    return engine::createWith<VQSpriteGaugeOfSceneEditor>();
}

engine::NodeLoader* VQSpriteGaugeOfSceneEditor::loader() {
    return engine::NodeLoaderFor<VQSpriteGaugeOfSceneEditor>::loader();
}

void VQSpriteGaugeOfSceneEditor::takePlacement() {
    if (placed_) return;
    placed_ = true;
    placedSize_ = getContentSize();
    placedScaleX_ = getScaleX();
    scaleMode_ = placedScaleX_ > 1.0f;
}

void VQSpriteGaugeOfSceneEditor::onEnter() {
    engine::Sprite::onEnter();
    takePlacement();
}

void VQSpriteGaugeOfSceneEditor::onExit() {
    pauseAnimation();
    engine::Sprite::onExit();
}

void VQSpriteGaugeOfSceneEditor::updateGauge() {
    takePlacement();
    if (scaleMode_)
        setScaleX(placedScaleX_ * now_);
    else
        setContentSize(engine::Size(placedSize_.width * now_, placedSize_.height));
}

void VQSpriteGaugeOfSceneEditor::setGaugePerStart(float ratio) {
    start_ = now_ = std::clamp(finiteOrZero(ratio), 0.0f, MAX_PER_VALUE);
    updateGauge();
}

// Below 0 the end time would lie behind the start and every frame would count as a wrap.
void VQSpriteGaugeOfSceneEditor::setGaugePerAdd(float ratio) { add_ = std::max(0.0f, finiteOrZero(ratio)); }

void VQSpriteGaugeOfSceneEditor::setAnimationSpeedPer(float seconds) {
    if (seconds > 0 && std::isfinite(seconds)) speed_ = seconds;
}

void VQSpriteGaugeOfSceneEditor::setAnimationAutoLoopByMax(bool loop) {
    if (!animating_) autoLoop_ = loop;
}

void VQSpriteGaugeOfSceneEditor::runAnimation() {
    if (animating_) return;
    animating_ = true;
    if (now_ >= MAX_PER_VALUE) now_ = 0;
    updateGauge();
    scheduleUpdate();
}

void VQSpriteGaugeOfSceneEditor::pauseAnimation() {
    unscheduleUpdate();
    animating_ = false;
}

void VQSpriteGaugeOfSceneEditor::update(float dt) {
    engine::RetainGuard keep(this);  // a delegate may take the gauge off the stage
    const float end = add_ * speed_;
    elapsed_ = std::fmin(elapsed_ + dt, end);
    const float ratio = std::fmod(elapsed_ + speed_ * start_, speed_) / speed_;
    now_ = ratio < now_ ? MAX_PER_VALUE : ratio;  // below the shown ratio: it has wrapped
    updateGauge();
    if (now_ >= MAX_PER_VALUE) {
        if (delegate_) delegate_->onGaugeMax(this);
        if (!animating_) return;  // the delegate paused or finished it: its ratio stands
        if (autoLoop_)
            now_ = 0;
        else
            pauseAnimation();
    } else if (elapsed_ >= end) {  // elapsed / speed reached add, without a rounding gap
        finishAnimation();
    }
}

void VQSpriteGaugeOfSceneEditor::finishAnimation() {
    const float end = add_ * speed_;
    if (!animating_ && elapsed_ >= end) return;
    now_ = std::fmod(start_ + add_, MAX_PER_VALUE);
    elapsed_ = end;
    updateGauge();
    unscheduleUpdate();
    animating_ = false;  // before the delegate, so it may start another animation
    if (delegate_) delegate_->onGaugeAnimationEnd(this);
}
