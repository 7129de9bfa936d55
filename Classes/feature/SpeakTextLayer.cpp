/*
 * Writes a message's body and font size into the label bound from the ccbi file. The label is
 * retained on assignment and released in the destructor; without one, setupWithData does nothing.
 */
#include "feature/SpeakTextLayer.h"

#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"

SpeakTextLayer* SpeakTextLayer::create() { return engine::createWith<SpeakTextLayer>(); }

SpeakTextLayer* SpeakTextLayer::createFromCcbi() { return readLayer<SpeakTextLayer>(kFile, kClassName); }

SpeakTextLayer::~SpeakTextLayer() { engine::safeRelease(textLabel_); }

void SpeakTextLayer::setTextLabelTTF(engine::TextLabel* label) { engine::assignRetained(textLabel_, label); }

void SpeakTextLayer::setupWithData(const SpeakData::textData& data) {
    if (!textLabel_) return;
    textLabel_->setString(data.text);
    textLabel_->setFontSize(static_cast<float>(data.size));
}

bool SpeakTextLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    if (name != "textLabelTTF") return false;
    // The cast gives null for any other node type, and the setter then drops a label bound
    // earlier.
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    SOFT_ASSERT(label, name + " is no text label");
    setTextLabelTTF(label);
    return true;
}
