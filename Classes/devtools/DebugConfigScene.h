#pragma once

#include <string>

#include "app/framework/VQScene.h"

namespace engine {
class RefArray;
class RefObject;
class ScrollView;
enum class ControlEvent : unsigned;
}  // namespace engine

// Scene 28: one on/off switch per debug switch, first key on top, "Back" below the last
// row. A switch's tag is its key's index in getKeys(); the screen writes a key only when
// its switch changes.
class DebugConfigScene : public VQScene {
public:
    static constexpr int kKeyCount = 18;
    static constexpr float kRowHeight = 100;
    static constexpr float kFirstRowY = 140;  // the last key's row; Back lies below it

    static DebugConfigScene* create();
    DebugConfigScene();
    ~DebugConfigScene() override;
    bool init() override;

    // --- Queries
    // The switch keys in screen order, as StringValues; index = control tag.
    engine::RefArray* getKeys() const { return keys_; }
    // The key of a tag; "" outside the array.
    std::string keyAt(int tag) const;
    engine::ScrollView* getScrollView() const { return scrollView_; }

    // --- Control handlers
    // Stores the switch under its key, flushes, and re-applies the frame interval.
    void valueChanged(engine::RefObject* sender, engine::ControlEvent event);
    void touchUpBackButton(engine::RefObject* sender, engine::ControlEvent event);
    // For integer settings edited by a slider (the screen makes none): snaps the slider to
    // the nearest whole number inside its range first, stores it on the change that follows.
    // A null slider, a tag outside the key array or a range without a whole number is ignored.
    void actionOfSlider(engine::RefObject* slider, engine::ControlEvent event);

    // 1/60 s while "def_high_fps" is on, else one platform frame.
    static void applyFrameInterval();

private:
    engine::RefArray* keys_ = nullptr;  // retained
    engine::ScrollView* scrollView_ = nullptr;  // a child
    bool snapping_ = false;  // inside actionOfSlider's own setValue
};
