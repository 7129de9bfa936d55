/*
 * Loads a boss's display settings from a property list chosen by its id and answers questions
 * about them. setup() puts in the numeric defaults, then overwrites those for which the file has
 * usable values. The effect dictionary is retained, and the front and back lists are looked up in
 * it on demand.
 */
#include "battle/BattleBossConfig.h"

#include <cstdio>

#include "app/data/DataConverter.h"
#include "app/data/ResourcePaths.h"
#include "app/data/ResourcesManager.h"
#include "battle/BattleRecordFields.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

using engine::RefArray;
using engine::RefDict;

namespace {

const char* const kFolder = "boss_conf";

// A missing or non-text value leaves the output untouched; a rejected name empties it.
bool takeName(RefDict* data, const char* key, std::string& out) {
    auto* text = dynamic_cast<engine::StringValue*>(data->get(key));
    if (!text) return false;
    out = isSafeRelativeName(text->value()) ? text->value() : std::string();
    return true;
}

}  // namespace

BattleBossConfig* BattleBossConfig::create() { return engine::createWith<BattleBossConfig>(); }

bool BattleBossConfig::setup(int bossId) {
    bossMasterId_ = bossId;
    // Set before loading, so a failed load still leaves rate 0 and scale 1.2.
    atIconSizeRate_ = 0.0f;
    hpBarScale_ = engine::Vec2(1.2f, 1.2f);
    char path[64];
    std::snprintf(path, sizeof path, "%s/%d.plist", kFolder, bossId);
    RefDict* data = ResourcesManager::loadPlist(path);
    if (!data) {
        engine::Log::error("BattleBossConfig", std::string("no boss configuration: ") + path);
        return false;
    }
    takeName(data, "FormationFileName", formationFileName_);
    // The key's spelling has to match the configuration files.
    takeName(data, "EmargencyFilePath", emergencyFilePath_);
    if (auto* added = dynamic_cast<RefDict*>(data->get("AddCCBs"))) addCCBs_ = added;
    if (data->has("ATIconSizeRate")) atIconSizeRate_ = DataConverter::toFloat(data->get("ATIconSizeRate"));
    takeName(data, "ATIconAtlasFile", atIconAtlasFile_);
    auto* scale = dynamic_cast<RefArray*>(data->get("HPBarSizeRate"));
    // Both factors are needed; a shorter array keeps the default scale.
    if (scale && scale->count() >= 2) {
        hpBarScale_ = engine::Vec2(BattleRecordFields::anyNumberOf(scale->at(0)),
                                   BattleRecordFields::anyNumberOf(scale->at(1)));
    }
    return true;
}

RefArray* BattleBossConfig::addedEffects(const char* side) const {
    if (!addCCBs_ || addCCBs_->count() == 0) return nullptr;
    // The array is borrowed from the retained dictionary.
    return dynamic_cast<RefArray*>(addCCBs_->get(side));
}

RefArray* BattleBossConfig::getAddCCBsOfFrontEffect() const { return addedEffects("Front"); }

RefArray* BattleBossConfig::getAddCCBsOfBackEffect() const { return addedEffects("Back"); }
