/*
 * Shows eight counts in labels that the scene file binds by name. Binding has to come before
 * setText(), which writes to the labels bound at that time; a count whose label is unbound is
 * still stored.
 */
#include "feature/HistoryScene.h"

#include "feature/FeatureSceneFiles.h"

// Same order as the Count enum, whose values index names, labels and counts alike.
const char* const HistorySceneLayer::kLabelNames[COUNT_KINDS] = {
    "m_login", "m_continuationLogin", "m_getPoint", "m_item", "m_mana", "m_karma", "m_gacha", "m_unit",
};

HistorySceneLayer* HistorySceneLayer::create() { return engine::createWith<HistorySceneLayer>(); }

HistorySceneLayer::~HistorySceneLayer() {
    for (engine::TextLabel*& label : labels_) engine::safeRelease(label);
}

void HistorySceneLayer::setText() {
    // Placeholder content: no source fills the history yet, so the screen shows fixed counts.
    static const int kPlaceholderCounts[COUNT_KINDS] = {20, 21, 22, 23, 24, 25, 26, 27};
    for (int i = 0; i < COUNT_KINDS; ++i) {
        counts_[i] = kPlaceholderCounts[i];
        if (labels_[i]) labels_[i]->setString(std::to_string(counts_[i]));
    }
}

bool HistorySceneLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    for (int i = 0; i < COUNT_KINDS; ++i)
        if (FeatureSceneFiles::bindMember(name, node, kLabelNames[i], labels_[i])) return true;
    return false;
}
