/*
 * Keeps a tree of retained nodes and gives each its place, lifecycle and drawing. Children stay
 * sorted by z, then by arrival, which visit relies on to draw negative z behind the parent and the
 * others in front. Adding and removing run the stage callbacks, and these pause or resume the
 * node's timers and actions in the shared Scheduler and ActionRunner. Changes of structure or
 * visibility stamp a shared revision. Transforms are computed afresh from the stored fields on
 * request.
 */
#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/input/Touch.h"
#include "engine/node/DrawRecorder.h"
#include "engine/node/TypeName.h"
#include "engine/platform/Log.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {
unsigned long long g_arrival = 0;
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// Children may change the list from inside their callbacks: walk a retained copy.
template <class Fn>
void forEachChild(const std::vector<Node*>& children, Fn fn) {
    if (children.empty()) return;
    std::vector<RefPtr<Node>> copy(children.begin(), children.end());
    for (auto& child : copy) fn(child.get());
}
}  // namespace

unsigned long long Node::s_treeRevision = 0;

Node* Node::create() { return createWith<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node through another owner, so its parent pointer is cleared before
    // the tree's reference is dropped.
    for (Node* child : children_) {
        child->setParent(nullptr);
        child->release();
    }
    safeRelease(userObject_);
    safeRelease(timelineLink_);
}

bool Node::init() { return true; }

// --- Properties

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}
void Node::setIgnoresAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setSkewX(float degrees) { skewX_ = degrees; }
void Node::setSkewY(float degrees) { skewY_ = degrees; }
void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // markChanged goes first so that revealRevision_ takes the new number, not the previous one.
    markChanged();
    if (visible) revealRevision_ = s_treeRevision;
}

