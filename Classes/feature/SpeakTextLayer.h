/*
 * Declares the layer for a message's body, which keeps one retained label and takes its text and
 * size from SpeakData::textData.
 */
#pragma once

#include "feature/FeatureCcbLayer.h"
#include "feature/SpeakData.h"

namespace engine {
class TextLabel;
}

// The story talk's body, read from "ccbi/speak/SpeakTextLayer.ccbi".
class SpeakTextLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "SpeakTextLayer";
    static constexpr const char* kFile = "ccbi/speak/SpeakTextLayer.ccbi";

    static SpeakTextLayer* create();
    static SpeakTextLayer* createFromCcbi();
    ~SpeakTextLayer() override;

    engine::TextLabel* getTextLabelTTF() const { return textLabel_; }
    void setTextLabelTTF(engine::TextLabel* label);  // retained
    // The body, then its font size (0 included).
    void setupWithData(const SpeakData::textData& data);

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    // Null until "textLabelTTF" is bound or the setter is called; holds one reference, given up in
    // the destructor.
    engine::TextLabel* textLabel_ = nullptr;
};
