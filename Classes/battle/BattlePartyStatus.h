#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

// Stage-wide party status effects ("attribute#parameter#value" entries joined by ",") and
// the text the stage view shows for them. The model applies none of them.
class BattlePartyStatus : public engine::RefObject {
public:
    struct EffectData {
        std::string strOriginal;  // the entry as received
        std::string strAttribute;  // "3", or "NOT3" for every attribute but 3
        std::string strParameter;
        std::string strValue;
    };

    static BattlePartyStatus* create() { return engine::createWith<BattlePartyStatus>(); }
    virtual bool init() { return true; }

    // An empty text changes nothing.
    void setup(const std::string& text);
    void initEffectsWithSetupString(const std::string& text);
    void setDisplayText(const std::string& text) { displayText_ = text; }
    const std::string& getDisplayText() const { return displayText_; }
    // "#" as line breaks.
    std::string getDisplayTextReplacedLineBreak() const;
    std::string createSaveStringOfSetup() const;
    std::string createSaveStringOfDisplay() const { return displayText_; }
    // Display text and at least one effect.
    bool isEnabledData() const { return !displayText_.empty() && !effects_.empty(); }
    const std::vector<EffectData>& getEffects() const { return effects_; }
    static std::vector<int> getAttributeByData(const EffectData& effect);
    // Ascending, each attribute once.
    std::vector<int> getTargetAttributes() const;
    static std::vector<std::string> splitStringOfSetup(const std::string& text);
    static std::vector<std::string> splitStringOfOriginal(const std::string& text);
    std::string description() const;

private:
    std::vector<EffectData> effects_;
    std::string displayText_;
};
