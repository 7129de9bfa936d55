#pragma once

#include "engine/core/Guard.h"
#include "engine/node/Layer.h"

namespace engine {
class ColorLayer;
class Sprite;
}  // namespace engine
class BarLayer;
class BattleActionResultData;
class BattleAddedEffectsLayer;
class BattleCharacter;
class BattleUnitCommandsLayer;
class BattleUnitStatusIcon;
class VQLabelBMFont;

// One party unit's 640 x 100 strip in the HUD: name, face icon, status icons and command
// row. The party status layer stacks the panels and moves them in and out. The panel shows
// no hit points; the stage's character layer does.
class BattleUnitStatusLayer : public engine::Layer {
public:
    static BattleUnitStatusLayer* create();
    bool init() override;
    bool initSubLayers();

    // Null does nothing.
    void setupWithUnit(BattleCharacter* character);
    // Hidden, without background, no unit.
    void setupForDisable();
    bool isEnable() const { return characterNumber_ != 0; }
    bool isInBattle() const { return inBattle_; }
    void setDefaultPosition(const engine::Vec2& position) { defaultPosition_ = position; }
    // Slides to the default position after the delay, the face popping up after it; false
    // when the panel already stands there.
    bool enterBattle(float delay, int tag);
    // Slides out to the right; false when the panel is not in battle.
    bool dropoutBattle(int tag);
    void setupForStageBattleStart();
    void setupForBeforeResult();
    void setupForNextStage();
    void setupForBattleEnd() {}
    void updateForAfterResurrection(BattleCharacter* character) { (void)character; }
    void lightIcon();
    // Flashes the panel when its unit is the next to act.
    void lightStatus();
    void updateWithActionResult(BattleActionResultData* result, BattleCharacter* character);
    void updateWithUnitData(BattleCharacter* character) { updateAddedEffectIcons(character); }
    void updateAddedEffectIcons(BattleCharacter* character);
    // No HP label or bar: these do nothing.
    void initHPLayers() {}
    void setupHPLayers(BattleCharacter* character) { (void)character; }
    void updateHPLayers(int delta) { (void)delta; }

    static engine::Rect getLayerRect() { return engine::Rect(320, 0, 640, 100); }
    static engine::Rect getCommandsLayerRect() { return engine::Rect(106, 0, 526, 64); }
    static engine::Rect getNameRect() { return engine::Rect(142, 80, 240, 22); }
    static engine::Rect getIconRect() { return engine::Rect(57, 46, 100, 100); }
    static engine::Rect getNumberIconRect() { return engine::Rect(124, 80, 0, 0); }
    static engine::Rect getAddedEffectsLayerRect() { return engine::Rect(370, 58, 270, 36); }

    virtual unsigned getCharacterNumber() const { return characterNumber_; }
    virtual bool getInBattleFlag() const { return inBattle_; }
    virtual const engine::Vec2& getDefaultPosition() const { return defaultPosition_; }
    virtual engine::Sprite* getBGSprite() const { return bgSprite_.get(); }
    virtual engine::ColorLayer* getBGLightLayerColor() const { return light_.get(); }
    virtual VQLabelBMFont* getNameLabel() const { return nameLabel_.get(); }
    virtual BattleUnitStatusIcon* getIcon() const { return icon_.get(); }
    virtual BattleUnitCommandsLayer* getCommandsLayer() const { return commands_.get(); }
    virtual BattleAddedEffectsLayer* getAddedEffectsLayer() const { return effects_.get(); }
    virtual VQLabelBMFont* getHPLabel() const { return nullptr; }
    virtual BarLayer* getHPBar() const { return nullptr; }

private:
    unsigned characterNumber_ = 0;
    bool inBattle_ = false;
    engine::Vec2 defaultPosition_;
    engine::RefPtr<engine::Sprite> bgSprite_;
    engine::RefPtr<engine::ColorLayer> light_;
    engine::RefPtr<VQLabelBMFont> nameLabel_;
    engine::RefPtr<BattleUnitStatusIcon> icon_;
    engine::RefPtr<BattleUnitCommandsLayer> commands_;
    engine::RefPtr<BattleAddedEffectsLayer> effects_;
};
