#pragma once

#include <string>
#include <vector>

#include "battle_view/BattleCharacterLayer.h"

class BattleCharacter;
class BattleCharacterMotion;
class Character;

// The character viewer's stage figure: one battle character at (320, 700), mirrored to
// face the enemies' side, whose skeleton file, animation, scale and play speed the viewer
// sets directly. Motions play at once, so the skeleton exists when a call returns.
class TestBattleCharacterLayer : public BattleCharacterLayer {
public:
    static constexpr const char* kAtlasFile = "character.atlas";

    static TestBattleCharacterLayer* create() { return engine::createWith<TestBattleCharacterLayer>(); }
    bool init() override;

    // Shows the character (not retained: the viewer keeps it) from its idle motion.
    void setupForTest(BattleCharacter* character);
    // The idle motion (forced atlas reload), then the skeleton layer mirrored and the
    // animation names read again.
    void setupDataWithCharacter(Character* character) override;
    // A fresh skeleton of the staged file ("attack.json" ...), not looping; nothing for "".
    void changeSkeleton(const std::string& fileName);
    // Placed mid-bottom at the character's size rate and played at once; false for null.
    bool changeMotion(BattleCharacterMotion* motion) override;
    // Track 0 of the current skeleton, cleared first.
    void changeAnimation(const std::string& name, bool loop);
    void updateScaleOfSkeletonNode(float scale);
    void updateTimeScaleOfSkeletonNode(float scale);
    // The current skeleton's animations in the data's order; empty without a skeleton.
    void updateAnimationNames();

    virtual std::vector<std::string> getAnimationNames() const { return animationNames_; }

private:
    std::vector<std::string> animationNames_;
};
