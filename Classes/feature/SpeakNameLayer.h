#pragma once

#include "feature/FeatureCcbLayer.h"
#include "feature/SpeakData.h"

namespace engine {
class TextLabel;
}

// The story talk's name plate, read from "ccbi/speak/SpeakNameLayer.ccbi"; its timelines
// "left", "right" and "center" place it.
class SpeakNameLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "SpeakNameLayer";
    static constexpr const char* kFile = "ccbi/speak/SpeakNameLayer.ccbi";

    static SpeakNameLayer* create();
    static SpeakNameLayer* createFromCcbi();
    ~SpeakNameLayer() override;

    engine::TextLabel* getNameLabel() const { return nameLabel_; }
    void setNameLabel(engine::TextLabel* label);  // retained
    // The name, then "left" for position 1, "right" for 2, "center" for any other.
    void setupWithData(const SpeakData::nameData& data);

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    engine::TextLabel* nameLabel_ = nullptr;
};
