/*
 * Binds four nodes of the header, writes the map and stage names of the battle record into two of
 * them on entering, and lets a caller replace the title line at any time. The members hold their
 * own references from binding until the destructor releases them.
 */
#include "result/BRHeaderLayer.h"

#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "result/BattleResultData.h"
#include "result/ResultPages.h"

BRHeaderLayer* BRHeaderLayer::create() { return engine::createWith<BRHeaderLayer>(); }

BRHeaderLayer* BRHeaderLayer::createFromCcbi() { return readPage<BRHeaderLayer>(kCcbiFile, kClassName); }

BRHeaderLayer::~BRHeaderLayer() {
    ResultPages::release(headerImage_);
    ResultPages::release(headerName_);
    ResultPages::release(mapName_);
    ResultPages::release(stageName_);
}

void BRHeaderLayer::changeText(const std::string& text) { ResultPages::setText(headerName_, text); }

bool BRHeaderLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    if (name == "headerImage") return ResultPages::bind(headerImage_, node, kClassName, name), true;
    if (name == "headerName") return ResultPages::bind(headerName_, node, kClassName, name), true;
    if (name == "mapName") return ResultPages::bind(mapName_, node, kClassName, name), true;
    if (name == "stageName") return ResultPages::bind(stageName_, node, kClassName, name), true;
    return false;
}

void BRHeaderLayer::onEnter() {
    BRPageLayer::onEnter();
    // Without a record both labels keep the text they already had. The title line is not set here
    // but left to changeText.
    if (const BattleResultData* data = ResultPages::record(kClassName)) {
        ResultPages::setText(mapName_, data->getMapName());
        ResultPages::setText(stageName_, data->getStageName());
    }
}
