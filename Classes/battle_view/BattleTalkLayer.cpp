/*
 * Shows a list of talk texts in a speech balloon whose clip area is one row high. setup loads the
 * text at countTalkIndex_, updateTalkRow slides the label so that the current row lies in the
 * clip, and nextTalk moves on by row, then by text. Both the timer in update and a tap go through
 * nextTalk, so they share the same counters and the same end. Once endTalkFlg_ is set, neither has
 * any further effect.
 */
#include "battle_view/BattleTalkLayer.h"

#include "app/data/ResourcesManager.h"
#include "app/framework/VQScene.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/core/Values.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/ColorLayer.h"
#include "engine/text/TextLabel.h"

namespace {

constexpr const char* kFont = "Helvetica";

BattleDataManager* dataManager() {
    // Looks up an existing system only, so without a battle system the result is null. The
    // factories then pass on a null list, which gives a talk that has already ended.
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

}  // namespace

BattleTalkLayer* BattleTalkLayer::create() { return engine::createWith<BattleTalkLayer>(); }

BattleTalkLayer* BattleTalkLayer::createWithTalkList(engine::RefArray* list) {
    BattleTalkLayer* layer = create();
    if (!layer) return nullptr;
    layer->talkList_ = list;
    layer->setup();
    // For an empty or null list setup has already ended and hidden the talk. The 3 seconds set
    // here then never run down, because update returns on the end flag first.
    layer->updateTalkRow();
    return layer;
}

BattleTalkLayer* BattleTalkLayer::createStartTalkWithStageIndex(int waveIndex) {
    BattleDataManager* data = dataManager();
    return createWithTalkList(data ? data->getTalkListWithStageIndex(waveIndex) : nullptr);
}

BattleTalkLayer* BattleTalkLayer::createEndTalkWithStageIndex(int waveIndex) {
    BattleDataManager* data = dataManager();
    return createWithTalkList(data ? data->getEndTalkListWithStageIndex(waveIndex) : nullptr);
}

bool BattleTalkLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    fontSize_ = 24;
    const float font = static_cast<float>(fontSize_);

    talkBgSprite_ = engine::NineSliceSprite::create(ResourcesManager::makeFileUrl("images/common", "balloon.png"),
                                                    engine::Rect(5, 5, 22, 22));
    // An empty sprite stands in when the picture cannot be made, because the code below uses the
    // pointer unchecked.
    if (!talkBgSprite_) talkBgSprite_ = engine::NineSliceSprite::create();
    talkBgSprite_->setPreferredSize(engine::Size(400, font + 10));
    talkBgSprite_->setPosition(320, 880);

    talkLabel_ = engine::TextLabel::create("", kFont, font, engine::Size(), engine::TextHAlignment::LEFT,
                                           engine::TextVAlignment::TOP);
    talkLabel_->setAnchorPoint(engine::Vec2(0, 1));
    talkLabel_->setIgnoresAnchorPointForPosition(false);
    talkLabel_->setFontFillColor(engine::Rgb8{0, 0, 0});

    engine::ColorLayer* stencil = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 255}, 400, font);
    stencil->setAnchorPoint(engine::Vec2(0, 1));
    stencil->setIgnoresAnchorPointForPosition(false);
    talkClippingNode_ = engine::ClipNode::create(stencil);
    talkClippingNode_->setContentSize(engine::Size());
    // With a font size of 24 the balloon is 34 high and the clip node sits at y 29. The stencil
    // hangs from its top edge, so it covers 29 down to 5 and leaves a margin of 5 above and below
    // the row.
    talkClippingNode_->setPosition(0, font + 5);
    talkClippingNode_->addChild(talkLabel_);

    talkBgSprite_->addChild(talkClippingNode_);
    addChild(talkBgSprite_);
    setContentSize(VQScene::getContentsLayerRect().size);
    return true;
}

void BattleTalkLayer::setup() {
    const size_t count = talkList_ ? talkList_->count() : 0;
    if (countTalkIndex_ >= 0 && static_cast<size_t>(countTalkIndex_) < count) {
        auto* text = talkList_->atAs<engine::StringValue>(static_cast<size_t>(countTalkIndex_));
        const std::string shown = text ? text->value() : std::string();
        // An empty or unreadable text counts as one piece, so it takes up one blank row instead of
        // being skipped.
        maxTalkRow_ = Count(shown, kRowSeparator);
        talkLabel_->setString(shown);
        talkRowHeight_ = talkLabel_->getContentSize().height;
        countTalkRow_ = 0;
        updateTalkRow();
        duration_ = kRowSeconds;
        return;
    }
    duration_ = 0.0f;
    endTalk();
    setVisible(false);
}

void BattleTalkLayer::updateTalkRow() {
    // Three rows with a label height of 72 give a step of 24, so row 2 puts the label at y 48 and
    // its third row in the clip. The check avoids dividing by zero before any text has been set
    // up.
    const float step = maxTalkRow_ > 0 ? talkRowHeight_ / static_cast<float>(maxTalkRow_) : 0.0f;
    talkLabel_->setPosition(0, step * static_cast<float>(countTalkRow_));
    duration_ = kRowSeconds;
}

void BattleTalkLayer::nextTalk() {
    if (endTalkFlg_) return;
    ++countTalkRow_;
    if (countTalkRow_ < maxTalkRow_) {
        updateTalkRow();
        return;
    }
    const int count = talkList_ ? static_cast<int>(talkList_->count()) : 0;
    // A layer from plain create() has no list and has not run setup, so it ends here on its first
    // update, without being hidden.
    if (countTalkIndex_ >= count) {
        endTalk();
        return;
    }
    // Past the last text the set-up ends the talk and hides the balloon.
    ++countTalkIndex_;
    setup();
}

void BattleTalkLayer::endTalk() { endTalkFlg_ = true; }

void BattleTalkLayer::update(float dt) {
    if (endTalkFlg_) return;
    duration_ -= dt;
    // Moves on by one row at most per call. The new row gets the full time, and any overshoot from
    // a long frame is dropped.
    if (duration_ <= 0.0f) nextTalk();
}

int BattleTalkLayer::Count(const std::string& text, const std::string& separator) {
    // An empty separator would match at the same position again and again, and the loop would not
    // end.
    if (separator.empty()) return 1;
    int pieces = 1;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at + separator.size()))
        ++pieces;
    return pieces;
}

std::string BattleTalkLayer::Replace(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out;
    size_t start = 0;
    // The search resumes behind the piece just replaced, so inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    return out.append(text, start, std::string::npos);
}

bool BattleTalkLayer::onTouchBegan(engine::Touch*) {
    nextTalk();
    return true;
}

void BattleTalkLayer::onTouchMoved(engine::Touch*) {}
void BattleTalkLayer::onTouchEnded(engine::Touch*) {}
void BattleTalkLayer::onTouchCancelled(engine::Touch*) {}

void BattleTalkLayer::onExit() {
    engine::TouchDispatcher::shared().removeHandler(this);
    engine::Layer::onExit();
}
