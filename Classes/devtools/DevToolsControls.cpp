#include "devtools/DevToolsControls.h"

#include "app/widgets/VQLabelBMFont.h"
#include "engine/director/Director.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"

float DevToolsControls::designScale() { return engine::Director::shared().windowSize().width / 640; }

engine::Button* DevToolsControls::createTitleButton(const std::string& title, float fontSize,
                                                    const engine::Rgb8& highlighted, const engine::Vec2& position) {
    engine::Button* button = engine::Button::create(title, "Helvetica-Bold", fontSize);
    button->setTitleColorForState(highlighted, engine::Control::State::HIGHLIGHTED);
    button->setAnchorPoint(engine::Vec2(0.5f, 0));
    button->setZoomOnTouchDown(false);
    button->setPosition(position);
    return button;
}

engine::RgbaNode* DevToolsControls::createBitmapLabel(const std::string& text, float size) {
    if (VQLabelBMFont* label = VQLabelBMFont::create(text, "fonts/gsan-serif-std.fnt", size)) return label;
    return engine::TextLabel::create(text, "", size);
}
