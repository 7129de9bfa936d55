/*
 * Builds a layer filled with one colour, either window-sized or of a given size. The create
 * functions and init end in initWithColor, which splits the RGBA value into the colour and opacity
 * kept by the base classes; getRgba joins them again. Drawing records the displayed opacity rather
 * than the set one.
 */
#include "engine/node/ColorLayer.h"

#include "engine/director/Director.h"
#include "engine/node/DrawRecorder.h"

namespace engine {

ColorLayer* ColorLayer::create(const Rgba8& color) {
    const Size window = Director::shared().windowSize();
    return create(color, window.width, window.height);
}

ColorLayer* ColorLayer::create(const Rgba8& color, float width, float height) {
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    return autoreleased(layer);
}

bool ColorLayer::init() {
    const Size window = Director::shared().windowSize();
    return initWithColor(Rgba8{0, 0, 0, 0}, window.width, window.height);
}

bool ColorLayer::initWithColor(const Rgba8& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Rgb8{color.r, color.g, color.b});
    setOpacity(color.a);
    // Layer::init has already set the window's size, so the wanted size has to come after it or it
    // would be overwritten.
    setContentSize(Size(width, height));
    return true;
}

Rgba8 ColorLayer::getRgba() const {
    const Rgb8& c = getColor();
    return Rgba8{c.r, c.g, c.b, getOpacity()};
}

void ColorLayer::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
void ColorLayer::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
void ColorLayer::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void ColorLayer::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, "color", toWorld, getDisplayedOpacity());
}

}  // namespace engine
