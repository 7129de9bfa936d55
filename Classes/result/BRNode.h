#pragma once

#include <string>

#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "engine/node/Node.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "result/BattleResultData.h"

namespace engine {
class Sprite;
}
class BRDetailLayer;

// A result card: one obtained item, read from its own scene file, covered until its page
// turns it ("change"), then showing the item's picture ("after"), whose "onNextOpen"
// call-back asks the page for the next card. A new unit card or new equipment opens its
// detail pop-up instead and waits for the pop-up to close ("end" of the card, run by the
// page). Takes no touches.
class BRNode : public engine::Node,
               public engine::MemberAssigner,
               public engine::SelectorResolver,
               public VQCCBAnimationManagerDelegate {
public:
    static BRNode* create();
    ~BRNode() override;

    // --- Queries
    bool getNewFlg() const { return item_.isNew; }
    virtual unsigned getIndex() const { return index_; }
    virtual const BattleResultData::getItemData& getItemData() const { return item_; }
    engine::TimelinePlayer* getAnimationManager() const { return animationManager_; }
    engine::Sprite* getBeforeSprite() const { return beforeSprite_; }
    engine::Sprite* getAfterSprite() const { return afterSprite_; }
    engine::Sprite* getNewSprite() const { return newSprite_; }
    // The pop-up this card opened last; retained until replaced or the card goes.
    BRDetailLayer* getDetailLayer() const { return detail_; }

    // --- Commands
    virtual void setIndex(unsigned index) { index_ = index; }
    virtual void setItemData(const BattleResultData::getItemData& item) { item_ = item; }
    void attachAnimationManager(engine::TimelinePlayer* manager);
    void runAnimationsForOpen();   // "change": turning over
    void runAnimationsForAfter();  // "after": turned
    void runAnimationsForClose();  // "end": closing after a pop-up
    // The "onNextOpen" call-back: asks the nearest item page for the next card.
    virtual void onNextOpen(engine::Node* node);

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target,
                                                            const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    // Hands the notification on to the page.
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    // Hides the badge of an item that is not new.
    void onEnter() override;
    void onExit() override;

protected:
    // The file's root as T with the item stored and the animation manager attached.
    template <class T>
    static T* readCard(const std::string& file, const std::string& className,
                       const BattleResultData::getItemData& item);
    // Keeps a new pop-up, letting go of the one before (removed while it is on a parent).
    void keepDetailLayer(BRDetailLayer* detail);
    // Adds the pop-up to the node three levels up, the page in the page files.
    void showDetailLayer(BRDetailLayer* detail);
    void runCardTimeline(const std::string& name);

private:
    unsigned index_ = 0;
    BattleResultData::getItemData item_;
    engine::TimelinePlayer* animationManager_ = nullptr;  // owned by the root (this card)
    engine::Sprite* beforeSprite_ = nullptr;              // bound members, retained
    engine::Sprite* afterSprite_ = nullptr;
    engine::Sprite* newSprite_ = nullptr;
    BRDetailLayer* detail_ = nullptr;  // retained
};

using BRNodeLoader = engine::NodeLoaderFor<BRNode>;

#include "app/framework/CcbiReader.h"

template <class T>
T* BRNode::readCard(const std::string& file, const std::string& className, const BattleResultData::getItemData& item) {
    T* card = CcbiReader::readRoot<T>(file, className, engine::NodeLoaderFor<T>::loader());
    if (!card) return nullptr;
    card->setItemData(item);
    card->attachAnimationManager(engine::TimelinePlayer::of(card));
    return card;
}
