#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefDict;
}

// How a character of one attack (weapon) type looks and sounds in battle: its skeleton
// motion files, atlas and extra textures, its damage effects with their sound mapping
// numbers (-1 = none) and its face-icon offset and scale. One per type, read from the
// downloadable configuration file or from the built-in table.
class BattleAttackTypeConfig : public engine::RefObject {
public:
    static BattleAttackTypeConfig* create();
    virtual bool init() { return true; }

    // Every field reset first. A file name that is not a plain relative name falls back
    // to the built-in row of the same type (empty when the table has none).
    void setupWithData(engine::RefDict* data);

    // The built-in table: one row per type 1-16, keyed by a name, in the file's form.
    static engine::RefDict* createDefaultConfigData();
    // One row as the file holds it: every value text.
    static engine::RefDict* createConfigData(int type, const std::string& attack, const std::string& base,
                                             const std::string& damage, const std::string& icon,
                                             const std::string& atlas, const std::vector<std::string>& effects,
                                             const std::vector<int>& sounds);

    virtual int getAttackType() const { return attackType_; }
    virtual const std::string& getMotionFileNameAttack() const { return attackMotion_; }
    virtual const std::string& getMotionFileNameBase() const { return baseMotion_; }
    virtual const std::string& getMotionFileNameDamage() const { return damageMotion_; }
    virtual const std::string& getMotionFileNameIcon() const { return iconMotion_; }
    virtual const std::string& getAtlasFileName() const { return atlas_; }
    virtual const std::vector<std::string>& getSubTextures() const { return subTextures_; }
    virtual const std::vector<std::string>& getDamageEffectNames() const { return damageEffects_; }
    virtual const std::vector<int>& getDamageEffectSEMapNumbers() const { return damageEffectSounds_; }
    virtual engine::Vec2 getFaceIconPosition() const { return faceIconPosition_; }
    virtual engine::Vec2 getFaceIconScale() const { return faceIconScale_; }

    std::string description() const;

private:
    void reset();

    int attackType_ = 0;
    std::string attackMotion_;
    std::string baseMotion_;
    std::string damageMotion_;
    std::string iconMotion_;
    std::string atlas_;
    std::vector<std::string> subTextures_;
    std::vector<std::string> damageEffects_;
    std::vector<int> damageEffectSounds_;
    engine::Vec2 faceIconPosition_{0.0f, 0.0f};
    engine::Vec2 faceIconScale_{1.0f, 1.0f};
};
