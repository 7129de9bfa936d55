#pragma once

#include "app/sound/SoundFiles.h"
#include "engine/core/Guard.h"
#include "engine/node/Layer.h"

namespace engine {
class ClipNode;
class ColorLayer;
class RenderTarget;
class Sprite;
}  // namespace engine
class BattleCharacter;

// A unit's face in its status panel (with the action-order number and the targeting mark),
// or alone as the bench icon on the stage. Tapping a panel's face marks that unit as the
// player's target.
class BattleUnitStatusIcon : public engine::Layer {
public:
    enum Status { STATUS_NEW = 0, STATUS_ON_STAGE = 1, STATUS_OFF_STAGE = 2 };
    static constexpr int kTargetMarkActionTag = 100;
    static constexpr const char* kTapSound = sound_files::kDecide;
    static constexpr const char* kTurnSound = "sounds/app/se/turn.mp3";

    static BattleUnitStatusIcon* createWithRect(const engine::Rect& rect);
    virtual bool initWithRect(const engine::Rect& rect);

    // --- Panel use
    void setupWithCharacter(BattleCharacter* character);
    // Pops the face up (scale to 1) after delay + 0.2 s; the sequence carries the tag.
    void enterBattle(float delay, int tag);
    void lightIcon();
    void setTargetingMarkEnable(bool enable);
    void setupTargetingMark();
    void setupForStageBattleStart();
    void updateNumberIcon(BattleCharacter* character);
    void setupCharacterBySprite(BattleCharacter* character);
    void setupCharacterByMotion(BattleCharacter* character);
    void setupNumberIcon(BattleCharacter* character);
    void setupAttributeMark(BattleCharacter* character) { (void)character; }

    // --- Bench use (also with null): never touchable
    void setupForDisplayOnly(BattleCharacter* character);
    // The float is accepted and not used.
    void enterStage(const engine::Vec2& target, float unused, int tag);
    void dropoutStage(const engine::Vec2& start, float unused, int tag);

    virtual unsigned getCharacterNumber() const { return characterNumber_; }
    virtual bool getUpdateEnable() const { return updateEnable_; }
    virtual void setUpdateEnable(bool enable) { updateEnable_ = enable; }
    virtual engine::Sprite* getNumberIcon() const { return numberIcon_.get(); }
    virtual engine::Sprite* getAttributeMark() const { return attributeMark_.get(); }
    virtual int getATOrder() const { return atOrder_; }
    virtual void setATOrder(int order) { atOrder_ = order; }
    virtual int getStatus() const { return status_; }
    virtual void setStatus(int status) { status_ = status; }
    engine::Sprite* getBGSprite() const { return bgSprite_.get(); }
    engine::Sprite* getFrameSprite() const { return frameSprite_.get(); }
    engine::ColorLayer* getLightLayer() const { return light_.get(); }
    engine::Layer* getPortraitContainer() const { return portrait_.get(); }
    engine::ClipNode* getClippingNode() const { return clip_.get(); }
    engine::Sprite* getTargetMark() const { return targetMark_.get(); }
    // The picture the last sprite portrait was drawn into; null before one.
    engine::RenderTarget* getPortraitTarget() const { return portraitTarget_.get(); }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;
    // Every 0.1 s while it shows an on-field unit: targeting mark, then order number.
    void update(float dt) override;

private:
    BattleCharacter* character() const;
    void updateTargetMark(BattleCharacter* character);
    void setFramePicture(BattleCharacter* character);

    unsigned characterNumber_ = 0;
    bool updateEnable_ = false;
    int atOrder_ = 0;
    int status_ = STATUS_NEW;
    engine::RefPtr<engine::Sprite> numberIcon_;
    engine::RefPtr<engine::Sprite> attributeMark_;
    engine::RefPtr<engine::Sprite> bgSprite_;
    engine::RefPtr<engine::Sprite> frameSprite_;
    engine::RefPtr<engine::ColorLayer> light_;
    engine::RefPtr<engine::Layer> portrait_;
    engine::RefPtr<engine::ClipNode> clip_;
    engine::RefPtr<engine::Sprite> targetMark_;
    engine::RefPtr<engine::RenderTarget> portraitTarget_;
};
