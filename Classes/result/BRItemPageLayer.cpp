/*
 * Lays out the cards of two item types and turns them one at a time. The chain is driven by
 * finished timelines and call-backs: the page's "start" turns the first card, and each later turn
 * comes from onNextOpen or from the "end" of a new card. A detail pop-up that ends is removed and
 * makes the card turned last run its own "end". The position next_ counts through both lists and
 * stands one past the card turned last.
 */
#include "result/BRItemPageLayer.h"

#include "engine/core/RefArray.h"
#include "result/BRDetailLayer.h"
#include "result/BRNode.h"
#include "result/ResultPages.h"

BRItemPageLayer::~BRItemPageLayer() {
    ResultPages::release(first_);
    ResultPages::release(second_);
    ResultPages::release(firstCards_);
    ResultPages::release(secondCards_);
}

// Card 7 goes to column 7 % 5 = 2 and row 7 / 5 = 1, so to (240, -120). Rows run downwards, hence
// the negative y.
engine::Vec2 BRItemPageLayer::gridPosition(int i) {
    return engine::Vec2(static_cast<float>(i % kCardsPerRow) * kCardSpacing,
                        -static_cast<float>(i / kCardsPerRow) * kCardSpacing);
}

int BRItemPageLayer::cardCount() const {
    return static_cast<int>((firstCards_ ? firstCards_->count() : 0) + (secondCards_ ? secondCards_->count() : 0));
}

// With 3 cards in the first list, position 4 is card 1 of the second. A negative position gives
// null, which covers a request for next_ - 1 before any card was turned.
BRNode* BRItemPageLayer::cardAt(int position) const {
    if (position < 0) return nullptr;
    const size_t p = static_cast<size_t>(position);
    const size_t firstSize = firstCards_ ? firstCards_->count() : 0;
    if (p < firstSize) return firstCards_->atAs<BRNode>(p);
    return secondCards_ ? secondCards_->atAs<BRNode>(p - firstSize) : nullptr;
}

void BRItemPageLayer::fill(engine::Node* container, engine::RefArray* cards, const BattleResultData& data, int type) {
    int i = 0;
    for (const BattleResultData::getItemData& item : data.getItemDatasWithType(type)) {
        BRNode* card = makeCard(type, item);
        // The counter moves on only for cards that were made, so a skipped item leaves no gap in
        // the grid. Indexes start again at 0 in the second container.
        if (!card) continue;
        card->setPosition(gridPosition(i));
        card->setIndex(static_cast<unsigned>(i));
        if (container) container->addChild(card);
        cards->append(card);
        ++i;
    }
}

void BRItemPageLayer::onEnter() {
    BRPageLayer::onEnter();
    // The lists double as the mark that the page was filled, so entering again adds no second set
    // of cards. They are made before the record is looked up, so a missing record also counts as
    // filled.
    if (firstCards_) return;  // entered once already
    firstCards_ = engine::RefArray::create();
    firstCards_->retain();
    secondCards_ = engine::RefArray::create();
    secondCards_->retain();
    const BattleResultData* data = ResultPages::record(kind_.className);
    if (!data) return;
    fill(first_, firstCards_, *data, kind_.firstType);
    fill(second_, secondCards_, *data, kind_.secondType);
}

void BRItemPageLayer::nextOpen() {
    if (next_ >= cardCount()) {
        runTimeline("wait");
        return;
    }
    BRNode* card = cardAt(next_);
    // Moved on before the card runs, so that next_ - 1 already names this card when its timelines
    // report back.
    ++next_;
    if (card) card->runAnimationsForOpen();
}

void BRItemPageLayer::onNextOpen(engine::Node*) { nextOpen(); }

void BRItemPageLayer::onPressButton(engine::RefObject*, engine::ControlEvent) {
    ResultPages::click();
    runTimeline("end");
}

engine::ControlCallback BRItemPageLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == kind_.button) return engine::ControlCallback(this, &BRItemPageLayer::onPressButton);
    return {};
}

bool BRItemPageLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                engine::Node* node) {
    if (target != this) return false;
    if (name == kind_.firstContainer) return ResultPages::bind(first_, node, kind_.className, name), true;
    if (name == kind_.secondContainer) return ResultPages::bind(second_, node, kind_.className, name), true;
    return false;
}

void BRItemPageLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Holds the page until the method returns, since the steps below can lead to its own removal.
    engine::RetainGuard keep(this);
    if (node == this) {
        if (name == "start") nextOpen();
    } else if (auto* card = dynamic_cast<BRNode*>(node)) {
        // A card without the new flag does not go on from here; its "end" is just passed up.
        if (name == "end" && card->getNewFlg()) nextOpen();
    } else if (auto* detail = dynamic_cast<BRDetailLayer*>(node)) {
        if (name == "end") {
            detail->removeFromParent();
            // The "end" started here comes back through the branch above and, if the card is new,
            // turns the next one.
            if (BRNode* last = cardAt(next_ - 1)) last->runAnimationsForClose();
        }
    }
    BRPageLayer::completedAnimationSequenceNamed(name, node);
}
