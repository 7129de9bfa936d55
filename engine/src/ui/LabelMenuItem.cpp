/*
 * Wraps a label as a menu item and recolours it while the item is disabled. The label's own colour
 * is saved when the label is set or the item is disabled, and put back on enabling. The content
 * size follows the label, so the touch area fits the text.
 */
#include "engine/ui/LabelMenuItem.h"

#include "engine/node/RgbaNode.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/TextLabel.h"

namespace engine {

LabelMenuItem* LabelMenuItem::create(RgbaNode* label, MenuCallback callback) {
    auto* item = new LabelMenuItem();
    if (!item->initWithLabel(label, std::move(callback))) {
        item->release();
        return nullptr;
    }
    return autoreleased(item);
}

bool LabelMenuItem::init() { return initWithLabel(nullptr, {}); }

bool LabelMenuItem::initWithLabel(RgbaNode* label, MenuCallback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void LabelMenuItem::setLabel(RgbaNode* label) {
    if (label_.get() == label) return;
    if (label_) removeChild(label_.get(), true);
    label_ = label;
    if (label) {
        // Saved before tint runs below, which may overwrite it if the item is already disabled.
        labelColor_ = label->getColor();
        label->setAnchorPoint(Vec2());
        label->setPosition(0, 0);
        addChild(label);
    }
    setContentSize(label ? label->getContentSize() : Size());
    tint();
}

void LabelMenuItem::setString(const std::string& text) {
    if (auto* t = dynamic_cast<TextLabel*>(label_.get())) t->setString(text);
    if (auto* b = dynamic_cast<BitmapFontLabel*>(label_.get())) b->setString(text);
    // New text changes the label's size, and the touch area has to follow it.
    setContentSize(label_ ? label_->getContentSize() : Size());
}

void LabelMenuItem::setDisabledColor(const Rgb8& color) {
    disabledColor_ = color;
    tint();
}

void LabelMenuItem::setEnabled(bool enabled) {
    // Disabling twice must stop here: the second call would save the disabled colour as the
    // label's own, and enabling would then restore the wrong one.
    if (enabled == isEnabled()) return;
    if (!enabled && label_) labelColor_ = label_->getColor();
    MenuItem::setEnabled(enabled);
    if (enabled && label_) label_->setColor(labelColor_);
    tint();
}

// While enabled the label keeps whatever colour it is given.
void LabelMenuItem::tint() {
    if (label_ && !isEnabled()) label_->setColor(disabledColor_);
}

}  // namespace engine
