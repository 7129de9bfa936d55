#pragma once

#include <type_traits>

#include "app/sound/SoundFiles.h"
#include "battle_view/PausingActionID.h"
#include "engine/core/Geometry.h"
#include "engine/node/Layer.h"
#include "engine/ui/TargetCallback.h"
#include "result/BattleContinueLayer.h"

namespace engine {
class Button;
class RefArray;
enum class ControlEvent : unsigned;
}  // namespace engine

class BattleMenuLayer;

// The pause overlay, shown in a modal in phase 26: a stack of at most two pages (the battle
// menu, then one sub-page over the hidden menu) above one bottom button, "resume" (tag 1)
// over the menu alone and "back" (tag 3) over a sub-page. The player's decision goes to the
// selected action as a PausingActionID. In give-up mode the continue screen reports here.
//
// actionOfButton holds a reference to the overlay and the sender until it returns: the
// selected action dismisses the modal that owns the overlay.
class BattlePausingLayer : public engine::Layer, public BattleContinueLayer::ButtonActionDelegate {
public:
    static constexpr int RESUME_TAG = PAUSING_ACTION_RESUME;
    static constexpr int LEAVE_TAG = PAUSING_ACTION_LEAVE;
    static constexpr int BACK_TAG = PAUSING_ACTION_BACK;
    static constexpr int BACK_BUTTON_Z = 100;
    static constexpr int TOUCH_PRIORITY = -148;
    static constexpr const char* kButtonDirectory = "images/battle";
    static constexpr const char* kButtonPicture = "btn_r.png";
    static constexpr const char* kFont = "fonts/gsan-serif-std.fnt";
    static constexpr const char* kTapSound = sound_files::kDecide;

    static BattlePausingLayer* create();
    bool init() override;
    ~BattlePausingLayer() override;

    // --- Queries
    // The pages, the menu first; created by init.
    virtual engine::RefArray* getLayerStack() const { return stack_; }
    // Null when its picture could not be loaded.
    virtual engine::Button* getBackButton() const { return backButton_; }

    // --- Set-up
    void setSelectedAction(engine::TargetCallback<PausingActionID> action) { selected_ = std::move(action); }
    template <class T, class C>
    void setSelectedAction(T* target, void (C::*callback)(PausingActionID)) {
        setSelectedAction(engine::TargetCallback<PausingActionID>(target, callback));
    }
    // A callback that reads the action as a plain number (the battle root's).
    template <class T, class C>
    void setSelectedAction(T* target, void (C::*callback)(int)) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!target) return setSelectedAction(nullptr);
        setSelectedAction(engine::TargetCallback<PausingActionID>(
            target, [target, callback](PausingActionID id) { (target->*callback)(id); }));
    }
    // The bottom button centred near the rect's bottom, the battle menu the only page.
    void setupWithRect(const engine::Rect& rect);

    // --- The page stack
    void pushLayer(engine::Layer* layer);
    void setupLayerStackWithRootLayer(engine::Layer* layer);
    // Only with two or more pages: the top page leaves.
    void popLayer();
    // Opens a sub-page in place of the one shown; null does nothing.
    void changeLayer(engine::Layer* layer);
    void back() override;
    // Reports a give-up (4).
    void giveup() override;
    void updateBackButton();

    // --- Taps
    void actionOfButton(engine::RefObject* sender, engine::ControlEvent event);
    void actionOfMenu(engine::RefObject* sender);

    // A battle menu reporting to this overlay; null when its file cannot be read.
    BattleMenuLayer* createMenuLayer();

protected:
    void setupSubLayers();

private:
    void report(int tag);

    engine::TargetCallback<PausingActionID> selected_;
    engine::RefArray* stack_ = nullptr;       // retained
    engine::Button* backButton_ = nullptr;    // retained; also a child
};
