/*
 * Builds a bitmap-font label and sizes it through the node's scale: with a content scale of 2,
 * size 48 gives 2 x 48 / 32 = 3.
 */
#include "app/widgets/VQLabelBMFont.h"

#include "engine/director/Director.h"

VQLabelBMFont* VQLabelBMFont::create(const std::string& text, const std::string& fontFile, float size) {
    auto* label = new VQLabelBMFont();
    if (!label->initWithString(text, fontFile, kNoWrap, engine::TextHAlignment::LEFT, engine::Vec2())) {
        label->release();
        return nullptr;
    }
    if (size >= 1) label->setFontSize(size);
    return engine::autoreleased(label);
}

void VQLabelBMFont::setFontSize(float size) {
    setScale(engine::Director::shared().contentScaleFactor() * size / 32.0f);
}
