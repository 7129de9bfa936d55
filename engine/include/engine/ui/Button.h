#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Guard.h"
#include "engine/ui/Control.h"

namespace engine {

class NineSliceSprite;
class RgbaNode;

// A control with a title label (a TextLabel or BitmapFontLabel) over a 9-slice
// background. Title text, title colour, title label and background can differ per
// state (normal, highlighted, disabled, selected); a state without its own uses the
// normal one. With no preferred size the button fits its title plus margins; otherwise
// it takes the preferred size. The title sits at the centre, anchored at the label
// anchor point. Pressing highlights it and, with zoom on touch down, scales it by kZoom.
class Button : public Control {
public:
    static constexpr float kMarginH = 24;
    static constexpr float kMarginV = 12;
    static constexpr float kZoom = 1.1f;

    static Button* create();
    // A TextLabel title over an empty background.
    static Button* create(const std::string& title, const std::string& fontName, float fontSize);
    static Button* create(RgbaNode* titleLabel, NineSliceSprite* background);
    bool init() override;
    bool initWithLabelAndBackground(RgbaNode* titleLabel, NineSliceSprite* background);

    std::string getTitleForState(State state) const;
    void setTitleForState(const std::string& title, State state);
    Rgb8 getTitleColorForState(State state) const;
    void setTitleColorForState(const Rgb8& color, State state);
    RgbaNode* getTitleLabelForState(State state) const;
    void setTitleLabelForState(RgbaNode* label, State state);
    NineSliceSprite* getBackgroundSpriteForState(State state) const;
    void setBackgroundSpriteForState(NineSliceSprite* background, State state);

    // What the current state shows.
    RgbaNode* getTitleLabel() const { return getTitleLabelForState(state()); }
    NineSliceSprite* getBackgroundSprite() const { return getBackgroundSpriteForState(state()); }
    std::string getCurrentTitle() const { return getTitleForState(state()); }

    const Size& getPreferredSize() const { return preferredSize_; }
    // (0, 0) fits the title again.
    void setPreferredSize(const Size& size);
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    const Vec2& getLabelAnchorPoint() const { return labelAnchor_; }
    void setLabelAnchorPoint(const Vec2& anchor);

    void setHighlighted(bool highlighted) override;

protected:
    void needsLayout() override;

private:
    static size_t slot(State state) { return static_cast<size_t>(state); }
    template <class T>
    static const T& pick(const std::array<T, 4>& values, State state);
    // Makes the node a hidden child in place of the held one; false when it already is.
    template <class T>
    bool holdChild(RefPtr<T>& held, T* node, int z);

    std::array<std::optional<std::string>, 4> titles_;
    std::array<std::optional<Rgb8>, 4> titleColors_;
    std::array<RefPtr<RgbaNode>, 4> labels_;
    std::array<RefPtr<NineSliceSprite>, 4> backgrounds_;
    Size preferredSize_;
    Vec2 labelAnchor_{0.5f, 0.5f};
    bool zoomOnTouchDown_ = true;
    bool laidOut_ = false;  // layout waits until init has set everything
};

}  // namespace engine
