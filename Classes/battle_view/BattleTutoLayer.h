#pragma once

#include <string>

#include "battle_view/BattleLayer.h"

class BattleTutoInfoLayer;

// The tutorial battle's root, read from "ccbi/tutorial/BattleTutoLayer.ccbi" (the battle
// root's placeholders) with the step overlay as a child. Before each frame step it gates the
// battle on the tutorial step (pausing, ending a step's explanation, waiting for the expected
// command); after it, the last wave's win turns into the boss's scripted revival.
class BattleTutoLayer : public BattleLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/tutorial/BattleTutoLayer.ccbi";
    static constexpr const char* kClassName = "BattleTutoLayer";
    // Raise of unit 2's place on the stage.
    static constexpr float kUnitTwoRaise = 50.0f;

    static BattleTutoLayer* create();
    // The root with its step overlay; null when either file does not read (the overlay is
    // then not made at all).
    static BattleTutoLayer* createFromCcbi();
    bool init() override;

    // Binds the placeholders as the battle root does and answers false.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    // As the battle root, then hidden behind the loading screen.
    void setupForInit() override;
    // Shown; the battle root's set-up; then unit 2 stands 50 higher.
    void setupForBattleStart() override;

    // Not retained: a child of this root.
    virtual BattleTutoInfoLayer* getTutoInfoLayer() { return infoLayer_; }
    // The enemies' part of the stage-information movie.
    virtual void updateStageInfoAfter();

    void update(float dt) override;
    // First wave: the units' part of the movie and the end of step 0's explanation.
    void updateStageInfoInit(float dt) override;
    // The boss's revival: once nothing plays, it stands on the stage again and the battle
    // restarts.
    void updateResurrection(float dt) override;

    // The gating of one frame, by the phase in force when it starts.
    void gateBeforeFrame(int phase);
    void gateAfterFrame(int phase);

private:
    void tutoPauseAndEnd();

    BattleTutoInfoLayer* infoLayer_ = nullptr;
};

class BattleTutoLayerLoader : public engine::NodeLoader {
public:
    static BattleTutoLayerLoader* loader() { return engine::autoreleased(new BattleTutoLayerLoader()); }
    engine::Node* createNode() override;
};
