#include "FirstNodeScan.h"

#include <algorithm>

#include "engine/node/Node.h"

FirstNodeScan::FirstNodeScan(Test test, bool onStageOnly) : kind_(test), onStageOnly_(onStageOnly) {}

engine::Node* FirstNodeScan::scanAll(engine::Node* node) {
    path_.push_back(node);
    if (kind_(node)) return node;
    for (engine::Node* child : node->getChildren()) {
        if (onStageOnly_ && !child->isVisible()) continue;
        if (engine::Node* found = scanAll(child)) return found;
    }
    path_.pop_back();
    return nullptr;
}

// Whether a node of the kind may have come below the node since the revision: only a node
// revealed since then (attached or shown) brings nodes the last scan did not see.
bool FirstNodeScan::anyNewSince(engine::Node* node, unsigned long long since, bool everything) {
    if (everything && kind_(node)) return true;
    for (engine::Node* child : node->getChildren()) {
        if (onStageOnly_ && !child->isVisible()) continue;
        if (everything || child->revealRevision() > since) {
            if (anyNewSince(child, since, true)) return true;
        } else if (child->subtreeRevision() > since) {
            if (anyNewSince(child, since, false)) return true;
        }
    }
    return false;
}

// Whether the children of a node above the answer were re-sorted since the revision: the
// one change of order that may bring a node before the answer. A re-sort anywhere else moves
// no node across it (a subtree moves as a whole), and with no answer the last scan saw every
// node; the answer's own children come after it whatever their order.
bool FirstNodeScan::reSortedAboveAnswerSince(unsigned long long since) const {
    for (size_t i = 0; i + 1 < path_.size(); ++i)
        if (path_[i]->childrenSortRevision() > since) return true;
    return false;
}

// The answer is still a node of the kind at its place (every pointer is compared with a
// live parent's children before it is followed).
bool FirstNodeScan::answerStillInPlace() const {
    for (size_t i = 1; i < path_.size(); ++i) {
        const std::vector<engine::Node*>& children = path_[i - 1]->getChildren();
        if (std::find(children.begin(), children.end(), path_[i]) == children.end()) return false;
        if (onStageOnly_ && !path_[i]->isVisible()) return false;
    }
    return path_.empty() || kind_(path_.back());
}

engine::Node* FirstNodeScan::find(engine::Node* root) {
    bool onStage = root != nullptr;
    if (onStageOnly_)
        for (const engine::Node* n = root; n && onStage; n = n->getParent()) onStage = n->isVisible();
    if (!onStage) {
        // Seen again from scratch: a root shown again may hide changes below it.
        path_.clear();
        root_ = nullptr;
        return nullptr;
    }
    bool again = root != root_ || root->revealRevision() > revision_ || !answerStillInPlace() ||
                 reSortedAboveAnswerSince(revision_);
    if (!again && root->subtreeRevision() > revision_) again = anyNewSince(root, revision_, false);
    if (again) {
        path_.clear();
        scanAll(root);
    }
    root_ = root;
    revision_ = engine::Node::treeRevision();
    return path_.empty() ? nullptr : path_.back();
}
