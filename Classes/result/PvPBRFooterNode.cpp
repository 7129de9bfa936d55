/*
 * Creates the footer and, each time it enters a scene, sets its picture from the current record.
 */
#include "result/PvPBRFooterNode.h"

#include "app/framework/CcbiReader.h"
#include "engine/gfx/Sprite.h"
#include "result/PvPBattleResultData.h"
#include "result/ResultPages.h"

PvPBRFooterNode* PvPBRFooterNode::create() { return engine::createWith<PvPBRFooterNode>(); }

PvPBRFooterNode* PvPBRFooterNode::createFromCcbi() {
    return CcbiReader::readRoot<PvPBRFooterNode>(kCcbiFile, kClassName, PvPBRFooterNodeLoader::loader());
}

void PvPBRFooterNode::onEnter() {
    engine::Node::onEnter();
    auto* data = dynamic_cast<PvPBattleResultData*>(ResultPages::record(kClassName));
    auto* sprite = dynamic_cast<engine::Sprite*>(getChildByTag(0));
    // With no record of the versus kind, or no sprite under tag 0, the footer keeps the look it
    // was loaded with.
    if (!data || !sprite) return;
    const std::string& path = data->getImagePath2();
    ResultPages::setPicture(sprite,
                            path.empty() ? std::string(ResultPages::kEmptyPicture) : ResultPages::replyPicture(path));
}