void Node::setLocalZOrder(int z) {
    // The parent's list is sorted by z, so an attached node must be moved by its parent; setting
    // z_ alone would break the order insertChild searches in.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

void Node::setUserObject(RefObject* object) { assignRetained(userObject_, object); }

std::string Node::className() const { return typeName(typeid(*this)); }

// --- Children

void Node::markChanged() {
    ++s_treeRevision;
    // Stamps this node and its ancestors with one new number, so comparing a node's
    // subtreeRevision_ with a remembered value tells whether something below it changed. Moves,
    // scaling and rotation do not stamp.
    for (Node* n = this; n; n = n->parent_) n->subtreeRevision_ = s_treeRevision;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = ++g_arrival;
    // upper_bound places the child after its equals: with z values 0, 0, 5 a new 0 lands at index
    // 2. The list must already be sorted, and taking a reference is left to the caller.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->z_; });
    children_.insert(at, child);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child || child == this) {
        Log::error(Log::engineTag(), "addChild: refused a null or self child");
        return;
    }
    if (child->parent_) {
        Log::error(Log::engineTag(), "addChild: " + child->className() + " already has a parent");
        return;
    }
    // The list owns one reference, dropped again in detachChild, removeAllChildren or the
    // destructor.
    child->retain();
    child->tag_ = tag;
    child->setParent(this);
    insertChild(child, z);
    child->markChanged();
    child->revealRevision_ = s_treeRevision;
    // With the parent off stage nothing runs here; the child enters later, with the parent's
    // onEnter. The guard holds the child in case its own callback removes it.
    if (onStage_) {
        RetainGuard guard(child);
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// index must be valid. The exit callbacks and cleanup run while the child is still in the list
// with its parent set, and the guard keeps it alive until this method ends.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    RetainGuard guard(child);
    if (child->onStage_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The callbacks may have moved the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    // Whoever took it out has released the tree's reference too; a second release would be one too
    // many.
    if (it == children_.end()) return;
    children_.erase(it);
    child->setParent(nullptr);
    markChanged();
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // The parent's reference may be the last one, so the node can be gone when this returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> copy;
    // Emptying the list first means that a callback which removes its own node finds nothing and
    // cannot release it twice, and that children added by callbacks survive the loop.
    copy.swap(children_);
    if (!copy.empty()) markChanged();
    for (Node* child : copy) {
        if (child->onStage_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
        child->release();
    }
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Already last among its equals: the order stays as it is, and so does the tree's
    // revision (icons re-sort themselves on every frame, mostly to where they are).
    if (child->z_ == z && (it + 1 == children_.end() || (*(it + 1))->z_ > z)) {
        child->arrival_ = ++g_arrival;
        return;
    }
    children_.erase(it);
    insertChild(child, z);
    // An order change, told to this node alone: the ancestors' subtrees hold the same nodes.
    childrenSortRevision_ = ++s_treeRevision;
}

// --- Lifecycle

void Node::onEnter() {
    forEachChild(children_, [](Node* child) { child->onEnter(); });
    resumeSchedulerAndActions();
    onStage_ = true;
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Mirrors onEnter: this node is paused and off stage before its children leave, whereas there
    // the children enter first.
    pauseSchedulerAndActions();
    onStage_ = false;
    forEachChild(children_, [](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    // Leaving the stage merely pauses timers and actions; cleanup drops them for the whole
    // subtree. A child removed without it takes them up again when it re-enters.
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(children_, [](Node* child) { child->cleanup(); });
}

// --- Actions

Action* Node::runAction(Action* action) {
    if (!action) {
        Log::error(Log::engineTag(), "runAction: null action on " + className());
        return nullptr;
    }
    ActionRunner::shared().addAction(action, this, !onStage_);
    return action;
}

void Node::stopAllActions() { ActionRunner::shared().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionRunner::shared().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionRunner::shared().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionRunner::shared().getActionByTag(tag, this); }
size_t Node::numberOfRunningActions() const { return ActionRunner::shared().numberOfRunningActionsInTarget(this); }

// --- Schedules

void Node::scheduleUpdate(int priority) { Scheduler::shared().scheduleUpdate(this, priority, !onStage_); }
void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, TimerFn fn, float interval, unsigned times, float delay) {
    Scheduler::shared().schedule(this, key, std::move(fn), interval, times, delay, !onStage_);
}

void Node::scheduleOnce(const std::string& key, TimerFn fn, float delay) { schedule(key, std::move(fn), 0, 1, delay); }
void Node::unschedule(const std::string& key) { Scheduler::shared().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::shared().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { Scheduler::shared().unscheduleAll(this); }

void Node::pauseSchedulerAndActions() {
    Scheduler::shared().pauseTarget(this);
    ActionRunner::shared().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Scheduler::shared().resumeTarget(this);
    ActionRunner::shared().resumeTarget(this);
}

// --- Geometry

AffineTransform Node::nodeToParentTransform() const {
    const Vec2 ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    if (ignoreAnchor_) {
        // A 100 by 50 node anchored at its middle with position (10, 20) gets the pivot (60, 45):
        // its corner sits at (10, 20) at scale 1, but at (-40, -5) at scale 2.
        x += ap.x;
        y += ap.y;
    }
    // Clockwise in a y-up space.
    const float rad = -rotation_ * kRadiansPerDegree;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float tanX = std::tan(skewX_ * kRadiansPerDegree);
    const float tanY = std::tan(skewY_ * kRadiansPerDegree);
    // R * K * S, with K = [1 tanX; tanY 1].
    AffineTransform m;
    const float k_a = scaleX_, k_b = tanY * scaleX_, k_c = tanX * scaleY_, k_d = scaleY_;
    // a and b are the image of the x axis, c and d that of the y axis. Rotation by 90 gives a = 0,
    // b = -1: x now points down, which is clockwise.
    m.a = cs * k_a - sn * k_b;
    m.b = sn * k_a + cs * k_b;
    m.c = cs * k_c - sn * k_d;
    m.d = sn * k_c + cs * k_d;
    // Pivot on the anchor: p -> M (p - ap) + (x, y).
    m.tx = x - (m.a * ap.x + m.c * ap.y);
    m.ty = y - (m.b * ap.x + m.d * ap.y);
    return m;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Rect Node::boundingBox() const {
    // Covers the node's own content in the parent's space; children reaching beyond it do not
    // count.
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location()) : Vec2();
}

// --- Drawing

void Node::visit(DrawRecorder* recorder) {
    const AffineTransform toParentWorld = parent_ ? parent_->nodeToWorldTransform() : AffineTransform::identity();
    visit(recorder, toParentWorld);
}

void Node::visit(DrawRecorder* recorder, const AffineTransform& parentToWorld) {
    if (!visible_ || !recorder) return;
    const AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
    size_t i = 0;
    // Depends on the list's order: children with z -1, 0 and 3 give -1, this node, 0, 3. A hidden
    // node has returned above, and its whole subtree is skipped with it.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(recorder, toWorld);
    draw(recorder, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(recorder, toWorld);
}

void Node::draw(DrawRecorder* recorder, const AffineTransform& toWorld) { recorder->add(this, className(), toWorld); }

}  // namespace engine
