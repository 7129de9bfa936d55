/*
 * Owns the scene stack and drives each frame. Calls such as replaceScene or popScene queue a
 * request instead of acting at once; applyPending carries the queue out at the start of the next
 * active step, so scenes aren't swapped in the middle of an update. A Transition sits on the stack
 * as the running scene until it reports itself done, and is then exchanged for its incoming scene.
 * Both the stack and the queue hold one reference per scene entry, and code that removes an entry
 * has to release it.
 */
#include "engine/director/Director.h"

#include <sstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/director/Transition.h"
#include "engine/director/View.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
const Size kDefaultWindow(640, 960);

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}
}  // namespace

Director& Director::shared() {
    static Director* director = [] {
        auto* d = new Director();
        registerTestReset("Director", [d] { d->resetForTests(); });
        return d;
    }();
    return *director;
}

// --- View and timing

void Director::setView(View* view) {
    assignRetained(view_, view);
    Journal::shared().record("director", "setView", {{"present", view ? "true" : "false"}});
}

void Director::setContentScaleFactor(float scale) { contentScale_ = scale; }

Size Director::windowSize() const { return view_ ? view_->designSize() : kDefaultWindow; }

Size Director::windowSizeInPixels() const {
    const Size w = windowSize();
    return Size(w.width * contentScale_, w.height * contentScale_);
}

Size Director::visibleSize() const { return view_ ? view_->visibleSize() : kDefaultWindow; }
Vec2 Director::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Vec2(); }

void Director::setDisplayStats(bool on) {
    displayStats_ = on;
    Journal::shared().record("director", "displayStats", {{"on", on ? "true" : "false"}});
}

void Director::setAnimationInterval(double seconds) {
    interval_ = seconds;
    Journal::shared().record("director", "animationInterval", {{"seconds", number(seconds)}});
}

void Director::stopAnimation() {
    animating_ = false;
    Journal::shared().record("director", "stopAnimation");
}

void Director::startAnimation() {
    animating_ = true;
    Journal::shared().record("director", "startAnimation");
}

void Director::purgeCachedData() {
    Journal::shared().record("director", "purgeCachedData");
    // Iterates over a copy, because a hook may call addPurgeHook and change the vector during the
    // loop.
    auto hooks = purgeHooks_;
    for (auto& h : hooks) h.second();
    Files::shared().purgeCache();
}

void Director::addPurgeHook(const std::string& name, std::function<void()> hook) {
    // One hook per name: registering a name again swaps the function and keeps its place in the
    // order.
    for (auto& h : purgeHooks_)
        if (h.first == name) {
            h.second = std::move(hook);
            return;
        }
    purgeHooks_.emplace_back(name, std::move(hook));
}

// --- Requests

void Director::record(const char* op, const Scene* scene) {
    if (!Journal::shared().enabled()) return;  // the class names cost a demangling each
    Journal::Fields fields;
    if (scene) {
        if (auto* t = dynamic_cast<const Transition*>(scene)) {
            fields.emplace_back("scene", t->incoming()->className());
            fields.emplace_back("transition", transitionKindName(t->kind()));
            fields.emplace_back("duration", number(t->duration()));
        } else {
            fields.emplace_back("scene", scene->className());
        }
    }
    Journal::shared().record("director", op, std::move(fields));
}

void Director::request(Op op, Scene* scene, int level) {
    // The queue's own reference, given back in applyPending. Taking it first also covers replacing
    // a pending scene with itself: the release below then can't drop the last reference.
    if (scene) scene->retain();
    // Two replaces in a row collapse into one: replace A, replace B leaves only B. With a push
    // between them all three stay queued, since the order matters.
    if (op == Op::Replace && !pending_.empty() && pending_.back().op == Op::Replace) {
        // The earlier pending scene never enters.
        pending_.back().scene->release();
        pending_.back().scene = scene;
        return;
    }
    pending_.push_back(Request{op, scene, level});
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    record("run", scene);
    request(Op::Run, scene, 0);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    record("replace", scene);
    request(Op::Replace, scene, 0);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    record("push", scene);
    request(Op::Push, scene, 0);
}

