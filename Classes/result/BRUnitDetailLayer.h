#pragma once

#include <string>

#include "result/BRDetailLayer.h"
#include "result/BattleResultData.h"

// The pop-up of a new unit card: picture, name, rarity stars (five), level, parameters,
// the four command names, the leader skill and the message. Its close plays the click.
class BRUnitDetailLayer : public BRDetailLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRUnitDetailLayer.ccbi";
    static constexpr const char* kClassName = "BRUnitDetailLayer";
    static constexpr int kStars = 5;

    static BRUnitDetailLayer* create();
    // On a copy of the record; autoreleased, not yet added.
    static BRUnitDetailLayer* createFromCcbiWithData(const BattleResultData::unitData& data);

    virtual const BattleResultData::unitData& getUnitData() const { return data_; }
    virtual void setUnitData(const BattleResultData::unitData& data) { data_ = data; }

    void onPressButtonToUnitDetail(engine::RefObject* sender, engine::ControlEvent event);
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    void onEnter() override;

protected:
    bool isLabelName(const std::string& name) const override;

private:
    BattleResultData::unitData data_;
};

using BRUnitDetailLayerLoader = engine::NodeLoaderFor<BRUnitDetailLayer>;
