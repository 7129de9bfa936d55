#pragma once

#include "battle_view/BattleScene.h"

// Scene 33, the boss case test: the case list (id 1), then the chosen case as a normal
// battle on the test battles' store (type 3) with the normal root layer (id 3). The
// continue count belongs to the player's real, possibly suspended, battle: the scene notes
// it when made and writes it back, flushed, when it leaves.
class TestBattleBossScene : public BattleScene {
public:
    static TestBattleBossScene* create();
    bool init() override;
    // Destroys only the battle system this scene made and puts the continue count back.
    ~TestBattleBossScene() override;

    // The engine entry only: no progress indicator, no battle sounds, so the list takes touches.
    void onEnter() override;
    void onExitTransitionDidStart() override;
    // Id 1 pushes the case list and asks for id 2; 2, 3 and 4 as every test battle scene.
    VQLayer* changeToContentsLayer() override;

    int getNotedContinueCount() const { return notedContinueCount_; }

private:
    void restoreContinueCount();

    int notedContinueCount_ = 0;
    bool restored_ = true;  // nothing to give back until init notes the count
};
