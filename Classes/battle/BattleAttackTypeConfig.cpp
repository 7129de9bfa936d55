/*
 * Turns one configuration row into typed fields and supplies a built-in table of rows in the same
 * dictionary form. Reading starts with the attack type, because the type picks the built-in row
 * whose file names stand in for rejected ones. The default table is written through
 * createConfigData, so its rows can be fed to setupWithData like rows from a file. Damage effects
 * and their sounds are two lists matched by position.
 */
#include "battle/BattleAttackTypeConfig.h"

#include <cstdio>

#include "app/data/DataConverter.h"
#include "app/data/ResourcePaths.h"
#include "battle/BattleRecordFields.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

using engine::RefArray;
using engine::RefDict;
using engine::StringValue;

namespace {

// The text pointers refer to string literals, so they stay valid for the whole run. Effects and
// sounds correspond by index.
struct BuiltInRow {
    int type;
    const char* name;
    const char* attack;
    const char* base;
    const char* damage;
    const char* icon;
    const char* atlas;
    std::vector<std::string> effects;
    std::vector<int> sounds;
};

const std::vector<BuiltInRow>& builtInRows() {
    // Built on the first call and kept until exit, which is why builtInRowOfType can hand out
    // pointers into it.
    static const std::vector<BuiltInRow> rows = {
        {1, "Sword", "sword.json", "base.json", "damage.json", "icon.json", "character.atlas", {"Sword"}, {1226}},
        {2, "Spear", "spear.json", "base.json", "damage.json", "icon.json", "character.atlas", {"Spear"}, {1227}},
        {3, "Ax", "ax.json", "base.json", "damage.json", "icon.json", "character.atlas", {"Axe"}, {1228}},
        {4, "Arrow", "arrow.json", "base.json", "damage.json", "icon.json", "character.atlas", {"Arrow"}, {1229}},
        {5, "Rod", "rod.json", "base.json", "damage.json", "icon.json", "character.atlas", {"None"}, {-1}},
        {6, "Monster", "monster.json", "monster-base.json", "monster-damage.json", "monster-icon.json",
         "monster.atlas", {"Tackle", "Fang", "Claw"}, {1233, 1234, 1235}},
        {7, "Beast", "beast.json", "base.json", "damage.json", "icon.json", "character.atlas",
         {"Tackle", "Fang", "Claw"}, {1230, 1231, 1232}},
        {8, "Material", "material.json", "material-base.json", "material-damage.json", "material-icon.json",
         "material.atlas", {"Tackle"}, {1230}},
        {9, "Golem", "golem1.json", "golem1-base.json", "golem1-damage.json", "golem1-icon.json", "golem1.atlas",
         {"Tackle"}, {1230}},
        {10, "Katana", "katana.json", "base.json", "damage.json", "icon.json", "character.atlas", {"Sword"}, {1226}},
        {11, "Blade", "blade.json", "base.json", "damage.json", "icon.json", "blade.atlas", {"Sword"}, {1226}},
        {12, "Book", "book.json", "base.json", "damage.json", "icon.json", "book.atlas", {"Tackle"}, {1233}},
        {13, "DualSword", "dualsword.json", "base.json", "damage.json", "icon.json", "character.atlas", {"Sword"},
         {1226}},
        {14, "Rapier", "rapier.json", "base.json", "damage.json", "icon.json", "character.atlas", {"Spear"}, {1227}},
        {15, "Guns", "guns.json", "base.json", "damage.json", "icon.json", "guns.atlas", {"Tackle"}, {1230}},
        {16, "HorseSpear", "horse-spear.json", "horse-base.json", "horse-damage.json", "horse-icon.json",
         "horse-spear.atlas", {"Spear"}, {1227}},
    };
    return rows;
}

// Null for a type outside the table, such as the 0 left when a row has no "AttackType";
// setupWithData then passes null fallbacks.
const BuiltInRow* builtInRowOfType(int type) {
    for (const BuiltInRow& row : builtInRows()) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

RefArray* texts(const std::vector<std::string>& values) {
    RefArray* array = RefArray::create();
    for (const std::string& v : values) array->append(StringValue::create(v));
    return array;
}

// The file name under the key when it is a plain relative name; else the built-in one.
std::string fileNameOf(RefDict* data, const char* key, const char* builtIn) {
    // There are three outcomes: an accepted name is used, a rejected one gives the built-in name
    // or empty text, and a missing or non-text value gives empty text without consulting the
    // built-in row. For type 1, a rejected "AttackMotion" becomes "sword.json", while an absent
    // one stays empty.
    if (auto* text = dynamic_cast<StringValue*>(data->get(key))) {
        if (isSafeRelativeName(text->value())) return text->value();
        return builtIn ? builtIn : "";
    }
    return "";
}

bool pointOf(RefDict* data, const char* key, engine::Vec2& out) {
    auto* pair = dynamic_cast<RefArray*>(data->get(key));
    // The output is written only when two entries exist, so a missing or short pair leaves the
    // value set by reset(). Entries after the second are ignored.
    if (!pair || pair->count() < 2) return false;
    out = engine::Vec2(BattleRecordFields::anyNumberOf(pair->at(0)), BattleRecordFields::anyNumberOf(pair->at(1)));
    return true;
}

}  // namespace

BattleAttackTypeConfig* BattleAttackTypeConfig::create() { return engine::createWith<BattleAttackTypeConfig>(); }

void BattleAttackTypeConfig::reset() {
    attackType_ = 0;
    attackMotion_.clear();
    baseMotion_.clear();
    damageMotion_.clear();
    iconMotion_.clear();
    atlas_.clear();
    subTextures_.clear();
    damageEffects_.clear();
    damageEffectSounds_.clear();
    faceIconPosition_ = engine::Vec2(0.0f, 0.0f);
    faceIconScale_ = engine::Vec2(1.0f, 1.0f);
}

void BattleAttackTypeConfig::setupWithData(RefDict* data) {
    // Resetting before the null check means null data leaves the defaults rather than the values
    // of an earlier row.
    reset();
    if (!data) return;
    // Must be read before the file names, since the built-in row is looked up by this value.
    if (data->has("AttackType")) attackType_ = DataConverter::toInt(data->get("AttackType"));
    const BuiltInRow* builtIn = builtInRowOfType(attackType_);
    attackMotion_ = fileNameOf(data, "AttackMotion", builtIn ? builtIn->attack : nullptr);
    baseMotion_ = fileNameOf(data, "BaseMotion", builtIn ? builtIn->base : nullptr);
    damageMotion_ = fileNameOf(data, "DamageMotion", builtIn ? builtIn->damage : nullptr);
    iconMotion_ = fileNameOf(data, "IconMotion", builtIn ? builtIn->icon : nullptr);
    atlas_ = fileNameOf(data, "Atlas", builtIn ? builtIn->atlas : nullptr);
    for (engine::RefObject* o : engine::each(dynamic_cast<RefArray*>(data->get("SubTextures")))) {
        auto* text = dynamic_cast<StringValue*>(o);
        // A rejected texture name is dropped and has no built-in replacement, unlike the motion
        // and atlas names.
        if (text && isSafeRelativeName(text->value())) subTextures_.push_back(text->value());
    }
    for (engine::RefObject* o : engine::each(dynamic_cast<RefArray*>(data->get("DamageEffects")))) {
        // These are effect names rather than file names, so they do not go through the
        // relative-name check.
        if (auto* text = dynamic_cast<StringValue*>(o)) damageEffects_.push_back(text->value());
    }
    for (engine::RefObject* o : engine::each(dynamic_cast<RefArray*>(data->get("DamageEffectSEs")))) {
        // Numbers are taken from text entries, the form createConfigData writes; an entry of
        // another kind is skipped.
        if (auto* text = dynamic_cast<StringValue*>(o)) damageEffectSounds_.push_back(DataConverter::toInt(text));
    }
    // With no usable pair the offset stays (0, 0) and the scale below stays (1, 1).
    pointOf(data, "FaceIconPositionXY", faceIconPosition_);
    pointOf(data, "FaceIconScaleXY", faceIconScale_);
}

// Numbers are written as text too, because setupWithData accepts sound entries only as
// StringValue. The optional keys for extra textures and the face icon are left to the caller.
RefDict* BattleAttackTypeConfig::createConfigData(int type, const std::string& attack, const std::string& base,
                                                  const std::string& damage, const std::string& icon,
                                                  const std::string& atlas, const std::vector<std::string>& effects,
                                                  const std::vector<int>& sounds) {
    RefDict* row = RefDict::create();
    row->set("AttackType", DataConverter::toStringObject(type));
    row->set("AttackMotion", StringValue::create(attack));
    row->set("BaseMotion", StringValue::create(base));
    row->set("DamageMotion", StringValue::create(damage));
    row->set("IconMotion", StringValue::create(icon));
    row->set("Atlas", StringValue::create(atlas));
    row->set("DamageEffects", texts(effects));
    RefArray* soundTexts = RefArray::create();
    for (int sound : sounds) soundTexts->append(DataConverter::toStringObject(sound));
    row->set("DamageEffectSEs", soundTexts);
    return row;
}

RefDict* BattleAttackTypeConfig::createDefaultConfigData() {
    RefDict* table = RefDict::create();
    for (const BuiltInRow& r : builtInRows()) {
        RefDict* row = createConfigData(r.type, r.attack, r.base, r.damage, r.icon, r.atlas, r.effects, r.sounds);
        // Type 6 is the one built-in row with its own icon offset; the others keep the (0, 0) from
        // reset().
        if (r.type == 6) row->set("FaceIconPositionXY", texts({"-25", "-15"}));
        if (r.type == 16) row->set("SubTextures", texts({"horse.png"}));
        // Rows are keyed by name, such as "Sword", so finding one by number means reading its
        // "AttackType".
        table->set(r.name, row);
    }
    return table;
}

std::string BattleAttackTypeConfig::description() const {
    std::string text = "BattleAttackTypeConfig {\n";
    text += "  AttackType: " + std::to_string(attackType_) + "\n";
    text += "  AttackMotion: " + attackMotion_ + "\n";
    text += "  BaseMotion: " + baseMotion_ + "\n";
    text += "  DamageMotion: " + damageMotion_ + "\n";
    text += "  IconMotion: " + iconMotion_ + "\n";
    text += "  Atlas: " + atlas_ + "\n";
    for (const std::string& s : subTextures_) text += "  SubTexture: " + s + "\n";
    for (size_t i = 0; i < damageEffects_.size(); ++i) {
        text += "  DamageEffect: " + damageEffects_[i];
        // The two lists may differ in length, so an effect without a matching sound is printed
        // without a number.
        if (i < damageEffectSounds_.size()) text += " (SE " + std::to_string(damageEffectSounds_[i]) + ")";
        text += "\n";
    }
    char buffer[96];
    // snprintf cuts the text to the buffer, so very large coordinates shorten this line instead of
    // overrunning it.
    std::snprintf(buffer, sizeof buffer, "  FaceIcon: (%.1f, %.1f) x (%.1f, %.1f)\n", faceIconPosition_.x,
                  faceIconPosition_.y, faceIconScale_.x, faceIconScale_.y);
    return text + buffer + "}\n";
}
