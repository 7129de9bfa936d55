#pragma once

#include <initializer_list>

#include "engine/node/Layer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/ui/ControlCallback.h"

namespace engine {
class Button;
}

// A page of the pause overlay read from its scene file (the battle menu, the sound page): it
// configures itself on its first enter only, so a page that enters again keeps one set of
// buttons and one action on each.
class BattlePausePage : public engine::Layer, public engine::MemberAssigner {
public:
    static constexpr int TOUCH_PRIORITY = -148;  // above the modal's -138

    void onEnter() override;
    bool isConfigured() const { return configured_; }
    // Configures the page from its bound members; runs once, whether the first enter or a
    // caller asks for it.
    virtual void setupForLoadedCCB() = 0;

protected:
    // True for the first set-up only.
    bool beginSetup();

    struct PageButton {
        engine::Button* button;  // null when the file lacks it (logged)
        const char* member;
        int tag;
    };
    // Each bound button gets its tag, the overlay's touch priority and the action on
    // touch-up-inside.
    static void setupButtons(std::initializer_list<PageButton> buttons, const engine::ControlCallback& action);

private:
    bool configured_ = false;
};
