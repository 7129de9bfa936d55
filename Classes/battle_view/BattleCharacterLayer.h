#pragma once

#include <string>

#include "app/widgets/SpriteBar.h"
#include "app/widgets/VQLabelBMFont.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "battle_view/BattleAddedEffectsLayer.h"
#include "battle_view/BattleCharacterDropItemLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/SpectrumGenerator.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/Layer.h"
#include "engine/skeleton/SkeletonAtlas.h"

namespace engine {
class Touch;
}  // namespace engine
class BarLayer;
class BattleCharacter;
class BattleLayerEffect;
class BattleLayerManager;
class Character;

// The stage node of one battle character (six unit and five enemy layers, empty slots
// included, made once with the stage). It holds the skeleton of the current motion in its
// skeleton layer, plays the motions directions and stage events hand it, chooses the idle
// motion, shows the target mark, takes touches choosing the preferred target, and leaves
// afterimages while a motion asks for them. The HP display, damage numbers and drops live
// on its info layer (on the stage's character info node, so they do not follow the
// skeleton). The stage calls update() for every layer each frame, in slot order; touches
// register at priority 0 without swallowing while the layer is on stage. Subclasses (the
// download character, the character viewer) may override initialisation, entering and
// leaving, the touch handlers, setupDataWithCharacter and changeMotion. Main thread.
class BattleCharacterLayer : public engine::Layer {
public:
    static constexpr int kSkeletonTagBase = 99900;  // + character number
    static constexpr int kIdleEffectTagBase = 20000;  // + motion id
    static constexpr int kTargetMarkActionTag = 100;
    static constexpr int kDropItemZOrder = 64;
    // Debug overlays: the touch rectangle on the layer, the rest on the info layer.
    static constexpr int kDebugTouchRectTag = 10000;
    static constexpr int kDebugWaitTag = 10001;
    static constexpr int kDebugElapsedTurnTag = 10002;
    static constexpr int kDebugBuffAndAbnormalTag = 10003;

    static BattleCharacterLayer* create() { return engine::createWith<BattleCharacterLayer>(); }
    ~BattleCharacterLayer() override;
    bool init() override;

