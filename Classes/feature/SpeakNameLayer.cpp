/*
 * Shows the speaker's name and picks the timeline that places the plate. The label arrives by name
 * through onAssignCCBMemberVariable, is retained by the setter and released in the destructor.
 */
#include "feature/SpeakNameLayer.h"

#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"

SpeakNameLayer* SpeakNameLayer::create() { return engine::createWith<SpeakNameLayer>(); }

SpeakNameLayer* SpeakNameLayer::createFromCcbi() { return readLayer<SpeakNameLayer>(kFile, kClassName); }

SpeakNameLayer::~SpeakNameLayer() { engine::safeRelease(nameLabel_); }

void SpeakNameLayer::setNameLabel(engine::TextLabel* label) { engine::assignRetained(nameLabel_, label); }

void SpeakNameLayer::setupWithData(const SpeakData::nameData& data) {
    if (nameLabel_) nameLabel_->setString(data.name);
    runTimeline(data.position == 1 ? "left" : data.position == 2 ? "right" : "center");
}

bool SpeakNameLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    if (name != "nameLabel") return false;
    // A node of another type casts to null; with no label, setupWithData skips the name but still
    // runs the timeline.
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    SOFT_ASSERT(label, name + " is no text label");
    setNameLabel(label);
    return true;
}
