/*
 * Shows the numbers of one gained level and packs the rows of its gains. The data is copied in
 * first and reaches the labels in onEnter, so it has to be set before the layer goes on stage. The
 * button runs "end", and the base class hands that timeline's finish to the ancestor that is
 * waiting for it.
 */
#include "result/BRLevelUpLayer.h"

#include <vector>

#include "engine/text/TextLabel.h"
#include "result/ResultPages.h"

BRLevelUpLayer* BRLevelUpLayer::create() { return engine::createWith<BRLevelUpLayer>(); }

BRLevelUpLayer* BRLevelUpLayer::createFromCcbiWithData(const BattleResultData::levelupData& data) {
    BRLevelUpLayer* layer = readPage<BRLevelUpLayer>(kCcbiFile, kClassName);
    if (layer) layer->setLevelupData(data);
    return layer;
}

BRLevelUpLayer::~BRLevelUpLayer() {
    ResultPages::release(level_);
    ResultPages::release(act_);
    ResultPages::release(cost_);
    ResultPages::release(friend_);
    ResultPages::release(levelRow_);
    ResultPages::release(actRow_);
    ResultPages::release(costRow_);
    ResultPages::release(friendRow_);
}

void BRLevelUpLayer::onPressButtonToLevelUp(engine::RefObject*, engine::ControlEvent) {
    ResultPages::click();
    runTimeline("end");
}

engine::ControlCallback BRLevelUpLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToLevelUp") return engine::ControlCallback(this, &BRLevelUpLayer::onPressButtonToLevelUp);
    return {};
}

// The strings must match the names passed in letter for letter, "plusFrinedValue" included, or the
// member stays null.
bool BRLevelUpLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    if (name == "level") return ResultPages::bind(level_, node, kClassName, name), true;
    if (name == "plusActValue") return ResultPages::bind(act_, node, kClassName, name), true;
    if (name == "plusCostValue") return ResultPages::bind(cost_, node, kClassName, name), true;
    if (name == "plusFrinedValue") return ResultPages::bind(friend_, node, kClassName, name), true;
    if (name == "textLevelNode") return ResultPages::bind(levelRow_, node, kClassName, name), true;
    if (name == "textActNode") return ResultPages::bind(actRow_, node, kClassName, name), true;
    if (name == "textCostNode") return ResultPages::bind(costRow_, node, kClassName, name), true;
    if (name == "textFriendNode") return ResultPages::bind(friendRow_, node, kClassName, name), true;
    return false;
}

void BRLevelUpLayer::onEnter() {
    BRPageLayer::onEnter();
    ResultPages::setNumber(level_, data_.level);
    ResultPages::setNumber(act_, data_.act);
    ResultPages::setNumber(cost_, data_.cost);
    ResultPages::setNumber(friend_, data_.friendNum);
    // The shown gain rows take the row places from the action-point row's down, in order.
    struct Row {
        // Ties a row to the gain that decides whether it shows. The level row is not among them
        // and so is neither hidden nor moved here.
        engine::Node* node;
        int gain;
    };
    const Row rows[] = {{actRow_, data_.act}, {costRow_, data_.cost}, {friendRow_, data_.friendNum}};
    // All places are noted before any row moves, because moving a row overwrites the place that a
    // later row may need. Unbound rows are left out here and in the loop below.
    std::vector<engine::Vec2> places;
    for (const Row& row : rows)
        if (row.node) places.push_back(row.node->getPosition());
    size_t next = 0;
    for (const Row& row : rows) {
        if (!row.node) continue;
        row.node->setVisible(row.gain != 0);
        // With gains of 0, 2 and 1 the action-point row is hidden, the cost row takes places[0]
        // and the friend row places[1], while places[2] stays empty. The index cannot run past the
        // list: each bound row added one place and takes at most one.
        if (row.gain != 0) row.node->setPosition(places[next++]);
    }
}