    // --- Own virtual operations, in slot order
    // The shown flag and the skeleton layer's visibility.
    virtual void setHide(bool shown);
    virtual void setupForEnteredStage();
    virtual void setupForEnteredStage(float delay);
    virtual void playIdlingMotion();
    virtual void playIdlingMotion(engine::RefDict* data, bool force);
    virtual int getMotionIDOfIdling();
    // The hit effect and numbers on the stage's effect base; the signed HP change (recovery negative).
    virtual int playDamageEffect(engine::RefDict* data);
    // Reports "Damage" to the layer manager; nothing calls it (the figures report their own).
    virtual void finishedDamageEffect();
    virtual void playAbnormalStatusEffect(BattleCharacter* character, int abnormalType, int value);
    virtual void playDropEffect(engine::RefDict* data);
    virtual void startDeadAnimation() {}
    virtual void startResurrectionAnimation() {}
    virtual void enterBattle();
    virtual void dropoutBattle();
    virtual void startWinAnimation() {}
    virtual bool isFinishDropItems();
    virtual void collectDropItems();
    // True when the layer runs no engine action.
    virtual bool isFinishRunAction();
    // The drops applied to the character since the last collect: numbers and glows.
    virtual void updateForAppliedDropItems();
    virtual void setSpectrumEnable(bool on) { spectrumEnable_ = on; }
    virtual void setupSpecialBoss();
    virtual void removeAddedEffectLayers();
    // A signed change of the shown HP; 0 shows the model's HP.
    virtual void updateHP(int delta);
    virtual void transformed();
    virtual void setupDataWithCharacter(Character* character) { (void)character; }
    virtual void initSubLayers();
    virtual void setupInfoLayer();
    virtual void initHPLayers(engine::Node* infoLayer, BattleCharacter* character);
    virtual void setupHPLayers(BattleCharacter* character);
    virtual void setupHPLabel();
    virtual void setupHPBar();
    virtual void setupAttributeIcon();
    // Enemies only; the row is skipped when it cannot be made.
    virtual void initAddedSTEffectsLayer(engine::Node* infoLayer);
    virtual void setupAddedSTEffectsLayer(BattleCharacter* character);
    virtual void updateAddedSTEffectsLayer(BattleCharacter* character);
    // False for a null motion, which changes nothing.
    virtual bool changeMotion(BattleCharacterMotion* motion);
    // The added and total numbers (and the critical mark) on the node; writes "damage_value_total".
    virtual void displayDamage(engine::RefDict* data, engine::Node* node);
    virtual void resetDamages() { totalDamage_ = 0, addDamage_ = 0; }
    virtual void updateTargetMark();
    virtual void initSpectrumGenerator();
    virtual void updateSpectrumGenerator();
    virtual void setupSpecialBossEffectLayers();
    // Null without data or when the name makes no effect.
    virtual BattleLayerEffect* createAndExecuteSpecialBossEffectLayer(engine::RefDict* data, BattleCharacter* character);
    // Mode 2 fades out, any other in (0.5 s).
    virtual void fadeAddedEffectLayers(int mode);
    // Front then back; null when both are empty.
    virtual engine::RefArray* getAllAddedEffectLayers();
    virtual void playDeadActionOfAddedEffectLayers();
    virtual BattleLayerManager* layerManager();
    virtual int getTotalDamage() const { return totalDamage_; }
    virtual int getAddDamage() const { return addDamage_; }
    virtual engine::Node* getInfoLayer() const { return infoLayer_.get(); }
    virtual engine::Node* getHPLabel() const { return hpLabel_.get(); }
    // The HP bar over the character; null when its pictures are missing.
    virtual BarLayer* getHpBar() const { return hpBar_.get(); }
    virtual engine::Node* getAttrIcon() const { return attrIcon_.get(); }
    virtual BattleAddedEffectsLayer* getAddedSTEffectsLayer() const { return addedSTEffectsLayer_.get(); }
    virtual SpectrumGenerator* getSpectrumGenerator() const { return spectrumGenerator_.get(); }
    virtual bool getSpectrumEnable() const { return spectrumEnable_; }
    virtual bool getPlayedDeadAction() const { return playedDeadAction_; }
    virtual void setPlayedDeadAction(bool played) { playedDeadAction_ = played; }
    virtual engine::RefArray* getAddedFrontEffectLayers() const { return frontEffects_.get(); }
    virtual engine::RefArray* getAddedBackEffectLayers() const { return backEffects_.get(); }

    // --- Queries
    virtual unsigned getTargetCharacterNumber() const { return targetNumber_; }
    virtual void setTargetCharacterNumber(unsigned number) { targetNumber_ = number; }
    BattleCharacter* getCharacter() const { return character_; }
    BattleCharacterMotion* getMotion() const { return motion_.get(); }
    engine::Node* getSkeletonLayer() const { return skeletonLayer_.get(); }
    engine::Vec2 getDefaultPosition() const { return defaultPosition_; }
    int getDefaultZOrder() const { return defaultZOrder_; }
    bool isHide() const { return shown_; }
    bool isEnable() const { return enabled_; }
    bool isAlive() const;
    // x -60, y -10, 120 x 120 in layer coordinates.
    engine::Rect getTouchRect() const { return engine::Rect(-60, -10, 120, 120); }
    // The character's middle relative to the layer's position (effects aim at it).
    virtual engine::Vec2 getCenterPosition() const;
    // "no_motion" once the waited motion's animation ended or when none waits; empty at start.
    const std::string& getCurrentMotionName() const { return currentMotionName_; }
    engine::SkeletonAtlas* getMotionAtlas() const { return motionAtlas_.get(); }
    engine::Sprite* getTargetMark() const { return targetMark_.get(); }
    BattleCharacterDropItemLayer* getDropItemLayer() const { return dropItemLayer_.get(); }