void Director::popScene() {
    record("pop", nullptr);
    request(Op::Pop, nullptr, 0);
}

void Director::popToRootScene() {
    record("popToRoot", nullptr);
    request(Op::PopToLevel, nullptr, 1);
}

void Director::popToSceneStackLevel(int level) {
    Journal::shared().record("director", "popToLevel", {{"level", std::to_string(level)}});
    request(Op::PopToLevel, nullptr, level);
}

void Director::end() {
    record("end", nullptr);
    request(Op::End, nullptr, 0);
}

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back(); }

Scene* Director::pendingScene() const {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (it->scene) return it->scene;
    return nullptr;
}

bool Director::isInTransition() const {
    Scene* running = runningScene();
    return running && running->isTransition();
}

void Director::requestTransitionFinish(Transition* transition) {
    // Called from inside Transition::update, so it just leaves a mark and lets applyPending tear
    // the transition down later. A transition that is no longer running is ignored.
    if (transition && transition == runningScene()) finishing_ = transition;
}

// --- Applying

void Director::applyPending() {
    if (finishing_) finishTransition();
    std::vector<Request> requests;
    // Lifecycle callbacks may request more scene changes while this loop runs. Swapping the queue
    // out leaves those for the next step and keeps the vector being walked unchanged.
    requests.swap(pending_);
    for (size_t i = 0; i < requests.size(); ++i) {
        // Requests behind an End are not applied, but their scenes still have to be released.
        if (!ended_) apply(requests[i]);
        if (requests[i].scene) requests[i].scene->release();
    }
}

void Director::apply(const Request& r) {
    // A new change completes a switch still in progress first.
    if (isInTransition()) finishTransition();
    Scene* outgoing = runningScene();
    switch (r.op) {
        case Op::Run:
        case Op::Replace: {
            if (r.op == Op::Run && outgoing) Log::error(Log::engineTag(), "runWithScene with a scene running; replacing it");
            // The stack's reference is taken before the outgoing one is released, so replacing a
            // scene with itself can't destroy it.
            r.scene->retain();
            if (outgoing) {
                stack_.back() = r.scene;
            } else {
                stack_.push_back(r.scene);
            }
            enterScene(r.scene, outgoing, true);
            // Must follow enterScene: by then a transition has retained the outgoing scene in
            // begin, and a plain switch has finished its exit calls.
            if (outgoing) outgoing->release();
            break;
        }
        case Op::Push:
            r.scene->retain();
            stack_.push_back(r.scene);
            enterScene(r.scene, outgoing, false);
            break;
        case Op::Pop:
            if (stack_.size() <= 1) {
                applyEnd();
            } else {
                popDownTo(stack_.size() - 1);
            }
            break;
        case Op::PopToLevel:
            if (r.level <= 0) {
                applyEnd();
            } else if (static_cast<size_t>(r.level) < stack_.size()) {
                // Four scenes and level 2 remove the top two; a level of 4 or more changes
                // nothing.
                popDownTo(static_cast<size_t>(r.level));
            }
            break;
        case Op::End: applyEnd(); break;
    }
}

