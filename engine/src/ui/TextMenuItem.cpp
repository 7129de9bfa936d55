/*
 * Makes a menu item out of a text label and passes font reads and changes on to it. The label is
 * created first, so a failure there leaves no item to release.
 */
#include "engine/ui/TextMenuItem.h"

#include "engine/text/TextLabel.h"

namespace engine {

TextMenuItem* TextMenuItem::create(const std::string& text, const std::string& fontName, float fontSize,
                                   MenuCallback callback) {
    TextLabel* label = TextLabel::create(text, fontName, fontSize);
    if (!label) return nullptr;
    auto* item = new TextMenuItem();
    if (!item->initWithLabel(label, std::move(callback))) {
        item->release();
        return nullptr;
    }
    return autoreleased(item);
}

// Null when the item has no label or one of another type; the getters and setters below all allow
// for that.
TextLabel* TextMenuItem::getTextLabel() const { return dynamic_cast<TextLabel*>(getLabel()); }

const std::string& TextMenuItem::getFontName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return getTextLabel() ? getTextLabel()->getFontName() : none;
}

float TextMenuItem::getFontSize() const { return getTextLabel() ? getTextLabel()->getFontSize() : 0; }

void TextMenuItem::setFontName(const std::string& name) {
    if (TextLabel* label = getTextLabel()) {
        label->setFontName(name);
        // A new font changes the label's size, and the item has to follow it.
        setContentSize(label->getContentSize());
    }
}

void TextMenuItem::setFontSize(float size) {
    if (TextLabel* label = getTextLabel()) {
        label->setFontSize(size);
        setContentSize(label->getContentSize());
    }
}

}  // namespace engine