    // --- Commands
    // Every slot, empty ones with a dummy character.
    void setupWithCharacter(BattleCharacter* character);
    void setDefaultPosition(const engine::Vec2& position);
    void setDefaultZOrder(int z);
    void setZOrderByTarget(BattleCharacterLayer* target);
    void resetZOrder();
    void setInfoDisplay(bool shown);
    void setEnable(bool enabled) { enabled_ = enabled; }
    // Disposes the old atlas; retained.
    void setMotionAtlas(engine::SkeletonAtlas* atlas);
    bool playMotion(BattleCharacterMotion* motion);
    bool playMotionForNotNotice(BattleCharacterMotion* motion);
    bool selectedCommand();
    void playDashAndIdling(float delay);
    void playEnterStageMotion(engine::RefDict* data);
    void setupForBattleStart();
    void setupForBeforeAction() { resetDamages(); }
    void setupForBeforePlay() { resetDamages(); }
    void setupForAfterPlay() { setSpectrumEnable(false); }
    void setupForAfterAction();
    void setupForStageWin();
    void setupForClearWithDuration(float seconds);
    void playClearWinMotion();
    void playDeadMotion();
    void playResurrectionMotion();
    void setupForBeforeResurrection();
    void initMotion();
    void playWinMotion();

    // --- Debug overlays (developer builds, each switched by its "def_battle_..." switch)
    // Makes the overlays whose switch is on and that do not exist yet.
    void setupDebugOverlays();
    void updateDebugOverlays();
    void setupDisplayTouchRect(engine::Node* node);
    void touchedActionOfTouchRect(engine::Node* node);
    void setupElapsedTurn(engine::Node* node);
    void updateElapsedTurn(engine::Node* node);
    void setupDisplayWait(engine::Node* node);
    void updateDisplayWait(engine::Node* node);
    void setupDisplayBuffAndAbnormal(engine::Node* node);
    void updateDisplayBuffAndAbnormal(engine::Node* node);

    // The per-frame step: target mark, status row, afterimages, the animation-end test.
    void update(float dt) override;

    // --- Touches
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    // Not retained; a subclass that shows a character of its own keeps it alive.
    void setCharacter(BattleCharacter* character) { character_ = character; }
    // Makes motion the current one (retained), placed mid-bottom of the skeleton layer at
    // the character's size rate; changeMotion then executes it.
    void adoptMotion(BattleCharacterMotion* motion);
    // Stops every action of the layer and its skeleton layer; the current motion is told.
    void stopAllMotionActions();
    // The motion of id set up on this layer (null for an id that makes none).
    BattleCharacterMotion* createMotion(int id, engine::RefDict* data, bool wait);
    void playDeadActionIfAny();

private:
    void finishByAnimationEnd();
    void fadeOneEffect(engine::RefObject* effect, int mode);

    unsigned targetNumber_ = 0;
    bool enabled_ = false;
    bool shown_ = false;
    BattleCharacter* character_ = nullptr;  // not retained
    std::string currentMotionName_;
    engine::RefPtr<BattleCharacterMotion> motion_;
    engine::RefPtr<engine::SkeletonAtlas> motionAtlas_;
    engine::RefPtr<engine::Node> skeletonLayer_;
    engine::RefPtr<BattleCharacterDropItemLayer> dropItemLayer_;
    engine::Vec2 defaultPosition_;
    int defaultZOrder_ = 0;
    engine::RefPtr<engine::Sprite> targetMark_;
    int totalDamage_ = 0;
    int addDamage_ = 0;
    engine::RefPtr<engine::Node> infoLayer_;
    engine::RefPtr<BattleAddedEffectsLayer> addedSTEffectsLayer_;
    engine::RefPtr<SpectrumGenerator> spectrumGenerator_;
    bool spectrumEnable_ = false;
    // A debug label was set up on some node: only then does the per-frame step look for them.
    bool debugLabels_ = false;
    bool playedDeadAction_ = false;
    engine::RefPtr<engine::RefArray> frontEffects_;
    engine::RefPtr<engine::RefArray> backEffects_;
    engine::RefPtr<SpriteBar> hpBar_;
    engine::RefPtr<VQLabelBMFont> hpLabel_;
    engine::RefPtr<engine::Sprite> attrIcon_;
};
