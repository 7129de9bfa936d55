#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "battle/BattleLayerViews.h"
#include "battle_view/BattleATLayer.h"
#include "battle_view/BattleDataSettingLayer.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleStageLayer.h"
#include "battle_view/BattleTalkLayer.h"
#include "battle_view/StageInfoLayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"

namespace engine {
enum class ControlEvent : unsigned;
}
class BattleDataManager;
class BattleLayerManager;
class BattleSystem;
class ModalLayer;

// The battle's root layer, read from "ccbi/battle/BattleLayer.ccbi": it owns the four layers
// of the battle screen (stage, active-time bar, party status, stage information), each put
// into a placeholder layer of the scene file, and it is the battle's clock: each frame, once
// the scene has marked it running, it runs the battle system's model step and then its own
// handler of the phase in force. The model reaches it only through the layer manager, which
// it registers with in setupForInit.
//
// Tutorial and test roots derive from it: every handler, creator and layer getter is
// virtual, so a subclass may substitute any layer or overlay.
class BattleLayer : public VQLayer, public engine::MemberAssigner, public BattleLayerViews {
public:
    static constexpr const char* kCcbiFile = "ccbi/battle/BattleLayer.ccbi";
    static constexpr const char* kClassName = "BattleLayer";
    // The non-modal overlays on the root.
    static constexpr int kTalkZOrder = 100;
    static constexpr int kStageWinZOrder = 200;
    static constexpr int kResultZOrder = 300;
    static constexpr int kStageWinTag = 999;
    // The placeholders' member names in the scene file.
    static constexpr const char* kStagePlaceholder = "_ccbStageLayer";
    static constexpr const char* kATPlaceholder = "_ccbATLayer";
    static constexpr const char* kPartyStatusPlaceholder = "_ccbPartyStatusLayer";
    static constexpr const char* kBattleInfoPlaceholder = "_ccbBattleInfoLayer";
    static constexpr const char* kStageInfoPlaceholder = "_ccbStageInfoLayer";

    // The root of the scene file, or null when its root is no BattleLayer.
    static BattleLayer* createFromCcbi();
    static BattleLayer* create();
    bool init() override;
    // Releases the sub-layers (after the battle system is gone, so nothing reaches it) and
    // clears the layer manager's registration when it still names this layer.
    ~BattleLayer() override;

    // --- Scene file
    // Binds the five placeholders; a node that is not a layer is logged and bound as null.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

    // --- Battle set-up
    // Registers with the layer manager and requests phase 1.
    virtual void setupForInit();
    // Phase 3, once the data setting is complete: the screen's layers, the bar's icons and
    // the wave's music; "def_battle_skip" ends the battle here. A missing placeholder is
    // logged, nothing is created and the battle leaves for the web hub without a result.
    virtual void setupForBattleStart();
    virtual void createLayers();
    // Size, anchor, scale and visibility of the placeholder; position zero inside it.
    void copyLayerProperty(engine::Node* layer, engine::Node* placeholder);
    // The loading screen, the four layers and a running talk (taken off the screen) and the
    // five placeholders are let go, in that order; a second call finds nothing.
    void removeLayers() override;
    // True once setupForBattleStart has ended the battle (debug skip) or failed, so phase 3
    // does not request phase 4 over its request.
    bool hasLeftAtBattleStart() const { return leftAtBattleStart_; }

    // --- Frame
    void update(float dt) override;
    // Dismisses the progress indicator the scene showed.
    void onEnter() override;

