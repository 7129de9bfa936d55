/*
 * Shows one label and one background out of a set kept per control state, and sizes the button
 * around them. Titles, colours, labels and backgrounds sit in four-slot arrays, where an unset
 * slot falls back to the normal state. Setters store their value and request a layout, which picks
 * the nodes for the current state, writes the title and colour into the label and centres both
 * nodes. The held nodes are children of the button throughout and are switched by visibility
 * alone.
 */
#include "engine/ui/Button.h"

#include "engine/gfx/NineSliceSprite.h"
#include "engine/node/RgbaNode.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/TextLabel.h"

namespace engine {

namespace {
// Reads the text of the two label types known here; another node type or null gives an empty
// string.
std::string textOf(const RgbaNode* label) {
    if (auto* t = dynamic_cast<const TextLabel*>(label)) return t->getString();
    if (auto* b = dynamic_cast<const BitmapFontLabel*>(label)) return b->getString();
    return "";
}

void setTextOf(RgbaNode* label, const std::string& text) {
    if (auto* t = dynamic_cast<TextLabel*>(label)) {
        if (t->getString() != text) t->setString(text);
    } else if (auto* b = dynamic_cast<BitmapFontLabel*>(label)) {
        if (b->getString() != text) b->setString(text);
    }
}
}  // namespace

Button* Button::create() { return createWith<Button>(); }

Button* Button::create(const std::string& title, const std::string& fontName, float fontSize) {
    TextLabel* label = TextLabel::create(title, fontName, fontSize);
    return label ? create(label, NineSliceSprite::create()) : nullptr;
}

Button* Button::create(RgbaNode* titleLabel, NineSliceSprite* background) {
    auto* button = new Button();
    if (!button->initWithLabelAndBackground(titleLabel, background)) {
        button->release();
        return nullptr;
    }
    return autoreleased(button);
}

bool Button::init() { return initWithLabelAndBackground(nullptr, nullptr); }

bool Button::initWithLabelAndBackground(RgbaNode* titleLabel, NineSliceSprite* background) {
    if (!Control::init()) return false;
    if (titleLabel) {
        setTitleLabelForState(titleLabel, State::NORMAL);
        // The layout writes the stored title and colour into the label, so both are read from it
        // first. Without a stored colour the label would turn white.
        setTitleForState(textOf(titleLabel), State::NORMAL);
        setTitleColorForState(titleLabel->getColor(), State::NORMAL);
    }
    if (background) setBackgroundSpriteForState(background, State::NORMAL);
    // Until this is set, layout requests from the setters return at once, so a single layout runs
    // here with everything in place.
    laidOut_ = true;
    needsLayout();
    return true;
}

template <class T>
const T& Button::pick(const std::array<T, 4>& values, State state) {
    // The normal slot can be empty as well, so callers must handle an unset result.
    const T& own = values[slot(state)];
    return own ? own : values[slot(State::NORMAL)];
}

// Returns whether the slot changed, which lets callers skip a needless layout. The old node is
// removed only if it is still a child of this button, as it may have been moved elsewhere. The new
// one enters hidden, and the layout decides whether it shows.
template <class T>
bool Button::holdChild(RefPtr<T>& held, T* node, int z) {
    if (held.get() == node) return false;
    if (held && held->getParent() == this) removeChild(held.get(), true);
    held = node;
    if (node) {
        node->setVisible(false);
        addChild(node, z);
    }
    return true;
}

std::string Button::getTitleForState(State state) const {
    const auto& title = pick(titles_, state);
    return title ? *title : std::string();
}

void Button::setTitleForState(const std::string& title, State state) {
    titles_[slot(state)] = title;
    needsLayout();
}

Rgb8 Button::getTitleColorForState(State state) const {
    const auto& color = pick(titleColors_, state);
    return color ? *color : colors::white;
}

void Button::setTitleColorForState(const Rgb8& color, State state) {
    titleColors_[slot(state)] = color;
    needsLayout();
}

RgbaNode* Button::getTitleLabelForState(State state) const { return pick(labels_, state).get(); }

void Button::setTitleLabelForState(RgbaNode* label, State state) {
    if (holdChild(labels_[slot(state)], label, 1)) needsLayout();
}

NineSliceSprite* Button::getBackgroundSpriteForState(State state) const { return pick(backgrounds_, state).get(); }

void Button::setBackgroundSpriteForState(NineSliceSprite* background, State state) {
    if (holdChild(backgrounds_[slot(state)], background, 0)) needsLayout();
}

void Button::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void Button::setLabelAnchorPoint(const Vec2& anchor) {
    labelAnchor_ = anchor;
    needsLayout();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // Zooms only while a press is held, so highlighting from code leaves the scale at 1. A new
    // press zooms at once because the pushed flag is set before the highlight.
    if (zoomOnTouchDown_) setScale(highlighted && isPushed() ? kZoom : 1.0f);
}

void Button::needsLayout() {
    if (!laidOut_) return;
    RgbaNode* label = getTitleLabel();
    NineSliceSprite* background = getBackgroundSprite();
    // Everything is hidden first, since a state change may have switched to other nodes; the
    // chosen pair is shown again below.
    for (const auto& l : labels_)
        if (l) l->setVisible(false);
    for (const auto& b : backgrounds_)
        if (b) b->setVisible(false);

    if (label) {
        setTextOf(label, getCurrentTitle());
        label->setColor(getTitleColorForState(state()));
        label->setAnchorPoint(labelAnchor_);
        label->setVisible(true);
    }
    Size size = preferredSize_;
    // With neither dimension positive, the button wraps its label plus a margin on both sides. The
    // text must be set before this, since it decides the label's content size.
    if (size.width <= 0 && size.height <= 0) {
        const Size fit = label ? label->getContentSize() : Size();
        size = Size(fit.width + 2 * kMarginH, fit.height + 2 * kMarginV);
    }
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    if (label) label->setPosition(centre);
    if (background) {
        background->setPreferredSize(size);
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(centre);
        background->setVisible(true);
    }
}

}  // namespace engine
