/*
 * Ties a menu entry to a callback and to its enabled and selected flags. activate() runs a copy of
 * the callback while the item is retained, so the callback may release the item or give it another
 * callback.
 */
#include "engine/ui/MenuItem.h"

#include "engine/core/Guard.h"
#include "engine/node/TypeName.h"
#include "engine/testing/Journal.h"

namespace engine {

MenuItem* MenuItem::create(MenuCallback callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        item->release();
        return nullptr;
    }
    return autoreleased(item);
}

bool MenuItem::init() { return initWithCallback({}); }

bool MenuItem::initWithCallback(MenuCallback callback) {
    if (!RgbaNode::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// Only the flag changes; activate() checks enabled_ alone and runs whether or not the item is
// selected.
void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_) return;
    RetainGuard self(this);
    Journal::shared().record("ui", "menuActivate", {{"item", typeNameOf(this)}, {"tag", std::to_string(getTag())}});
    MenuCallback callback = callback_;
    callback(this);
}

}  // namespace engine
