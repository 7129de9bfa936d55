/*
 * Shows a successful crafting: the layout binds three labels, and entering fills them from the
 * running scene's record. The same record supplies the equipment id.
 */
#include "feature/EquipMakeSuccessLayer.h"

#include "engine/text/TextLabel.h"
#include "feature/EquipMakeData.h"
#include "feature/EquipMakeScene.h"

namespace {

// Looked up at each use and not kept, so the layer holds no pointer to a record owned by the
// scene.
const EquipMakeData* record() {
    const EquipMakeScene* scene = FeatureScene::runningAs<EquipMakeScene>();
    return scene ? scene->getData() : nullptr;
}

// A label the layout did not bind is null and is skipped.
void show(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

EquipMakeSuccessLayer* EquipMakeSuccessLayer::create() { return engine::createWith<EquipMakeSuccessLayer>(); }

EquipMakeSuccessLayer* EquipMakeSuccessLayer::createFromCcbi() {
    return readLayer<EquipMakeSuccessLayer>(kFile, kClassName);
}

EquipMakeSuccessLayer::~EquipMakeSuccessLayer() {
    engine::safeRelease(equipName_);
    engine::safeRelease(equipRare_);
    engine::safeRelease(equipText_);
}

void EquipMakeSuccessLayer::onEnter() {
    FeatureEquipLayer::onEnter();
    const EquipMakeData* data = record();
    // Without a record the labels keep the text they have.
    if (!data) return;
    show(equipName_, data->getName());
    show(equipRare_, data->getRareStr());
    show(equipText_, data->getText());
}

bool EquipMakeSuccessLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                      engine::Node* node) {
    // The first binding that succeeds ends the chain; other names go to the base class, so its own
    // members can still be bound.
    return bindMember(name, node, "equipName", equipName_) || bindMember(name, node, "equipRare", equipRare_) ||
           bindMember(name, node, "equipText", equipText_) ||
           FeatureEquipLayer::onAssignCCBMemberVariable(target, name, node);
}

bool EquipMakeSuccessLayer::equipId(int* id) const {
    const EquipMakeData* data = record();
    if (data) *id = data->getEquipId();
    return data != nullptr;
}
