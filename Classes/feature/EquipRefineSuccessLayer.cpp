/*
 * Shows a successful refining as a table of values driven by rows of getters and label positions.
 * Entering fills the labels from the running scene's record, and a keyframe callback later blanks
 * the old values of the rows that changed. The row table, the label names and the label slots
 * share one numbering and must be changed together.
 */
#include "feature/EquipRefineSuccessLayer.h"

#include "engine/text/TextLabel.h"
#include "feature/EquipRefineData.h"
#include "feature/EquipRefineScene.h"

namespace {

const EquipRefineData* record() {
    const EquipRefineScene* scene = FeatureScene::runningAs<EquipRefineScene>();
    return scene ? scene->getData() : nullptr;
}

// One value's row: its getters and the index of its before label (after, plus and up
// follow it).
struct Row {
    int (EquipRefineData::*before)() const;
    int (EquipRefineData::*after)() const;
    int firstLabel;
};
// Slot 0 holds the maximum level, so rows start at 1 and take four slots each: the sixth starts at
// 1 + 5 * 4 = 21 and ends at 24.
const Row kRows[] = {
    {&EquipRefineData::getBeforeLv, &EquipRefineData::getAfterLv, 1},
    {&EquipRefineData::getBeforeHp, &EquipRefineData::getAfterHp, 5},
    {&EquipRefineData::getBeforeAtk, &EquipRefineData::getAfterAtk, 9},
    {&EquipRefineData::getBeforeDef, &EquipRefineData::getAfterDef, 13},
    {&EquipRefineData::getBeforeRecover, &EquipRefineData::getAfterRecover, 17},
    {&EquipRefineData::getBeforeSpd, &EquipRefineData::getAfterSpd, 21},
};
// This is a slot of its own; the three constants after it are offsets from a row's first label.
constexpr int kLvMax = 0;
constexpr int kAfter = 1;
constexpr int kPlus = 2;
constexpr int kUp = 3;

void show(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

// The position of a name is its slot in labels_, so the order must match kRows. The "str" labels
// carry the attack values and the "agi" labels the speed values.
const char* const EquipRefineSuccessLayer::kLabelNames[kLabels] = {
    "lvMaxLabel",     "lvBeforeLabel",  "lvAfterLabel",       "lvPlusLabel",       "lvUpLabel",
    "hpBeforeLabel",  "hpAfterLabel",   "hpPlusLabel",        "hpUpLabel",         "strBeforeLabel",
    "strAfterLabel",  "strPlusLabel",   "strUpLabel",         "defBeforeLabel",    "defAfterLabel",
    "defPlusLabel",   "defUpLabel",     "recoverBeforeLabel", "recoverAfterLabel", "recoverPlusLabel",
    "recoverUpLabel", "agiBeforeLabel", "agiAfterLabel",      "agiPlusLabel",      "agiUpLabel",
};

EquipRefineSuccessLayer* EquipRefineSuccessLayer::create() { return engine::createWith<EquipRefineSuccessLayer>(); }

EquipRefineSuccessLayer* EquipRefineSuccessLayer::createFromCcbi() {
    return readLayer<EquipRefineSuccessLayer>(kFile, kClassName);
}

EquipRefineSuccessLayer::~EquipRefineSuccessLayer() {
    for (engine::TextLabel*& label : labels_) engine::safeRelease(label);
}

// Null means either an unknown name or a label the layout did not bind.
engine::TextLabel* EquipRefineSuccessLayer::getLabel(const std::string& name) const {
    for (int i = 0; i < kLabels; ++i)
        if (name == kLabelNames[i]) return labels_[i];
    return nullptr;
}

void EquipRefineSuccessLayer::onEnter() {
    FeatureEquipLayer::onEnter();
    const EquipRefineData* data = record();
    if (!data) return;
    // A maximum of 50 reads "/50".
    show(labels_[kLvMax], "/" + std::to_string(data->getMaxLv()));
    for (const Row& row : kRows) show(labels_[row.firstLabel], std::to_string((data->*row.before)()));
    for (const Row& row : kRows) {
        const int before = (data->*row.before)();
        const int after = (data->*row.after)();
        // An unchanged value shows its before label alone; emptying the other three removes
        // whatever text the layout gave them.
        if (after == before) {
            show(labels_[row.firstLabel + kAfter], "");
            show(labels_[row.firstLabel + kPlus], "");
            show(labels_[row.firstLabel + kUp], "");
            continue;
        }
        // Widened before subtracting because the difference of two ints may not fit an int. Going
        // from 120 to 135 gives "135", "+15" and "▲15".
        const std::string difference = std::to_string(static_cast<long long>(after) - before);
        show(labels_[row.firstLabel + kAfter], std::to_string(after));
        show(labels_[row.firstLabel + kPlus], "+" + difference);
        show(labels_[row.firstLabel + kUp], "\u25b2" + difference);
    }
}

// Does nothing, but the name is still resolved below for a layout that calls it.
void EquipRefineSuccessLayer::onCallbackPlus(engine::Node*) {}

void EquipRefineSuccessLayer::onCallbackUp(engine::Node*) {
    const EquipRefineData* data = record();
    if (!data) return;
    // Only changed rows lose their before text; an unchanged row has nothing else to show.
    for (const Row& row : kRows)
        if ((data->*row.after)() != (data->*row.before)()) show(labels_[row.firstLabel], "");
}

engine::KeyframeCallback EquipRefineSuccessLayer::onResolveCCBCCCallFuncSelector(engine::RefObject* target,
                                                                                 const std::string& name) {
    // Names meant for another target get an empty callback.
    if (target != this) return {};
    if (name == "onCallbackPlus") return engine::KeyframeCallback(this, &EquipRefineSuccessLayer::onCallbackPlus);
    if (name == "onCallbackUp") return engine::KeyframeCallback(this, &EquipRefineSuccessLayer::onCallbackUp);
    return {};
}

bool EquipRefineSuccessLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                        engine::Node* node) {
    // Tries the label names in slot order; a name that matches none is left to the base class.
    for (int i = 0; i < kLabels; ++i)
        if (bindMember(name, node, kLabelNames[i], labels_[i])) return true;
    return FeatureEquipLayer::onAssignCCBMemberVariable(target, name, node);
}

bool EquipRefineSuccessLayer::equipId(int* id) const {
    const EquipRefineData* data = record();
    // Without a record *id is not written and the result is false.
    if (data) *id = data->getEquipId();
    return data != nullptr;
}
