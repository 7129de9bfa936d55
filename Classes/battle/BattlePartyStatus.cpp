/*
 * Parses the stage's party effects into parts and joins them back into the same text form for
 * saving. `setup()` passes a non-empty text to the parser, which cuts it at "," into entries and
 * at "#" into fields. The attribute readers work on those parsed entries, while the display text
 * is kept apart and is not touched by parsing.
 */
#include "battle/BattlePartyStatus.h"

#include <set>

#include "app/data/DataConverter.h"
#include "battle/BattleRecordFields.h"

void BattlePartyStatus::setup(const std::string& text) {
    if (text.empty()) return;
    initEffectsWithSetupString(text);
}

void BattlePartyStatus::initEffectsWithSetupString(const std::string& text) {
    std::vector<std::string> entries = splitStringOfSetup(text);
    // Without entries the old effects stay; with entries they are dropped first, even if none of
    // the new ones proves usable.
    if (entries.empty()) return;
    effects_.clear();
    for (const std::string& entry : entries) {
        std::vector<std::string> parts = splitStringOfOriginal(entry);
        // Parts after the third are not read, yet they survive in `strOriginal` and so in the
        // save. An entry with fewer than three is lost.
        if (parts.size() < 3) continue;
        effects_.push_back({entry, parts[0], parts[1], parts[2]});
    }
}

std::string BattlePartyStatus::getDisplayTextReplacedLineBreak() const {
    std::string text = displayText_;
    DataConverter::replaceString(text, "#", "\n");
    return text;
}

std::string BattlePartyStatus::createSaveStringOfSetup() const {
    std::string text;
    for (size_t i = 0; i < effects_.size(); ++i) {
        if (i > 0) text += ",";
        text += effects_[i].strOriginal;
    }
    return text;
}

std::vector<int> BattlePartyStatus::getAttributeByData(const EffectData& effect) {
    std::string attribute = effect.strAttribute;
    // "3" gives {3}; "NOT3" gives {1, 2, 4, 5, 6}; "NOT9" excludes nothing and gives all six.
    if (attribute.compare(0, 3, "NOT") != 0) return {BattleRecordFields::intOfText(attribute)};
    DataConverter::replaceString(attribute, "NOT", "");
    int excluded = BattleRecordFields::intOfText(attribute);
    std::vector<int> all;
    for (int type = 1; type <= 6; ++type) {
        if (type != excluded) all.push_back(type);
    }
    return all;
}

std::vector<int> BattlePartyStatus::getTargetAttributes() const {
    // The set merges overlaps and sorts: "5" and "NOT3" together give 1, 2, 4, 5, 6.
    std::set<int> attributes;
    for (const EffectData& effect : effects_) {
        for (int type : getAttributeByData(effect)) attributes.insert(type);
    }
    return std::vector<int>(attributes.begin(), attributes.end());
}

std::vector<std::string> BattlePartyStatus::splitStringOfSetup(const std::string& text) {
    return DataConverter::splitString(text, ",");
}

std::vector<std::string> BattlePartyStatus::splitStringOfOriginal(const std::string& text) {
    return DataConverter::splitString(text, "#");
}

std::string BattlePartyStatus::description() const {
    if (effects_.empty()) return "< BattlePartyStatus > Effect data is none. ";
    std::string text = "< BattlePartyStatus >";
    for (const EffectData& effect : effects_) {
        text += " [" + effect.strAttribute + " " + effect.strParameter + " " + effect.strValue + "]";
    }
    return text;
}