    // --- Phase handlers, one per phase with view work, each taking the scaled frame time
    virtual void updateBattleInit(float dt);                      // 1
    virtual void updateBattleInitStart(float dt);                 // 2
    virtual void updateBattleInitRun(float dt);                   // 3
    virtual void updateBattleInitFinish(float dt);                // 4
    virtual void updateSetupStage(float dt);                      // 5
    virtual void updateEnterStageUnitsInit(float dt);             // 6
    virtual void updateEnterStageUnitsRun(float dt);              // 7
    virtual void updateFirstChangeUnitInit(float dt);             // 8
    virtual void updateFirstChangeUnitRun(float dt);              // 9
    virtual void updatePartyStatusInit(float dt);                 // 10
    virtual void updatePartyStatusRun(float dt);                  // 11
    virtual void updateStageInfoInit(float dt);                   // 12
    virtual void updateStageInfoRun(float dt);                    // 13
    virtual void updateStageInfoFinish(float dt);                 // 14
    virtual void updateEnterStageEnemiesInit(float dt);           // 15
    virtual void updateEnterStageEnemiesRun(float dt);            // 16
    virtual void updateBattleTalkInit(float dt);                  // 17
    virtual void updateBattleTalkRun(float dt);                   // 18
    virtual void updateBattleStartInit(float dt);                 // 19
    virtual void updateBattleRun(float dt);                       // 20
    virtual void updateBattleInActionInit(float dt);              // 21
    virtual void updateBattleInActionRun(float dt);               // 22
    virtual void updateBattleFinishAction(float dt);              // 23
    virtual void updateForceActionInit(float dt);                 // 24
    virtual void updateForceActionFinish(float dt);               // 25
    virtual void updateBattlePauseInit(float dt);                 // 26
    virtual void updateBattlePauseRun(float dt);                  // 27
    virtual void updateBattlePauseCancel(float dt);               // 28
    virtual void updateTutoBattlePauseInit(float dt);             // 29
    virtual void updateTutoBattlePauseRun(float dt);              // 30
    virtual void updateTutoBattlePauseCancel(float dt);           // 31
    virtual void updateBattleRecoverDropCollectInit(float dt);    // 32
    virtual void updateBattleRecoverDropCollectRun(float dt);     // 33
    virtual void updateBattleRecoverDropCollectFinish(float dt);  // 34
    virtual void updateBattleEndTalkInit(float dt);               // 35
    virtual void updateBattleEndTalkRun(float dt);                // 36
    virtual void updateBattleDeadInit(float dt);                  // 37
    virtual void updateBattleDeadRun(float dt);                   // 38
    virtual void updateBattleDropCollectInit(float dt);           // 39
    virtual void updateBattleDropCollectRun(float dt);            // 40
    virtual void updateBattleChangeUnitInit(float dt);            // 41
    virtual void updateBattleChangeUnitRun(float dt);             // 42
    virtual void updateBattleEndInit(float dt);                   // 43
    virtual void updateStageWinInit(float dt);                    // 50
    virtual void updateStageWinRun(float dt);                     // 51
    virtual void updateNextStage(float dt);                       // 52
    virtual void updateClearInit(float dt);                       // 53
    virtual void updateClear(float dt);                           // 54
    virtual void updateContinueInit(float dt);                    // 55
    virtual void updateContinue(float dt);                        // 56
    virtual void updateGameOverInit(float dt);                    // 57
    virtual void updateGameOver(float dt);                        // 58
    virtual void updateResurrectionInit(float dt);                // 61
    virtual void updateResurrection(float dt);                    // 62
    virtual void updateBattleAfterEffectInit(float dt);           // 63
    virtual void updateBattleAfterEffectRun(float dt);            // 64
    virtual void updatePVPUnitsStatusInit(float dt);              // 68
    virtual void updatePVPUnitsStatusRun(float dt);               // 69
    virtual void updatePVPStageInfoInit(float dt);                // 70
    virtual void updatePVPStageInfoRun(float dt);                 // 71
    virtual void updatePVPStageInfoFinish(float dt);              // 72
    // The handler of a phase; nothing for a phase without one.
    void runPhaseHandler(int phase, float dt);

    // --- Overlays
    virtual void displayDataSettingLayer();
    // Closes the scene's modal and lets the loading screen go.
    virtual void dismissDataSettingLayer();
    virtual void displayPauseLayer();
    // Closes the scene's modal and resumes (normal speed, phase 28 requested).
    virtual void dismissPauseLayer();
    // The pause overlay's report (PausingActionID): 1 resume, 2 leave for the title,
    // 4 give up; anything else leaves the overlay up.
    virtual void actionOfPausingLayer(int action);
    // The continue screen's finish: closes the scene's modal.
    virtual void actionOfContinueLayer(engine::Node* sender);
    // A control callback that reads the sender's tag and does nothing else.
    void buttonTapAction(engine::RefObject* sender, engine::ControlEvent event);
    // A developer overlay over the stage's characters, with the frame statistics on while
    // it shows; nothing of the shipped battle opens it.
    void displayDebugLayer();

