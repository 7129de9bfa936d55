/*
 * Declares the equipment pop-up, which keeps its own copy of the record from creation until
 * entering shows it.
 */
#pragma once

#include <string>

#include "result/BRDetailLayer.h"
#include "result/BattleResultData.h"

// The pop-up of new equipment: picture, name, rarity stars (seven), parameters and the
// message. Its close is silent.
class BREquipDetailLayer : public BRDetailLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BREquipDetailLayer.ccbi";
    static constexpr const char* kClassName = "BREquipDetailLayer";
    static constexpr const char* kPictureDir = "phtml/sp/image/eq/ss/";
    // Matches the names "_rareStar0" to "_rareStar6" that the class accepts. A larger count alone
    // would add no star, as label() returns null for an unbound name.
    static constexpr int kStars = 7;

    static BREquipDetailLayer* create();
    static BREquipDetailLayer* createFromCcbiWithData(const BattleResultData::equipData& data);

    virtual const BattleResultData::equipData& getEquipData() const { return data_; }
    // Stores a copy, so the caller may pass a local record that is gone before the pop-up enters.
    virtual void setEquipData(const BattleResultData::equipData& data) { data_ = data; }

    void onPressButtonToEquipDetail(engine::RefObject* sender, engine::ControlEvent event);
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    void onEnter() override;

protected:
    bool isLabelName(const std::string& name) const override;

private:
    BattleResultData::equipData data_;
};

using BREquipDetailLayerLoader = engine::NodeLoaderFor<BREquipDetailLayer>;
