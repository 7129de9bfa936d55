#pragma once

#include "engine/node/RgbaNode.h"
#include "engine/ui/MenuCallback.h"

namespace engine {

// One entry of a Menu: enabled and selected states and the callback its activation
// calls with the item as sender. Anchor (0.5, 0.5). Subclasses show their state.
class MenuItem : public RgbaNode {
public:
    static MenuItem* create(MenuCallback callback = {});
    bool init() override;
    bool initWithCallback(MenuCallback callback);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    const MenuCallback& callback() const { return callback_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // The item's box in its parent's space.
    Rect rect() const { return boundingBox(); }

    // The menu's touch tracking: selected while a finger is on the item.
    virtual void selected();
    virtual void unselected();
    // Calls the callback with this item when enabled (recorded as "ui" / "menuActivate").
    virtual void activate();

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
