// The autoplay's kept scan answers, after any change of the tree, what a full depth-first
// walk answers: random trees changed at random (nodes added, removed, moved between
// parents, re-sorted (often: the time bar re-sorts on most frames), hidden and shown, the
// root replaced) against a plain walk, with a second scan of another kind asked right after.
#include <gtest/gtest.h>

#include <vector>

#include "FirstNodeScan.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"
#include "engine/node/Node.h"
#include "engine/platform/Random48.h"
#include "support/EngineTest.h"

namespace {

class Marked : public engine::Node {
public:
    static Marked* create() { return engine::createWith<Marked>(); }
};

class MarkedMore : public Marked {
public:
    static MarkedMore* create() { return engine::createWith<MarkedMore>(); }
};

bool isMarked(engine::Node* node) { return dynamic_cast<Marked*>(node) != nullptr; }
bool isMarkedMore(engine::Node* node) { return dynamic_cast<MarkedMore*>(node) != nullptr; }

engine::Node* plainWalk(engine::Node* node, bool onStageOnly, FirstNodeScan::Test test) {
    if (test(node)) return node;
    for (engine::Node* child : node->getChildren()) {
        if (onStageOnly && !child->isVisible()) continue;
        if (engine::Node* found = plainWalk(child, onStageOnly, test)) return found;
    }
    return nullptr;
}

engine::Node* plainFind(engine::Node* root, bool onStageOnly, FirstNodeScan::Test test = isMarked) {
    if (onStageOnly)
        for (engine::Node* n = root; n; n = n->getParent())
            if (!n->isVisible()) return nullptr;
    return plainWalk(root, onStageOnly, test);
}

void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    for (engine::Node* child : node->getChildren()) collect(child, out);
}

class FirstNodeScanTest : public EngineTest {};

}  // namespace

TEST_F(FirstNodeScanTest, AnswersAsAFullWalkAfterEveryChange) {
    engine::Random48 rng;
    for (bool onStageOnly : {true, false}) {
        for (long seed = 1; seed <= 120; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (onStageOnly ? " on stage" : " any"));
            rng.seed(seed);
            engine::PoolScope pool;
            FirstNodeScan scan(isMarked, onStageOnly);
            // A second scan of the same tree asked right after, as the autoplay's scans are.
            FirstNodeScan other(isMarkedMore, !onStageOnly);
            engine::RefPtr<engine::Node> root(engine::Node::create());
            std::vector<engine::RefPtr<engine::Node>> loose;  // detached subtrees kept alive
            for (int step = 0; step < 300; ++step) {
                std::vector<engine::Node*> nodes;
                collect(root.get(), nodes);
                engine::Node* some = nodes[rng.nextIndex(nodes.size())];
                switch (rng.nextIndex(10)) {
                    case 0:
                    case 1: {
                        engine::Node* made = rng.nextIndex(6) == 0   ? static_cast<engine::Node*>(Marked::create())
                                             : rng.nextIndex(6) == 0 ? MarkedMore::create()
                                                                     : engine::Node::create();
                        some->addChild(made, static_cast<int>(rng.nextIndex(3)) - 1);
                        break;
                    }
                    case 2:
                        if (some != root.get()) {
                            loose.emplace_back(some);
                            some->removeFromParent();
                        }
                        break;
                    case 3:
                        if (!loose.empty()) {
                            const size_t i = rng.nextIndex(loose.size());
                            // A loose subtree, changed while away, comes back under any node.
                            if (rng.nextIndex(2)) loose[i]->addChild(Marked::create());
                            if (!loose[i]->getParent()) some->addChild(loose[i].get());
                            loose.erase(loose.begin() + static_cast<long>(i));
                        }
                        break;
                    case 4: some->setVisible(!some->isVisible()); break;
                    case 5:
                    case 8: some->setLocalZOrder(static_cast<int>(rng.nextIndex(3)) - 1); break;
                    case 6:
                        if (some != root.get() && rng.nextIndex(4) == 0) some->getParent()->removeAllChildren();
                        break;
                    case 7:
                        if (rng.nextIndex(20) == 0) {
                            // A new root, as a scene change brings.
                            root = engine::RefPtr<engine::Node>(engine::Node::create());
                            if (rng.nextIndex(2)) root->addChild(Marked::create());
                        }
                        break;
                    default: break;  // no change: the kept answer stands
                }
                ASSERT_EQ(scan.find(root.get()), plainFind(root.get(), onStageOnly)) << "step " << step;
                ASSERT_EQ(other.find(root.get()), plainFind(root.get(), !onStageOnly, isMarkedMore)) << "step " << step;
            }
        }
    }
}

TEST_F(FirstNodeScanTest, FindsNothingWithoutARoot) {
    FirstNodeScan scan(isMarked, true);
    EXPECT_EQ(scan.find(nullptr), nullptr);
}