void Director::enterScene(Scene* incoming, Scene* outgoing, bool cleanupOutgoing) {
    // Callbacks may drop references to the outgoing scene, so it is held until the last call on
    // it.
    RetainGuard keepOut(outgoing);
    if (auto* t = dynamic_cast<Transition*>(incoming)) {
        // Remembered for finishTransition: a scene that was pushed over must not be cleaned up,
        // because a pop will enter it again.
        transitionIsPush_ = !cleanupOutgoing;
        if (Journal::shared().enabled())
            Journal::shared().record("director", "transitionBegin",
                                     {{"transition", transitionKindName(t->kind())}, {"scene", t->incoming()->className()}});
        TouchDispatcher::shared().setTransitionGate(true);
        t->onEnter();
        if (outgoing) outgoing->onExitTransitionDidStart();
        // Only the first half of the switch happens here. The outgoing scene's onExit and the
        // incoming scene's onEnterTransitionDidFinish wait for finishTransition.
        t->begin(outgoing);
        t->incoming()->onEnter();
        return;
    }
    if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (cleanupOutgoing) outgoing->cleanup();
    }
    if (Journal::shared().enabled()) Journal::shared().record("director", "running", {{"scene", incoming->className()}});
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::finishTransition() {
    finishing_ = nullptr;
    auto* t = dynamic_cast<Transition*>(runningScene());
    if (!t) return;
    // Swapping the stack slot releases the transition, whose destructor drops both scenes. These
    // guards keep it and the outgoing scene alive for the calls below.
    RefPtr<Transition> keep(t);
    RefPtr<Scene> out(t->outgoing());
    Scene* in = t->incoming();
    // Undoes offsets and scales left by the animation, which matters when a new request cuts the
    // transition off halfway.
    t->restoreScenes();
    in->retain();
    stack_.back() = in;
    t->release();  // the stack's reference
    if (Journal::shared().enabled()) Journal::shared().record("director", "running", {{"scene", in->className()}});
    if (out) {
        out->onExit();
        if (!transitionIsPush_) out->cleanup();
    }
    t->onExit();
    t->cleanup();
    TouchDispatcher::shared().setTransitionGate(false);
    in->onEnterTransitionDidFinish();
}

void Director::popDownTo(size_t depth) {
    Scene* top = stack_.back();
    RetainGuard keepTop(top);
    top->onExitTransitionDidStart();
    top->onExit();
    // Only the top scene got exit calls above; those beneath already exited when they were
    // covered, so they need just cleanup and release.
    while (stack_.size() > depth) {
        Scene* s = stack_.back();
        stack_.pop_back();
        s->cleanup();
        s->release();
    }
    Scene* below = stack_.back();
    if (Journal::shared().enabled()) Journal::shared().record("director", "running", {{"scene", below->className()}});
    below->onEnter();
    below->onEnterTransitionDidFinish();
}

void Director::applyEnd() {
    if (Scene* top = runningScene()) {
        RetainGuard keep(top);
        top->onExitTransitionDidStart();
        top->onExit();
    }
    clearStack();
    ended_ = true;
    Journal::shared().record("director", "ended");
}

void Director::clearStack() {
    std::vector<Scene*> stack;
    stack.swap(stack_);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        (*it)->cleanup();
        (*it)->release();
    }
}

// --- The frame

void Director::step() { step(static_cast<float>(interval_)); }

void Director::step(float dt) {
    if (!animating_ || ended_) return;
    // The clock moves by the raw dt while the scheduler gets the scaled one: dt 0.1 at time scale
    // 0.5 advances them by 0.1 and 0.05.
    if (advancesClock_ && Clock::isManual()) Clock::advance(dt);
    applyPending();
    const float scaled = dt * Scheduler::shared().timeScale();
    Scheduler::shared().tick(scaled);
    MainThreadQueue::shared().drain();
    // Comes last, so objects autoreleased during the scene changes, the tick and the queued tasks
    // stay usable until the frame ends.
    AutoreleasePool::drainMain();
    ++frames_;
}

void Director::resetForTests() {
    // No lifecycle calls: the other singletons are being reset around us.
    std::vector<Request> pending;
    // Both lists are emptied before any release, so a destructor that queries the director finds
    // no dangling scene pointers.
    pending.swap(pending_);
    std::vector<Scene*> stack;
    stack.swap(stack_);
    finishing_ = nullptr;
    for (auto& r : pending)
        if (r.scene) r.scene->release();
    for (Scene* s : stack) s->release();
    safeRelease(view_);
    contentScale_ = 1.0f;
    displayStats_ = false;
    interval_ = 1.0 / 30;
    animating_ = true;
    ended_ = false;
    advancesClock_ = false;
    frames_ = 0;
    transitionIsPush_ = false;
}

}  // namespace engine
