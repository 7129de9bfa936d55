#pragma once

#include <vector>

#include "NodeKind.h"

namespace engine {
class Node;
}

// The first node of a kind under a root, depth first in child order (optionally only nodes
// on stage: visible all the way up), kept from one call to the next. The autoplay asks
// after every frame and the tree changes on most frames, but rarely where it matters: a
// call looks again only where the tree moved since the last one (Node::subtreeRevision),
// and scans everything only when the root changed, the answer left its place, or a node of
// the kind may have come (attached, shown, or re-sorted above the answer). Scans asked one
// after another about the same tree share one walk down the paths that moved.
class FirstNodeScan {
public:
    // The test is asked once per dynamic type.
    using Test = bool (*)(engine::Node*);
    FirstNodeScan(Test test, bool onStageOnly);

    engine::Node* find(engine::Node* root);

private:
    engine::Node* scanAll(engine::Node* node);
    bool anyNewSince(engine::Node* root, unsigned long long since);
    bool anyOfKindIn(engine::Node* node);
    bool answerStillInPlace() const;
    bool reSortedAboveAnswerSince(unsigned long long since) const;

    mutable NodeKind<bool> kind_;  // a cache
    bool onStageOnly_;
    engine::Node* root_ = nullptr;       // weak: the running scene of the last call
    unsigned long long revision_ = 0;  // the tree revision the last call saw
    // The answer and its ancestors from the root down (weak; checked from the root, each
    // only after its parent showed it still as a child).
    std::vector<engine::Node*> path_;
};
