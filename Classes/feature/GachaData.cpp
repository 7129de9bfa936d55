/*
 * Turns a flat reply into a list of units plus the effect settings shared by them. Each unit's
 * values sit under keys ending in its number, so setup rebuilds the key table for every unit and
 * then reads the fields through key(). Units are appended in reply order and afterwards fetched by
 * an index counted from 0.
 */
#include "feature/GachaData.h"

#include "app/data/DataConverter.h"
#include "app/data/VQJSON.h"

namespace {

// The unit keys' base names in reply order; the command pairs are stored without their
// trailing "_".
const char* const kBaseNames[] = {
    "CARD_ID",          "CARD_LV",           "IS_NEW",           "RARE",
    "ATTRI",            "NAME",              "COST",             "HP",
    "ATK",              "DEF",               "RE",               "SPD",
    "COMMAND_NAME1_",   "COMMAND_MESSAGE1_", "COMMAND_NAME2_",   "COMMAND_MESSAGE2_",
    "COMMAND_NAME3_",   "COMMAND_MESSAGE3_", "COMMAND_NAME4_",   "COMMAND_MESSAGE4_",
    "COMMAND_LEADER",   "COMMAND_LEADER_MESSAGE", "MESSAGE",
};

// Gives the name a field is looked up by: "COMMAND_NAME1_" becomes "COMMAND_NAME1", while
// "CARD_ID" stays as it is.
std::string tableName(const std::string& base) {
    return !base.empty() && base.back() == '_' ? base.substr(0, base.size() - 1) : base;
}

}  // namespace

void GachaData::fillKeyTable(long long number) {
    // The number follows the untrimmed base, so for unit 2 the table maps "CARD_ID" to "CARD_ID2"
    // and "COMMAND_NAME1" to "COMMAND_NAME1_2". The entries of the unit before are overwritten.
    for (const char* base : kBaseNames) keyTable_[tableName(base)] = base + std::to_string(number);
}

const std::string& GachaData::key(const char* base) const {
    static const std::string kNone;
    // Uses find because the method is const and an unknown name must not add an entry; such a name
    // yields the shared empty string.
    auto found = keyTable_.find(base);
    return found == keyTable_.end() ? kNone : found->second;
}

void GachaData::setup(VQJSON* json) {
    if (!json) return;
    // The fallback is one unit, so a reply without the count still produces an entry; a count of 0
    // or less produces none.
    unitCnt_ = json->getIntegerByKey("UNIT_CNT", 1);
    resultUrl_ = json->getStringByKey("RESULT_URL", "/mis/do_bm_flash/");
    // Counted from 0 so that a count at the int limit cannot overflow the loop.
    for (int n = 0; n < unitCnt_; ++n) {
        fillKeyTable(static_cast<long long>(n) + 1);
        unitData unit;
        unit.cardId = json->getIntegerByKey(key("CARD_ID"), 0);
        unit.cardLv = json->getIntegerByKey(key("CARD_LV"), 0);
        unit.isNew = json->getBoolByKey(key("IS_NEW"), false);
        unit.rare = json->getIntegerByKey(key("RARE"), 0);
        unit.attri = json->getIntegerByKey(key("ATTRI"), 0);
        unit.name = json->getStringByKey(key("NAME"), "");
        unit.cost = json->getIntegerByKey(key("COST"), 0);
        unit.hp = json->getIntegerByKey(key("HP"), 0);
        unit.atk = json->getIntegerByKey(key("ATK"), 0);
        unit.def = json->getIntegerByKey(key("DEF"), 0);
        unit.re = json->getIntegerByKey(key("RE"), 0);
        unit.spd = json->getIntegerByKey(key("SPD"), 0);
        static const char* const kNames[] = {"COMMAND_NAME1", "COMMAND_NAME2", "COMMAND_NAME3", "COMMAND_NAME4"};
        static const char* const kMessages[] = {"COMMAND_MESSAGE1", "COMMAND_MESSAGE2", "COMMAND_MESSAGE3",
                                                "COMMAND_MESSAGE4"};
        for (int c = 0; c < 4; ++c) {
            unit.commandName[c] = json->getStringByKey(key(kNames[c]), "");
            unit.commandMessage[c] = json->getStringByKey(key(kMessages[c]), "");
        }
        unit.leaderSkillName = json->getStringByKey(key("COMMAND_LEADER"), "");
        unit.leaderSkillMessage = json->getStringByKey(key("COMMAND_LEADER_MESSAGE"), "");
        unit.message = json->getStringByKey(key("MESSAGE"), "");
        DataConverter::replaceString(unit.message, "\\n", "\n");
        units_.push_back(std::move(unit));
    }
    // Read once per reply, outside the unit loop: the digit in these keys is part of the name, not
    // a unit number.
    effectId1_ = json->getIntegerByKey("EFFECT_ID1", 1);
    effectId2_ = json->getIntegerByKey("EFFECT_ID2", 0);
    effectId3_ = json->getIntegerByKey("EFFECT_ID3", 1);
    effectMessage_ = json->getStringByKey("EFFECT_MESSAGE", "");
}

GachaData::unitData GachaData::getUnitData(int index) const {
    // An index out of range gives a default unit, not an error. The negative test comes before the
    // cast to an unsigned type.
    if (index < 0 || static_cast<size_t>(index) >= units_.size()) return unitData();
    return units_[static_cast<size_t>(index)];
}
