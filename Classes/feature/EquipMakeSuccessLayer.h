/*
 * Declares the success view of a crafting. Its labels are filled on enter, after the layout has
 * bound them, and stay retained until destruction.
 */
#pragma once

#include "engine/text/TextLabel.h"
#include "feature/FeatureEquipLayer.h"

// A crafting that succeeded, from "ccbi/equipmake/EquipMakeSuccessLayer.ccbi": the new
// equipment with its name, rarity and text.
class EquipMakeSuccessLayer : public FeatureEquipLayer {
public:
    static constexpr const char* kClassName = "EquipMakeSuccessLayer";
    static constexpr const char* kFile = "ccbi/equipmake/EquipMakeSuccessLayer.ccbi";

    static EquipMakeSuccessLayer* create();
    static EquipMakeSuccessLayer* createFromCcbi();
    ~EquipMakeSuccessLayer() override;

    // Each label getter returns null until the layout has bound its member, and hands over no
    // reference.
    virtual engine::TextLabel* getEquipName() const { return equipName_; }
    virtual engine::TextLabel* getEquipRare() const { return equipRare_; }
    virtual engine::TextLabel* getEquipText() const { return equipText_; }

    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

protected:
    // Returns true after writing the record's id; without a record it returns false and leaves *id
    // alone.
    bool equipId(int* id) const override;

private:
    engine::TextLabel* equipName_ = nullptr;  // each retained
    engine::TextLabel* equipRare_ = nullptr;
    engine::TextLabel* equipText_ = nullptr;
};
