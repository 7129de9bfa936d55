/*
 * Builds small node trees and checks child order, revision counters, transforms, touch conversion,
 * draw order and the cascade of opacity and colour. Nodes carry integer tags, so an order of
 * children or draws can be compared as a plain list of numbers. The rows of most tables stand
 * alone, but those of the revision table run one after another on a shared tree, so moving one
 * changes what later rows start from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/DrawRecorder.h"
#include "engine/node/GradientLayer.h"
#include "engine/node/Layer.h"
#include "engine/node/RgbaNode.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class NodeTree : public EngineTest {};

// The tag is the node's identity here: tagsOf reads it back and getChildByTag searches by it.
// Nothing keeps tags unique.
Node* tagged(int tag) {
    Node* n = Node::create();
    n->setTag(tag);
    return n;
}

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

// Allows 0.001 on each axis, because scaling and rotating floats leaves rounding errors that would
// fail an exact comparison.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace

TEST_F(NodeTree, DefaultsOfEachKind) {
    struct Case {
        const char* name;
        Node* node;
        Vec2 anchor;
        bool ignoresAnchor;
        Size size;
    };
    // A plain node has no size and its anchor at its origin. The three others measure 640 by 960
    // and have a centred anchor that is ignored for positioning, so their position places their
    // origin corner, not their centre.
    const Case cases[] = {
        {"node", Node::create(), Vec2(0, 0), false, Size(0, 0)},
        {"scene", Scene::create(), Vec2(0.5f, 0.5f), true, Size(640, 960)},
        {"layer", Layer::create(), Vec2(0.5f, 0.5f), true, Size(640, 960)},
        {"colour layer", ColorLayer::create(Rgba8{1, 2, 3, 4}), Vec2(0.5f, 0.5f), true, Size(640, 960)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node->getAnchorPoint(), c.anchor) << c.name;
        EXPECT_EQ(c.node->ignoresAnchorPointForPosition(), c.ignoresAnchor) << c.name;
        EXPECT_EQ(c.node->getContentSize(), c.size) << c.name;
        EXPECT_EQ(c.node->getTag(), -1) << c.name;
        EXPECT_EQ(c.node->getScale(), 1.0f) << c.name;
        EXPECT_TRUE(c.node->isVisible()) << c.name;
    }
    auto* layer = Layer::create();
    EXPECT_EQ(layer->getTouchPriority(), 0);
    EXPECT_TRUE(layer->isSwallowsTouches());
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isCascadeOpacityEnabled());
}

TEST_F(NodeTree, ChildrenStayInZThenArrivalOrder) {
    struct Step {
        const char* op;  // "add", "reorder", "z"
        int tag;
        int z;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> order;
    };
    // Children sort by z and, within one z, by when they arrived or were last reordered. In the
    // third row all have z 0, and reordering 1 to the same z sends it behind 2 and 3. In the
    // fifth, 2 is already the last with z 0, so nothing moves.
    const Case cases[] = {
        {"arrival within z", {{"add", 1, 0}, {"add", 2, 0}, {"add", 3, 0}}, {1, 2, 3}},
        {"z first", {{"add", 1, 5}, {"add", 2, -1}, {"add", 3, 0}}, {2, 3, 1}},
        {"reorder moves last among equals", {{"add", 1, 0}, {"add", 2, 0}, {"add", 3, 0}, {"reorder", 1, 0}}, {2, 3, 1}},
        {"reorder to another z", {{"add", 1, 0}, {"add", 2, 0}, {"reorder", 2, -3}}, {2, 1}},
        {"reorder of the last among equals keeps the order",
         {{"add", 1, 0}, {"add", 2, 0}, {"add", 3, 4}, {"reorder", 2, 0}},
         {1, 2, 3}},
        {"setting z re-sorts", {{"add", 1, 0}, {"add", 2, 1}, {"z", 1, 2}}, {2, 1}},
    };
    for (const auto& c : cases) {
        Node* parent = Node::create();
        for (const auto& s : c.steps) {
            const std::string op = s.op;
            if (op == "add") parent->addChild(tagged(s.tag), s.z);
            if (op == "reorder") parent->reorderChild(parent->getChildByTag(s.tag), s.z);
            // Goes through the child instead of the parent, yet the parent's list must end up
            // sorted: in the last row 1 rises from z 0 to 2, past 2 at z 1.
            if (op == "z") parent->getChildByTag(s.tag)->setLocalZOrder(s.z);
        }
        EXPECT_EQ(tagsOf(parent), c.order) << c.name;
    }
}

TEST_F(NodeTree, ChildOperations) {
    Node* parent = Node::create();
    Node* a = tagged(7);
    parent->addChild(a);
    parent->addChild(tagged(7), 0, 7);
    parent->addChild(tagged(8));
    EXPECT_EQ(parent->getChildByTag(7), a) << "first match";

    // Emptied first so that the message found below can only come from the refused addChild.
    Log::clear();
    Node* other = Node::create();
    other->addChild(a);
    EXPECT_EQ(a->getParent(), parent) << "a child with a parent is refused";
    EXPECT_TRUE(Log::contains("already has a parent"));

    // Removes only the first match, so the second 7 stays and becomes the answer for that tag.
    parent->removeChildByTag(7);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{7, 8}));
    EXPECT_NE(parent->getChildByTag(7), a);
    parent->getChildByTag(8)->removeFromParent();
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{7}));
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Scans of the tree cache their answer by the revision: every change a scan could see
// must move it, and a change of nothing must not.
TEST_F(NodeTree, TreeRevisionMovesWithEveryChangeAScanSees) {
    Node* parent = Node::create();
    Node* a = tagged(1);
    Node* b = tagged(2);
    parent->addChild(a);
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves;
    };
    // The revision follows the resulting order, not the z value passed. With both nodes at z 0,
    // setting a to 5 puts it behind b, and setting b to 5 puts b behind a. Repeating that moves
    // nothing, as b is already last among equals, but setting a to 5 again swaps them although its
    // z stays the same.
    const Case cases[] = {
        {"add", [&] { parent->addChild(b); }, true},
        {"reorder", [&] { a->setLocalZOrder(5); }, true},
        {"reorder to where it is", [&] { a->setLocalZOrder(5); }, false},
        {"reorder behind an equal", [&] { b->setLocalZOrder(5); }, true},
        {"reorder last of equals again", [&] { b->setLocalZOrder(5); }, false},
        {"reorder before an equal", [&] { a->setLocalZOrder(5); }, true},
        {"hide", [&] { a->setVisible(false); }, true},
        {"hide again", [&] { a->setVisible(false); }, false},
        {"show", [&] { a->setVisible(true); }, true},
        {"move", [&] { a->setPosition(3, 4); }, false},
        {"remove", [&] { b->removeFromParent(); }, true},
        {"remove a stranger", [&] { parent->removeChild(b); }, false},
        {"remove all", [&] { parent->removeAllChildren(); }, true},
        {"remove all of none", [&] { parent->removeAllChildren(); }, false},
    };
    for (const auto& c : cases) {
        const unsigned long long before = Node::treeRevision();
        c.change();
        EXPECT_EQ(Node::treeRevision() != before, c.moves) << c.name;
    }
}

// A scan looks at everything below a node revealed since it last looked, and at a re-sort
// only where the order matters to it: a re-sort is told to the parent alone.
TEST_F(NodeTree, AttachingAndShowingRevealAndAReSortIsToldToTheParent) {
    Node* grand = Node::create();
    Node* parent = Node::create();
    grand->addChild(parent);
    Node* a = tagged(1);
    Node* b = tagged(2);
    parent->addChild(a);
    parent->addChild(b);
    // Serves as a threshold: a stamp above it was set by the calls that follow, one at or below it
    // is older.
    unsigned long long before = Node::treeRevision();
    a->setLocalZOrder(3);
    EXPECT_GT(Node::treeRevision(), before);
    EXPECT_GT(parent->childrenSortRevision(), before);
    EXPECT_LE(a->revealRevision(), before) << "a re-sort reveals nothing";
    EXPECT_LE(parent->subtreeRevision(), before) << "nor changes the nodes of a subtree";
    EXPECT_LE(grand->subtreeRevision(), before);
    EXPECT_LE(grand->childrenSortRevision(), before);
    // A new threshold is needed, since the re-sort has already pushed the parent's sort stamp
    // above the old one.
    before = Node::treeRevision();
    a->setVisible(false);
    a->setVisible(true);
    EXPECT_GT(a->revealRevision(), before);
    EXPECT_GT(grand->subtreeRevision(), before);
    EXPECT_LE(parent->childrenSortRevision(), before);
    before = Node::treeRevision();
    // b has to leave its parent first, because addChild refuses a node that still has one. It then
    // hangs three levels below grand.
    b->removeFromParent();
    a->addChild(b);
    EXPECT_GT(b->revealRevision(), before);
    EXPECT_GT(grand->subtreeRevision(), before);
    EXPECT_LE(parent->childrenSortRevision(), before) << "an attach is no re-sort";
}

TEST_F(NodeTree, TransformsPivotOnTheAnchor) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        bool ignoreAnchor;
        float scaleX, scaleY, rotation;
        Vec2 local, parent;  // local point and where it lands in the parent
        Rect box;
    };
    // Every node is 100 by 50. With a centred anchor the local point (50, 25) lands on the
    // position, so the box starts at 10 - 50 = -40 and 20 - 25 = -5. Scaling by 2 around that
    // point sends (100, 50) to (50 * 2, 25 * 2) = (100, 50). A clockwise quarter turn maps (x, y)
    // to (y, -x), so (100, 0) becomes (0, -100).
    const Case cases[] = {
        {"plain node", {10, 20}, {0, 0}, false, 1, 1, 0, {0, 0}, {10, 20}, {10, 20, 100, 50}},
        {"centred anchor", {10, 20}, {0.5f, 0.5f}, false, 1, 1, 0, {50, 25}, {10, 20}, {-40, -5, 100, 50}},
        {"anchor ignored", {10, 20}, {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {10, 20}, {10, 20, 100, 50}},
        {"scaled around anchor", {0, 0}, {0.5f, 0.5f}, false, 2, 2, 0, {100, 50}, {100, 50}, {-100, -50, 200, 100}},
        {"mirrored", {0, 0}, {0, 0}, false, -1, 1, 0, {100, 0}, {-100, 0}, {-100, 0, 100, 50}},
        {"90 degrees clockwise", {0, 0}, {0, 0}, false, 1, 1, 90, {100, 0}, {0, -100}, {0, -100, 50, 100}},
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(100, 50));
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setIgnoresAnchorPointForPosition(c.ignoreAnchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        expectNear(n->nodeToParentTransform().apply(c.local), c.parent, c.name);
        // The box keeps a positive size even when mirrored: a scale of -1 spans x from -100 to 0,
        // reported as origin -100 and width 100.
        const Rect box = n->boundingBox();
        expectNear(box.origin, c.box.origin, c.name);
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f) << c.name;
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f) << c.name;
    }
}

TEST_F(NodeTree, TouchesConvertThroughEveryAncestor) {
    Node* outer = Node::create();
    outer->setPosition(100, 200);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 10);
    inner->setRotation(180);
    outer->addChild(inner);
    // The half turn makes (5, 0) into (-5, 0), inner's position moves it to (5, 10), and outer
    // doubles it and adds (100, 200), giving (110, 220).
    const Vec2 world = inner->convertToWorldSpace(Vec2(5, 0));
    expectNear(world, Vec2(100 + 2 * (10 - 5), 200 + 2 * 10), "to world");
    expectNear(inner->convertToNodeSpace(world), Vec2(5, 0), "round trip");
    Touch* touch = Touch::create(1, world);
    expectNear(inner->convertTouchToNodeSpace(touch), Vec2(5, 0), "touch");
}

TEST_F(NodeTree, VisitDrawsNegativeZThenSelfThenTheRestAndSkipsHidden) {
    Node* root = tagged(0);
    root->addChild(tagged(1), 1);
    root->addChild(tagged(-1), -1);
    Node* hidden = tagged(9);
    hidden->setVisible(false);
    // This child is visible itself, so its absence from the order shows that a hidden node cuts
    // off its whole subtree.
    hidden->addChild(tagged(10));
    root->addChild(hidden, 2);
    // z counts only among siblings: -5 puts 11 before its parent 1, but not before the root's
    // child at -1.
    root->getChildByTag(1)->addChild(tagged(11), -5);
    DrawRecorder recorder;
    root->visit(&recorder);
    std::vector<int> order;
    for (const auto& item : recorder.items()) order.push_back(item.node->getTag());
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 11, 1}));
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhenTurnedOn) {
    RgbaNode* parent = RgbaNode::create();
    RgbaNode* child = RgbaNode::create();
    child->setOpacity(200);
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200) << "cascading starts off";

    parent->setCascadeOpacityEnabled(true);
    // 25600 / 255 is 100.4, cut to 100 by integer division. Only the displayed value is scaled;
    // the child's own 200 is kept and shows again once the cascade is off.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getOpacity(), 200);
    parent->setColor(Rgb8{255, 0, 0});
    EXPECT_EQ(child->getDisplayedColor(), colors::white) << "colour cascades separately";
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Rgb8{255, 0, 0}));

    RgbaNode* late = RgbaNode::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later picks up the cascade";

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST_F(NodeTree, ColourLayersKeepColourOpacityAndSize) {
    ColorLayer* layer = ColorLayer::create(Rgba8{100, 100, 100, 200}, 30, 40);
    EXPECT_EQ(layer->getRgba(), (Rgba8{100, 100, 100, 200}));
    EXPECT_EQ(layer->getContentSize(), Size(30, 40));
    layer->changeWidth(50);
    layer->changeHeight(60);
    EXPECT_EQ(layer->getContentSize(), Size(50, 60));

    GradientLayer* gradient = GradientLayer::create(Rgba8{76, 76, 76, 255}, Rgba8{10, 10, 10, 128}, Vec2(1, 1));
    EXPECT_EQ(gradient->getStartColor(), (Rgb8{76, 76, 76}));
    EXPECT_EQ(gradient->getEndColor(), (Rgb8{10, 10, 10}));
    EXPECT_EQ(gradient->getStartOpacity(), 255);
    EXPECT_EQ(gradient->getEndOpacity(), 128);
    EXPECT_EQ(gradient->getVector(), Vec2(1, 1));
    // Halfway, the colour is (76 + 10) / 2 = 43 and the opacity (255 + 128) / 2 = 191.5, cut to
    // 191.
    EXPECT_EQ(gradient->colorAt(0.5f), (Rgba8{43, 43, 43, 191}));
}
