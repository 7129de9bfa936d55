/*
 * Shows the bonus item of a first clear and closes on its button. The members bound while the file
 * is read are filled on entering from the battle result's record, and the button plays a click and
 * starts "end".
 */
#include "result/BRFirstClearLayer.h"

#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "result/BattleResultData.h"
#include "result/ResultPages.h"

BRFirstClearLayer* BRFirstClearLayer::create() { return engine::createWith<BRFirstClearLayer>(); }

BRFirstClearLayer* BRFirstClearLayer::createFromCcbi() { return readPage<BRFirstClearLayer>(kCcbiFile, kClassName); }

BRFirstClearLayer::~BRFirstClearLayer() {
    // Pays back the references taken when the three members were bound.
    ResultPages::release(itemSprite_);
    ResultPages::release(getMessage_);
    ResultPages::release(episodeSprite_);
}

void BRFirstClearLayer::onPressButtonToFirstClear(engine::RefObject*, engine::ControlEvent) {
    ResultPages::click();
    runTimeline("end");
}

engine::ControlCallback BRFirstClearLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToFirstClear")
        return engine::ControlCallback(this, &BRFirstClearLayer::onPressButtonToFirstClear);
    return {};
}

bool BRFirstClearLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                  engine::Node* node) {
    if (target != this) return false;
    // The comma expression binds the node and then returns true, so the name counts as taken
    // whatever the binding did.
    if (name == "itemSprite") return ResultPages::bind(itemSprite_, node, kClassName, name), true;
    if (name == "getMessage") return ResultPages::bind(getMessage_, node, kClassName, name), true;
    if (name == "episodeSprite") return ResultPages::bind(episodeSprite_, node, kClassName, name), true;
    return false;
}

void BRFirstClearLayer::onEnter() {
    BRPageLayer::onEnter();
    const BattleResultData* data = ResultPages::record(kClassName);
    // Without a record the page still opens, with the picture and text the file gave it.
    if (!data) return;
    const BattleResultData::firstClearData& first = data->getFirstClearData();
    ResultPages::setPicture(itemSprite_, ResultPages::replyPicture(first.itemPath));
    ResultPages::setText(getMessage_, first.text);
    // The sprite is visible by default and is hidden only when nothing follows; the pointer is
    // tested because the file may not have bound it.
    if (!first.hasNext && episodeSprite_) episodeSprite_->setVisible(false);
}
