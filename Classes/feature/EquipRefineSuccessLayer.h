/*
 * Keeps the labels of the refining result screen in one flat array and opens them through named
 * getters and setters and a lookup by name. The scene file's member names arrive through
 * onAssignCCBMemberVariable and its callback names through onResolveCCBCCCallFuncSelector, so both
 * sets of strings tie this class to the file. Slot 0 is the maximum level label; six rows of four
 * slots follow, in the order before, after, plus, up. The accessors carry fixed slot numbers, so a
 * change to that order has to reach all of them.
 */
#pragma once

#include <string>

#include "engine/text/TextLabel.h"
#include "feature/FeatureEquipLayer.h"

class EquipRefineData;

// A refining that succeeded, from "ccbi/equiprefine/EquipRefineSuccessLayer.ccbi": one row
// per value (level, HP, attack, defence, recovery, speed) with a before, an after, a plus
// and an up label, and "lvMaxLabel". A changed row shows after, "+diff" and "▲diff" (a
// drop shows "+-2" and "▲-2"); an unchanged row its before value only. The timeline calls
// "onCallbackPlus" (nothing) and "onCallbackUp" (the changed rows lose their before text).
class EquipRefineSuccessLayer : public FeatureEquipLayer {
public:
    static constexpr const char* kClassName = "EquipRefineSuccessLayer";
    static constexpr const char* kFile = "ccbi/equiprefine/EquipRefineSuccessLayer.ccbi";
    // One slot for the maximum level label plus six rows of four: 1 + 6 * 4 = 25. A further row
    // raises it by 4, and labels_ and kLabelNames take their size from it.
    static constexpr int kLabels = 25;

    static EquipRefineSuccessLayer* create();
    static EquipRefineSuccessLayer* createFromCcbi();
    // labels_ is an array of plain pointers and gives nothing back by itself, so the references
    // taken by the setters need an explicit release when the layer goes.
    ~EquipRefineSuccessLayer() override;

    // --- Bound members, each retained
    virtual engine::TextLabel* getLvMaxLabel() const { return labels_[0]; }
    // The slot goes in by reference so that the held label is exchanged in place. Store through a
    // setter, not straight into labels_, or the reference counts no longer match what the array
    // holds.
    virtual void setLvMaxLabel(engine::TextLabel* label) { engine::assignRetained(labels_[0], label); }
    // Row r, counted from 0, starts at slot 1 + 4 * r. The level row is r = 0 and takes slots 1 to
    // 4.
    virtual engine::TextLabel* getLvBeforeLabel() const { return labels_[1]; }
    virtual void setLvBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[1], label); }
    virtual engine::TextLabel* getLvAfterLabel() const { return labels_[2]; }
    virtual void setLvAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[2], label); }
    virtual engine::TextLabel* getLvPlusLabel() const { return labels_[3]; }
    virtual void setLvPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[3], label); }
    virtual engine::TextLabel* getLvUpLabel() const { return labels_[4]; }
    virtual void setLvUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[4], label); }
    virtual engine::TextLabel* getHpBeforeLabel() const { return labels_[5]; }
    virtual void setHpBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[5], label); }
    virtual engine::TextLabel* getHpAfterLabel() const { return labels_[6]; }
    virtual void setHpAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[6], label); }
    virtual engine::TextLabel* getHpPlusLabel() const { return labels_[7]; }
    virtual void setHpPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[7], label); }
    virtual engine::TextLabel* getHpUpLabel() const { return labels_[8]; }
    virtual void setHpUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[8], label); }
    virtual engine::TextLabel* getStrBeforeLabel() const { return labels_[9]; }
    virtual void setStrBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[9], label); }
    virtual engine::TextLabel* getStrAfterLabel() const { return labels_[10]; }
    virtual void setStrAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[10], label); }
    virtual engine::TextLabel* getStrPlusLabel() const { return labels_[11]; }
    virtual void setStrPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[11], label); }
    virtual engine::TextLabel* getStrUpLabel() const { return labels_[12]; }
    virtual void setStrUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[12], label); }
    // Row 3 starts at 1 + 4 * 3 = 13, so its before, after, plus and up labels are slots 13, 14,
    // 15 and 16.
    virtual engine::TextLabel* getDefBeforeLabel() const { return labels_[13]; }
    virtual void setDefBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[13], label); }
    virtual engine::TextLabel* getDefAfterLabel() const { return labels_[14]; }
    virtual void setDefAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[14], label); }
    virtual engine::TextLabel* getDefPlusLabel() const { return labels_[15]; }
    virtual void setDefPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[15], label); }
    virtual engine::TextLabel* getDefUpLabel() const { return labels_[16]; }
    virtual void setDefUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[16], label); }
    virtual engine::TextLabel* getRecoverBeforeLabel() const { return labels_[17]; }
    virtual void setRecoverBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[17], label); }
    virtual engine::TextLabel* getRecoverAfterLabel() const { return labels_[18]; }
    virtual void setRecoverAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[18], label); }
    virtual engine::TextLabel* getRecoverPlusLabel() const { return labels_[19]; }
    virtual void setRecoverPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[19], label); }
    virtual engine::TextLabel* getRecoverUpLabel() const { return labels_[20]; }
    virtual void setRecoverUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[20], label); }
    // The last row, r = 5, starts at 1 + 4 * 5 = 21 and ends at slot 24, which is kLabels - 1.
    virtual engine::TextLabel* getAgiBeforeLabel() const { return labels_[21]; }
    virtual void setAgiBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[21], label); }
    virtual engine::TextLabel* getAgiAfterLabel() const { return labels_[22]; }
    virtual void setAgiAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[22], label); }
    virtual engine::TextLabel* getAgiPlusLabel() const { return labels_[23]; }
    virtual void setAgiPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[23], label); }
    virtual engine::TextLabel* getAgiUpLabel() const { return labels_[24]; }
    virtual void setAgiUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[24], label); }
    // By member name; null for another name or an unbound member.
    engine::TextLabel* getLabel(const std::string& name) const;

    // --- Commands
    void onEnter() override;
    // The timeline refers to this method by name, so the name and the node parameter belong to the
    // contract with the scene file even though no label changes here.
    void onCallbackPlus(engine::Node* node);
    // Until this keyframe a changed row still shows its old value. For a level going from 10 to 15
    // the "10" disappears here, while "15", "+5" and "▲5" stay; an unchanged row keeps its before
    // text, the one value it shows.
    void onCallbackUp(engine::Node* node);

    // Turns a callback name from the file into a bound method. Renaming a keyframe callback in the
    // file needs the same change in this lookup.
    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target,
                                                            const std::string& name) override;
    // The node comes in as a plain Node while the slots hold TextLabel pointers, so its type
    // matters before it is stored.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

protected:
    bool equipId(int* id) const override;

private:
    // Has as many entries as labels_, so one index is valid in both. Keep the order in step with
    // the slot numbers in the accessors when a label is added.
    static const char* const kLabelNames[kLabels];

    // Starts out all null, so the getter of a label that was never bound returns null and its
    // caller has to allow for that.
    engine::TextLabel* labels_[kLabels] = {};
};
