#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

class BattleContinueLayer;
class FirstNodeScan;

// Answers the continue screen of a lost battle (phase 56) as a player does, through the
// touch dispatcher: "surrender" presses "pressToSurrender"; "heal" presses "pressToHeal" and,
// once "intro_to_heal" has ended, "pressToHealFinish" (the screen then sends "vvv/con").
// At most one tap per call and one answer per screen shown; call it after every frame. The
// pause menu's give-up confirmation (the same screen in give-up mode) is left alone.
class ContinueAutoplay {
public:
    enum Choice { SURRENDER, HEAL };

    struct Tap {
        bool made = false;
        std::string selector;  // the pressed button's action, as the scene file binds it
        engine::Vec2 point;
    };

    explicit ContinueAutoplay(Choice choice = SURRENDER);

    Choice choice() const { return choice_; }
    void setChoice(Choice choice) { choice_ = choice; }
    // "heal" or "surrender"; false for any other text.
    static bool readChoice(const std::string& text, Choice* choice);

    // The continue screen (not in give-up mode) on stage in the running scene, or null.
    static BattleContinueLayer* screenOnStage();

    Tap step();

private:
    enum Progress { WAITING, HEAL_PRESSED, ANSWERED };

    // screenOnStage(), without a walk of the tree on the many frames without any continue screen.
    BattleContinueLayer* screenShown();

    Choice choice_;
    Progress progress_ = WAITING;
    const BattleContinueLayer* screen_ = nullptr;  // the screen answered; compared, never used
    std::shared_ptr<FirstNodeScan> anyScreen_;      // kept between frames
};
