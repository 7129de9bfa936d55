/*
 * Moves through the result pages by listening for the end of their timelines. A finished page is
 * removed and its pointer cleared before showNext() picks the following one from rewardIndex_.
 */
#include "result/PvPBattleResultLayer.h"

#include "result/BRFriendLayer.h"
#include "result/BattleResultData.h"
#include "result/PvPBRRewardLayer.h"
#include "result/PvPBRStartLayer.h"
#include "result/ResultPages.h"

PvPBattleResultLayer* PvPBattleResultLayer::create() { return engine::createWith<PvPBattleResultLayer>(); }

PvPBattleResultLayer* PvPBattleResultLayer::createFromCcbi() {
    return readPage<PvPBattleResultLayer>(kCcbiFile, kClassName);
}

bool PvPBattleResultLayer::init() { return BattleResultLayer::init(); }

void PvPBattleResultLayer::onEnter() { BRPageLayer::onEnter(); }

void PvPBattleResultLayer::onExit() { BattleResultLayer::onExit(); }

void PvPBattleResultLayer::showNext() {
    const BattleResultData* data = ResultPages::record(kClassName);
    if (!data) return;
    // With two rewards the calls show index 0, then 1; the third finds 2 < 2 false and opens the
    // friend page.
    if (rewardIndex_ < data->getRewardCount()) {
        rewardPage_ = PvPBRRewardLayer::createFromCcbiWithIndex(rewardIndex_);
        if (rewardPage_) addChild(rewardPage_);
        ++rewardIndex_;
        return;
    }
    friendPage_ = BRFriendLayer::createFromCcbi();
    if (friendPage_) addChild(friendPage_);
}

void PvPBattleResultLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Keeps this layer alive until the base class has been told, whatever the page changes below
    // release.
    engine::RetainGuard keep(this);
    if (node == this) {
        // A repeated "start" opens nothing: by then the start page is up, a reward has been
        // counted or the friend page exists.
        if (name == "start" && !startPage_ && !friendPage_ && rewardIndex_ == 0) {
            startPage_ = PvPBRStartLayer::createFromCcbi();
            if (startPage_) addChild(startPage_);
        }
    } else if (node && node == startPage_) {
        if (name == "end_win" || name == "end_lose") {
            startPage_->removeFromParent();
            startPage_ = nullptr;
            showNext();
        }
    } else if (node && node == rewardPage_) {
        if (name == "end") {
            rewardPage_->removeFromParent();
            rewardPage_ = nullptr;
            showNext();
        }
    }
    BRPageLayer::completedAnimationSequenceNamed(name, node);
}
