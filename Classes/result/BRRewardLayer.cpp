/*
 * Fills one reward's page from the battle record and plays "end" when its button is pressed. The
 * factory reads the scene file, which binds the labels and sprites, and stores the reward index
 * before the page is handed out. Entering the scene then looks up that reward, so the index has to
 * be set before the page is added.
 */
#include "result/BRRewardLayer.h"

#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "result/BattleResultData.h"
#include "result/ResultPages.h"

BRRewardLayer* BRRewardLayer::create() { return engine::createWith<BRRewardLayer>(); }

BRRewardLayer* BRRewardLayer::createFromCcbiWithIndex(int index) {
    return readWithIndex<BRRewardLayer>(kCcbiFile, kClassName, index);
}

BRRewardLayer::~BRRewardLayer() {
    ResultPages::release(message_);
    ResultPages::release(itemSprite_);
    ResultPages::release(getMessage_);
    ResultPages::release(footerSprite_);
}

void BRRewardLayer::onPressButtonToNext(engine::RefObject*, engine::ControlEvent) {
    ResultPages::click();
    runTimeline("end");
}

engine::ControlCallback BRRewardLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToNext") return engine::ControlCallback(this, &BRRewardLayer::onPressButtonToNext);
    return {};
}

bool BRRewardLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    // Names meant for another owner are refused, so they cannot land in this page's slots.
    if (target != this) return false;
    // The comma operator makes the result true for a known name, whatever bind() made of the node.
    if (name == "message") return ResultPages::bind(message_, node, sourceName(), name), true;
    if (name == "itemSprite") return ResultPages::bind(itemSprite_, node, sourceName(), name), true;
    if (name == "getMessage") return ResultPages::bind(getMessage_, node, sourceName(), name), true;
    if (name == "footerSprite") return ResultPages::bind(footerSprite_, node, sourceName(), name), true;
    return false;
}

void BRRewardLayer::onEnter() {
    BRPageLayer::onEnter();
    const BattleResultData* data = ResultPages::record(sourceName());
    // Without a record the labels and picture stay as the scene file set them.
    if (!data) return;
    const BattleResultData::rewardData reward = data->getRewardData(rewardIndex_);
    ResultPages::setText(message_, reward.pointText);
    ResultPages::setText(getMessage_, reward.itemText);
    ResultPages::setPicture(itemSprite_, ResultPages::replyPicture(reward.itemPath));
}
