#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
class RefDict;
}  // namespace engine

// The display settings of one special boss, read from "boss_conf/<id>.plist": its
// formation file, extra scene-file effects in front of and behind it, its emergency
// banner, its AT-bar icon atlas and size, and its HP bar scale. The boss's battle
// character creates and keeps it. Getters are virtual so tests can answer them.
class BattleBossConfig : public engine::RefObject {
public:
    static BattleBossConfig* create();
    virtual bool init() { return true; }

    // False (logged) when the boss's file is missing or unreadable; the defaults stay.
    // Names that are not plain relative names are left empty.
    bool setup(int bossId);

    virtual int getBossMasterID() const { return bossMasterId_; }
    virtual const std::string& getFormationFileName() const { return formationFileName_; }
    // {"Front": [...], "Back": [...]}; null when the file has none.
    virtual engine::RefDict* getAddCCBs() const { return addCCBs_.get(); }
    virtual const std::string& getEmargencyCCBPath() const { return emergencyFilePath_; }
    // 0 when the file gives none: the character keeps its default icon size.
    virtual float getATIconSizeRate() const { return atIconSizeRate_; }
    virtual const std::string& getATIconAtlasFile() const { return atIconAtlasFile_; }
    virtual engine::Vec2 getHPBarScale() const { return hpBarScale_; }
    // Null without "AddCCBs", when it is empty, or when the key is missing or no array.
    engine::RefArray* getAddCCBsOfFrontEffect() const;
    engine::RefArray* getAddCCBsOfBackEffect() const;

private:
    engine::RefArray* addedEffects(const char* side) const;

    int bossMasterId_ = 0;
    std::string formationFileName_;
    engine::RefPtr<engine::RefDict> addCCBs_;
    std::string emergencyFilePath_;
    float atIconSizeRate_ = 0.0f;
    std::string atIconAtlasFile_;
    engine::Vec2 hpBarScale_{1.2f, 1.2f};
};
