#include "FirstNodeScan.h"

#include <algorithm>
#include <utility>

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

namespace {

// The subtrees revealed (attached or shown) below a root since a revision, each with whether
// it is on stage (visible all the way down from the root). The autoplay's scans ask one
// after another about the same tree, so they share one walk down the paths that moved; the
// nodes stay valid while the tree revision does (a node leaves the tree before it can die).
struct Revealed {
    const engine::Node* root = nullptr;
    unsigned long long since = 0;
    unsigned long long walkedAt = 0;
    bool valid = false;
    std::vector<std::pair<engine::Node*, bool>> subtrees;
};

void collectRevealed(engine::Node* node, unsigned long long since, bool shown,
                     std::vector<std::pair<engine::Node*, bool>>& out) {
    for (engine::Node* child : node->getChildren()) {
        const bool childShown = shown && child->isVisible();
        if (child->revealRevision() > since) {
            out.emplace_back(child, childShown);
        } else if (child->subtreeRevision() > since) {
            collectRevealed(child, since, childShown, out);
        }
    }
}

const std::vector<std::pair<engine::Node*, bool>>& revealedSince(engine::Node* root, unsigned long long since) {
    static Revealed last;
    const unsigned long long now = engine::Node::treeRevision();
    if (!last.valid || last.root != root || last.since != since || last.walkedAt != now) {
        last.subtrees.clear();
        collectRevealed(root, since, true, last.subtrees);
        last.root = root;
        last.since = since;
        last.walkedAt = now;
        last.valid = true;
    }
    return last.subtrees;
}

}  // namespace

bool FirstNodeScan::anyOfKindIn(engine::Node* node) {
    if (kind_(node)) return true;
    for (engine::Node* child : node->getChildren()) {
        if (onStageOnly_ && !child->isVisible()) continue;
        if (anyOfKindIn(child)) return true;
    }
    return false;
}

// Whether a node of the kind may have come below the root since the revision: only a node
// revealed since then (attached or shown) brings nodes the last scan did not see.
bool FirstNodeScan::anyNewSince(engine::Node* root, unsigned long long since) {
    for (const auto& revealed : revealedSince(root, since)) {
        if (onStageOnly_ && !revealed.second) continue;
        if (anyOfKindIn(revealed.first)) return true;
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
        // A subtree that has not moved since the last call holds the rest of the path as it was.
        if (path_[i - 1]->subtreeRevision() <= revision_) break;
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
    if (!again && root->subtreeRevision() > revision_) again = anyNewSince(root, revision_);
    if (again) {
        path_.clear();
        scanAll(root);
    }
    root_ = root;
    revision_ = engine::Node::treeRevision();
    return path_.empty() ? nullptr : path_.back();
}
