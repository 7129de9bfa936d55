/*
 * Shows one unit's details in a pop-up that closes by its button. The factory copies the unit's
 * data into the layer after reading the file, and entering the scene writes that copy into the
 * labels. The data must therefore be set before the layer is added; a later setUnitData() does not
 * redraw it.
 */
#include "result/BRUnitDetailLayer.h"

#include "result/ResultPages.h"

BRUnitDetailLayer* BRUnitDetailLayer::create() { return engine::createWith<BRUnitDetailLayer>(); }

BRUnitDetailLayer* BRUnitDetailLayer::createFromCcbiWithData(const BattleResultData::unitData& data) {
    BRUnitDetailLayer* layer = readPopUp<BRUnitDetailLayer>(kCcbiFile, kClassName);
    if (layer) layer->setUnitData(data);
    return layer;
}

bool BRUnitDetailLayer::isLabelName(const std::string& name) const {
    // These names must match those used in onEnter() and in the scene file. The five "_rareStar"
    // entries go with kStars, so a sixth star needs an entry here too.
    static const char* const kNames[] = {
        "_name",         "_rareStar0",    "_rareStar1",    "_rareStar2", "_rareStar3", "_rareStar4", "_level",
        "_hp",           "_atk",          "_def",          "_cost",      "_heal",      "_spd",       "_commandName0",
        "_commandName1", "_commandName2", "_commandName3", "_skillName", "_detail"};
    for (const char* known : kNames)
        if (name == known) return true;
    return false;
}

void BRUnitDetailLayer::onPressButtonToUnitDetail(engine::RefObject*, engine::ControlEvent) {
    ResultPages::click();
    // Starts the closing only; the layer is not removed here.
    runEnd();
}

engine::ControlCallback BRUnitDetailLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToUnitDetail")
        return engine::ControlCallback(this, &BRUnitDetailLayer::onPressButtonToUnitDetail);
    return {};
}

void BRUnitDetailLayer::onEnter() {
    BRDetailLayer::onEnter();
    // A record that was not found (id -1) shows no picture.
    if (data_.cardId > 0)
        ResultPages::setCardPicture(getSprite(), ResultPages::cardPicture(std::to_string(data_.cardId)));
    else
        ResultPages::setCardPicture(getSprite(), "");
    setLabel("_name", data_.name);
    showStars(kStars, data_.rare);
    setLabelNumber("_level", data_.level);
    setLabelNumber("_hp", data_.hp);
    setLabelNumber("_atk", data_.atk);
    setLabelNumber("_def", data_.def);
    setLabelNumber("_cost", data_.cost);
    setLabelNumber("_heal", data_.re);
    setLabelNumber("_spd", data_.spd);
    // The index completes the label name: k = 2 writes commandName[2] to "_commandName2".
    for (int k = 0; k < 4; ++k) setLabel("_commandName" + std::to_string(k), data_.commandName[k]);
    setLabel("_skillName", data_.leaderSkillName);
    setLabel("_detail", data_.message);
}