    // --- Overlay creators (the pause, continue and tutorial roots replace them)
    // The loading screen of phase 1; without one the battle is set up all the same.
    virtual BattleDataSettingLayer* createDataSettingLayer();
    // The modal's content of the pause phase; it reports to actionOfPausingLayer.
    virtual engine::Node* createPausingLayer(const engine::Rect& rect);
    // The modal's content of the continue phase; it finishes through actionOfContinueLayer.
    virtual engine::Node* createContinueLayer();

    // --- Layers (through these only, so a subclass may substitute any of them)
    BattleStageLayer* getStageLayer() override { return stageLayer_.get(); }
    BattleATLayer* getATLayer() override { return atLayer_.get(); }
    BattlePartyStatusLayer* getPartyStatusLayer() override { return partyStatusLayer_.get(); }
    StageInfoLayer* getStageInfoLayer() override { return stageInfoLayer_.get(); }
    // The running start or end talk; null between talks.
    virtual BattleTalkLayer* getTalkLayer() { return talkLayer_.get(); }
    // The loading screen from phase 1 until it is dismissed in phase 4; null without one.
    virtual BattleDataSettingLayer* getDataSettingLayer();

    engine::Layer* getStagePlaceholder() const { return stagePlaceholder_.get(); }
    engine::Layer* getATPlaceholder() const { return atPlaceholder_.get(); }
    engine::Layer* getPartyStatusPlaceholder() const { return partyStatusPlaceholder_.get(); }
    engine::Layer* getBattleInfoPlaceholder() const { return battleInfoPlaceholder_.get(); }
    engine::Layer* getStageInfoPlaceholder() const { return stageInfoPlaceholder_.get(); }

protected:
    // The battle system when there is one; never makes one.
    static BattleSystem* battle();
    // Its data store and layer manager; null without one.
    static BattleDataManager* dataManager();
    static BattleLayerManager* layerManager();
    // Requests a phase of the running battle; nothing without one.
    static void requestPhase(int phase);
    // The scene this root was pushed on; null before.
    VQScene* scene() const { return managedScene(); }
    // A modal without close button over a black background of that opacity, with the node
    // as its content, displayed on the scene (the node alone when there is no scene).
    ModalLayer* displayInModal(engine::Node* content, unsigned char opacity);
    // The ticks of the handlers: each layer's engine update with the frame time.
    void tickStage(float dt);
    void tickPartyStatus(float dt);
    void tickStageAndPartyStatus(float dt);
    // Phases 17 and 35: the talk as a child of the root.
    void showTalk(BattleTalkLayer* talk);
    // Phases 18 and 36: the talk runs; once it has ended (or none could be made) it goes
    // and the next phase is requested.
    void runTalk(float dt, int nextPhase);
    // Phases 9 and 42 wait for no pending key, the panels in and the bench icons out.
    bool isFinishedChangeUnit();
    // The battle ended because its time limit ran out.
    static bool endedByTimeLimit();

private:
    engine::RefPtr<engine::Layer>* placeholderNamed(const std::string& name);

    engine::RefPtr<engine::Layer> stagePlaceholder_;
    engine::RefPtr<engine::Layer> atPlaceholder_;
    engine::RefPtr<engine::Layer> partyStatusPlaceholder_;
    engine::RefPtr<engine::Layer> battleInfoPlaceholder_;
    engine::RefPtr<engine::Layer> stageInfoPlaceholder_;
    engine::RefPtr<BattleStageLayer> stageLayer_;
    engine::RefPtr<BattleATLayer> atLayer_;
    engine::RefPtr<BattlePartyStatusLayer> partyStatusLayer_;
    engine::RefPtr<StageInfoLayer> stageInfoLayer_;
    engine::RefPtr<BattleDataSettingLayer> dataSettingLayer_;
    // A child of the root while a talk runs.
    engine::RefPtr<BattleTalkLayer> talkLayer_;
    bool leftAtBattleStart_ = false;
    // The clear or game-over overlay is shown; its set-up runs once however long the
    // model stays in the opening phase.
    bool resultShown_ = false;
};

// Makes a BattleLayer for the custom class "BattleLayer" of the root's scene file.
class BattleLayerLoader : public engine::NodeLoader {
public:
    static BattleLayerLoader* loader() { return engine::autoreleased(new BattleLayerLoader()); }
    engine::Node* createNode() override;
};
