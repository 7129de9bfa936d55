#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefObject.h"
#include "engine/node/AffineTransform.h"

namespace engine {

class Action;
class DrawRecorder;
class RgbaNode;
class Touch;

// The base of everything in a scene tree: properties, children kept in (z, arrival)
// order, the enter/exit lifecycle, and the node's own actions and schedules.
//
// Defaults: anchor (0, 0), anchor used for positioning, content size 0, scale 1,
// rotation 0 (degrees, positive clockwise), visible, z 0, tag -1.
//
// The engine decides everything on the non-virtual on-stage flag (isOnStage); the
// virtual isRunning() answers that flag unless a subclass overrides it, and the engine
// itself never reads it.
class Node : public RefObject {
public:
    static constexpr int kNoTag = -1;
    static constexpr unsigned kForever = 0xFFFFFFFFu;  // timer firings without end
    using TimerFn = std::function<void(float dt)>;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- Properties
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // In units of the content size: (0.5, 0.5) is the centre.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;
    // When on, the position places the node's origin (bottom-left), not its anchor;
    // rotation and scale still pivot on the anchor.
    bool ignoresAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoresAnchorPointForPosition(bool ignore);

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    // Answers scaleX; the two differ only after setScaleX/Y.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);

    float getRotation() const { return rotation_; }  // degrees, positive clockwise
    virtual void setRotation(float degrees);
    float getSkewX() const { return skewX_; }          // degrees
    float getSkewY() const { return skewY_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);  // never enters or exits anything

    int getLocalZOrder() const { return z_; }
    // Re-sorts the parent's children as reorderChild does.
    void setLocalZOrder(int z);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Not owned.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // Retained until replaced or the node dies.
    RefObject* getUserObject() const { return userObject_; }
    void setUserObject(RefObject* object);

    std::string className() const;

    // Moves whenever any node anywhere gains, loses or reorders a child or changes its
    // visibility: a scan of a tree that finds the same number finds the same tree.
    static unsigned long long treeRevision() { return s_treeRevision; }
    // The revision of the last gain, loss or visibility change in this node's subtree
    // (itself included, as its ancestors at the time saw it), and the last time this node
    // itself was attached to a parent or shown: a scan that saw the tree at revision r needs
    // to look again only below nodes whose subtree moved after r, and to look at everything
    // below a node revealed after r. Re-sorts change no subtree's nodes and are kept apart
    // (the time bar's icons re-sort themselves on most frames): the revision of the last
    // re-sort of this node's children, for a scan to which their order matters.
    unsigned long long subtreeRevision() const { return subtreeRevision_; }
    unsigned long long revealRevision() const { return revealRevision_; }
    unsigned long long childrenSortRevision() const { return childrenSortRevision_; }

    // --- Children, in (z, arrival) order
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;  // first match in child order

    // Refused (logged) for null, self, or a child that already has a parent.
    // A child added to a node on stage is entered at once.
    void addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : kNoTag); }
    void addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }
    virtual void addChild(Node* child, int z, int tag);
    // A child on stage gets exit-transition-started and exit, then cleanup when asked,
    // then it is detached and released.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    // Gives the child a new arrival stamp: it moves last among children of equal z.
    virtual void reorderChild(Node* child, int z);

    // --- Lifecycle; overrides call the base (enter: base first; exit: base last)
    // Enters the children in order, resumes this node's actions and schedules, sets on stage.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Pauses this node's actions and schedules, clears on stage, exits the children.
    virtual void onExit();
    // Stops every action and schedule of this node and its subtree.
    virtual void cleanup();

    bool isOnStage() const { return onStage_; }
    virtual bool isRunning() const { return onStage_; }

    // --- Actions (see ActionRunner). Off stage they wait paused until enter.
    // Captures the start values at once; answers the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);      // first match
    Action* getActionByTag(int tag) const;  // first match, null when none
    size_t numberOfRunningActions() const;

    // --- Schedules (see Scheduler). Off stage they wait paused until enter.
    // Calls update(dt) every frame; priority groups run below 0, then 0, then above.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Fires fn(collected dt) each time the collected scaled time reaches the interval
    // (interval 0: every frame), after a first wait of delay; times = number of firings.
    // Scheduling an existing key again only updates its interval.
    void schedule(const std::string& key, TimerFn fn, float interval = 0, unsigned times = kForever, float delay = 0);
    void scheduleOnce(const std::string& key, TimerFn fn, float delay = 0);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // The same for a member function of the node's own class, keyed by the method.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned times = kForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule(methodKey(method), [self, method](float dt) { (self->*method)(dt); }, interval, times, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay = 0) {
        schedule(method, 0, 1, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(methodKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(methodKey(method));
    }
    // Update and every timer.
    void unscheduleAllCallbacks();
    // Both actions and schedules; the lifecycle calls these on enter and exit.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- Geometry
    // Node space to parent space: translate to position (plus the anchor offset when the
    // anchor is ignored), rotate, skew and scale around the anchor.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // The content rectangle mapped into parent space, as an axis-aligned box.
    Rect boundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- Drawing: negative-z children, the node itself, then the rest; hidden subtrees skipped.
    void visit(DrawRecorder* recorder);
    virtual void visit(DrawRecorder* recorder, const AffineTransform& parentToWorld);
    // Records this node; drawing nodes say what they draw.
    virtual void draw(DrawRecorder* recorder, const AffineTransform& toWorld);
    // This node as a colour node, or null; what a cast would answer, without the type walk
    // that opacity and colour changes otherwise pay for every parent and child.
    virtual RgbaNode* asRgbaNode() { return nullptr; }
    virtual const RgbaNode* asRgbaNode() const { return nullptr; }

protected:
    template <class M>
    static std::string methodKey(M method) {
        std::string key("#", 1);
        key.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return key;
    }

private:
    friend class TimelinePlayer;  // keeps its player in timelineLink_, apart from the user object

    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    void setParent(Node* parent) { parent_ = parent; }

    // A change here: a new revision for this node and every ancestor.
    void markChanged();

    static unsigned long long s_treeRevision;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool onStage_ = false;
    int z_ = 0;
    int tag_ = kNoTag;
    unsigned long long arrival_ = 0;
    unsigned long long subtreeRevision_ = 0;
    unsigned long long revealRevision_ = 0;
    unsigned long long childrenSortRevision_ = 0;
    std::string name_;
    void* userData_ = nullptr;
    RefObject* userObject_ = nullptr;
    RefObject* timelineLink_ = nullptr;  // retained: a scene-file root's hold on its timeline player
    Node* parent_ = nullptr;         // weak
    std::vector<Node*> children_;    // retained
};

}  // namespace engine
