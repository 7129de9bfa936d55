/*
 * Fills the equipment pop-up from a record set before it enters. Reading the file binds the labels
 * that isLabelName accepts, the record is stored next, and onEnter writes its values into those
 * labels. The close button starts "end".
 */
#include "result/BREquipDetailLayer.h"

#include "result/ResultPages.h"

BREquipDetailLayer* BREquipDetailLayer::create() { return engine::createWith<BREquipDetailLayer>(); }

BREquipDetailLayer* BREquipDetailLayer::createFromCcbiWithData(const BattleResultData::equipData& data) {
    BREquipDetailLayer* layer = readPopUp<BREquipDetailLayer>(kCcbiFile, kClassName);
    // The record must be in place before the pop-up is added to the scene, because onEnter reads
    // it and nothing refreshes the labels later.
    if (layer) layer->setEquipData(data);
    return layer;
}

bool BREquipDetailLayer::isLabelName(const std::string& name) const {
    // A name missing from this table is refused at binding, and later calls to setLabel for it
    // find no label.
    static const char* const kNames[] = {"_name",      "_rareStar0", "_rareStar1", "_rareStar2", "_rareStar3",
                                         "_rareStar4", "_rareStar5", "_rareStar6", "_hp",        "_atk",
                                         "_def",       "_heal",      "_spd",       "_detail"};
    for (const char* known : kNames)
        if (name == known) return true;
    return false;
}

void BREquipDetailLayer::onPressButtonToEquipDetail(engine::RefObject*, engine::ControlEvent) { runEnd(); }

engine::ControlCallback BREquipDetailLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToEquipDetail")
        return engine::ControlCallback(this, &BREquipDetailLayer::onPressButtonToEquipDetail);
    return {};
}

void BREquipDetailLayer::onEnter() {
    BRDetailLayer::onEnter();
    // A record that was not found (id -1) shows no picture.
    ResultPages::setCardPicture(getSprite(),
                                data_.id > 0 ? std::string(kPictureDir) + std::to_string(data_.id) + ".png" : "");
    setLabel("_name", data_.name);
    showStars(kStars, data_.rare);
    setLabelNumber("_hp", data_.hp);
    setLabelNumber("_atk", data_.atk);
    setLabelNumber("_def", data_.def);
    setLabelNumber("_heal", data_.re);
    setLabelNumber("_spd", data_.spd);
    setLabel("_detail", data_.message);
}
