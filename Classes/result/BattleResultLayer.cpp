/*
 * Runs the quest result as a chain of pages, each started by the end of the one before. nowState_
 * names the step on screen; when that page's "end" timeline finishes,
 * completedAnimationSequenceNamed removes it and hands nowState_ to addChildWithNowState, which
 * looks for the next step with something to show. The header starts the chain with its "start"
 * timeline. onEnter has to come first, because it fetches record_, and without a record the chain
 * does not move.
 */
#include "result/BattleResultLayer.h"

#include "app/data/StringTranslator.h"
#include "result/BREquipAndRecipeLayer.h"
#include "result/BRFirstClearLayer.h"
#include "result/BRFriendLayer.h"
#include "result/BRHeaderLayer.h"
#include "result/BRRewardLayer.h"
#include "result/BRStartLayer.h"
#include "result/BRUnitAndMateLayer.h"
#include "result/BattleResultData.h"
#include "result/BattleResultScene.h"
#include "result/ResultPages.h"

namespace {
const char* const kEnd = "end";

std::string text(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

// Removes a page on screen and forgets it; false when the node is not that page.
template <class T>
bool removeIfPage(T*& page, engine::Node* node) {
    // The null test comes first, so that an empty slot never matches a null node and
    // removeFromParent is never called on null.
    if (!page || node != page) return false;
    page->removeFromParent();
    // The page is not retained, so the pointer must not outlive the removal. Clearing it also
    // means a second "end" from the same page matches nothing.
    page = nullptr;
    return true;
}
}  // namespace

BattleResultLayer* BattleResultLayer::create() { return engine::createWith<BattleResultLayer>(); }

BattleResultLayer* BattleResultLayer::createFromCcbi() { return readPage<BattleResultLayer>(kCcbiFile, kClassName); }

bool BattleResultLayer::init() { return VQLayer::init(); }

engine::Node* BattleResultLayer::currentPage() const {
    // The first slot that is set wins. The header is left out because it stays up beside every
    // page.
    engine::Node* pages[] = {startPage_,      unitAndMatePage_, equipAndRecipePage_,
                             firstClearPage_, rewardPage_,      friendPage_};
    for (engine::Node* page : pages)
        if (page) return page;
    return nullptr;
}

void BattleResultLayer::onEnter() {
    BRPageLayer::onEnter();
    // A second entry keeps the header it already has, while the record is fetched afresh each
    // time.
    if (!header_) {
        header_ = BRHeaderLayer::createFromCcbi();
        if (header_) addChild(header_);
    }
    record_ = ResultPages::record(kClassName);
}

void BattleResultLayer::setHeaderText(const std::string& value) {
    if (header_) header_->changeText(value);
}

// The argument is the step just finished, so each case tries the page after its label. With no
// items, no first clear and two rewards, STATE_START passes through 2, 3 and 4 to reward 0 and
// leaves nowState_ at 5. The next "end" shows reward 1; the one after finds index 2 not below 2
// and goes on to the friend check.
void BattleResultLayer::addChildWithNowState(int state) {
    if (!record_) return;
    // A page with nothing to show passes its step on within this call.
    for (;;) {
        switch (state) {
            case STATE_HEADER:
                startPage_ = BRStartLayer::createFromCcbi();
                if (startPage_) addChild(startPage_);
                nowState_ = STATE_START;
                return;
            case STATE_START:
                if (record_->getCountWithType(BattleResultData::ITEM_TYPE_UNIT) > 0 ||
                    record_->getCountWithType(BattleResultData::ITEM_TYPE_MATE) > 0) {
                    unitAndMatePage_ = BRUnitAndMateLayer::createFromCcbi();
                    if (unitAndMatePage_) addChild(unitAndMatePage_);
                    nowState_ = STATE_UNIT_AND_MATE;
                    return;
                }
                // Only the local state moves on when a step is skipped. nowState_ is written once
                // a step is settled on, so it never names a skipped one.
                state = STATE_UNIT_AND_MATE;
                break;
            case STATE_UNIT_AND_MATE:
                if (record_->getCountWithType(BattleResultData::ITEM_TYPE_EQUIP) > 0 ||
                    record_->getCountWithType(BattleResultData::ITEM_TYPE_RECIPE) > 0) {
                    equipAndRecipePage_ = BREquipAndRecipeLayer::createFromCcbi();
                    if (equipAndRecipePage_) addChild(equipAndRecipePage_);
                    nowState_ = STATE_EQUIP_AND_RECIPE;
                    return;
                }
                state = STATE_EQUIP_AND_RECIPE;
                break;
            case STATE_EQUIP_AND_RECIPE:
                // isFirstClear is not virtual, so through this base pointer it answers from the
                // quest record's own first-clear data, whatever kind of record it is.
                if (record_->isFirstClear()) {
                    setHeaderText(text("BattleResultLayer_001"));
                    firstClearPage_ = BRFirstClearLayer::createFromCcbi();
                    if (firstClearPage_) addChild(firstClearPage_);
                    nowState_ = STATE_FIRST_CLEAR;
                    return;
                }
                state = STATE_FIRST_CLEAR;
                break;
            // The two steps share a case because rewards repeat: STATE_REWARD comes back here
            // until rewardIndex_ reaches the count.
            case STATE_FIRST_CLEAR:
            case STATE_REWARD:
                if (rewardIndex_ < record_->getRewardCount()) {
                    showReward();
                    nowState_ = STATE_REWARD;
                    return;
                }
                // Without rewards, one more pass is made as STATE_REWARD. The reward test fails
                // again, since neither the index nor the count has changed, and control reaches
                // the friend check.
                if (state == STATE_FIRST_CLEAR) {
                    state = STATE_REWARD;
                    break;
                }
                if (record_->isFriendData() && !record_->isHeFriend()) {
                    setHeaderText(text("BattleResultLayer_002"));
                    friendPage_ = BRFriendLayer::createFromCcbi();
                    if (friendPage_) addChild(friendPage_);
                    nowState_ = STATE_FRIEND;
                    return;
                }
                endSequence();
                return;
            default:
                return;
        }
    }
}

// The page and its header text must use the same index, so rewardIndex_ goes up last and
// afterwards names the next reward to show. The general header text is set first and stays when
// the reward brings none of its own.
void BattleResultLayer::showReward() {
    setHeaderText(text("BattleResultLayer_001"));
    rewardPage_ = BRRewardLayer::createFromCcbiWithIndex(rewardIndex_);
    if (rewardPage_) addChild(rewardPage_);
    const std::string own = record_->getRewardData(rewardIndex_).headerText;
    if (!own.empty()) setHeaderText(own);
    ++rewardIndex_;
}

void BattleResultLayer::endSequence() {
    // The record's URL is read before the scene is asked to go.
    BattleResultScene::endResult(record_->getResultUrl1());
}

void BattleResultLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Moving on can end the whole result, and the base call at the bottom still needs this object,
    // so it is held until the method returns.
    engine::RetainGuard keep(this);
    if (node != this) {
        if (node == header_ && header_) {
            // Once: a header that played "start" again must not add a second page.
            if (name == "start" && nowState_ == STATE_HEADER) addChildWithNowState(nowState_);
        } else if (name == kEnd) {
            // The tests stop at the first match, so one "end" removes one page and advances one
            // step, with the old page gone before the next is added. friendPage_ is not among
            // them: its "end" does not advance the chain.
            if (removeIfPage(startPage_, node) || removeIfPage(unitAndMatePage_, node) ||
                removeIfPage(equipAndRecipePage_, node) || removeIfPage(firstClearPage_, node) ||
                removeIfPage(rewardPage_, node))
                addChildWithNowState(nowState_);
        }
    }
    BRPageLayer::completedAnimationSequenceNamed(name, node);
}
