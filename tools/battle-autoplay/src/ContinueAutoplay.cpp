/*
 * Keeps a small progress state for the continue screen in view and moves it on by one press at a
 * time. Surrender goes from WAITING to ANSWERED with one tap; heal passes through HEAL_PRESSED and
 * needs two taps in separate calls. The state starts over when the screen is gone or another takes
 * its place.
 */
#include "ContinueAutoplay.h"

#include "FirstNodeScan.h"

#include "AutoplayNodes.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "result/BattleContinueLayer.h"

bool ContinueAutoplay::readChoice(const std::string& text, Choice* choice) {
    if (text == "heal") {
        *choice = HEAL;
    } else if (text == "surrender") {
        *choice = SURRENDER;
    } else {
        return false;
    }
    return true;
}

ContinueAutoplay::ContinueAutoplay(Choice choice)
    : choice_(choice),
      anyScreen_(std::make_shared<FirstNodeScan>(
          [](engine::Node* node) { return dynamic_cast<BattleContinueLayer*>(node) != nullptr; }, false)) {}

BattleContinueLayer* ContinueAutoplay::screenShown() {
    // The scan accepts any continue screen, hidden or in give-up mode, so a hit settles nothing;
    // it only decides whether the full walk is worth making.
    if (!anyScreen_->find(engine::Director::shared().runningScene())) return nullptr;
    return screenOnStage();
}

BattleContinueLayer* ContinueAutoplay::screenOnStage() {
    // The pause menu's confirmation is the same screen in give-up mode.
    BattleContinueLayer* screen = autoplay::findUnder<BattleContinueLayer>(
        engine::Director::shared().runningScene(), [](const BattleContinueLayer* s) { return !s->isGiveupMode(); });
    // Only the first screen not in give-up mode is considered: if it is hidden, no later one is
    // sought.
    return autoplay::isShown(screen) ? screen : nullptr;
}

ContinueAutoplay::Tap ContinueAutoplay::step() {
    Tap tap;
    BattleContinueLayer* screen = screenShown();
    if (!screen) {
        // The screen has gone: the next one shown is answered anew.
        progress_ = WAITING;
        screen_ = nullptr;
        return tap;
    }
    // Covers one screen replacing another with no empty frame between, where the reset above never
    // runs.
    if (screen != screen_) {
        screen_ = screen;
        progress_ = WAITING;
    }
    if (progress_ == ANSWERED || !engine::TouchDispatcher::shared().isDispatchEnabled()) return tap;

    engine::Button* button = nullptr;
    if (choice_ == SURRENDER) {
        button = screen->getSurrenderButton();
        tap.selector = "pressToSurrender";
    } else if (progress_ == WAITING) {
        button = screen->getHealButton();
        tap.selector = "pressToHeal";
    } else {
        engine::TimelinePlayer* player = engine::TimelinePlayer::of(screen);
        // Waits while the healing timeline plays, leaving progress at HEAL_PRESSED so that the
        // next call looks again. Without a player there is nothing to wait for.
        if (player && player->runningTimelineName() == "intro_to_heal") return tap;
        button = screen->getHealFinishButton();
        tap.selector = "pressToHealFinish";
    }
    // A fresh Tap is returned because the selector is already filled in. Progress is untouched, so
    // the press is tried again on the next call.
    if (!autoplay::isPressable(button)) return Tap();
    tap.point = autoplay::centreOf(button);
    tap.made = true;
    // Set before the touch goes out, so nothing here depends on the screen after the tap. With
    // HEAL the first press gives HEAL_PRESSED and the second ANSWERED.
    progress_ = choice_ == HEAL && progress_ == WAITING ? HEAL_PRESSED : ANSWERED;
    engine::TouchDispatcher::shared().tap(tap.point);
    return tap;
}
