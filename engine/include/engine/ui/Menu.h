#pragma once

#include <vector>

#include "engine/core/Guard.h"
#include "engine/node/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

// A layer of menu items that takes touches as one swallowing handler (priority -128 by
// default). Window size, placed at the window centre, anchor ignored.
//
// Began: when the menu and all its ancestors are visible and it is enabled, the first
// enabled, visible item (child order) under the touch is selected and the touch claimed.
// Moved: the item under the touch is selected instead. Ended: the item is unselected and
// activated, with guards held on the menu and the item. Cancelled: unselected.
class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    MenuItem* selectedItem() const { return selected_.get(); }

    // Stacks the children top-down around the menu's origin, padding units apart.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    // The first enabled, visible item whose box holds the touch; null when none.
    MenuItem* itemForTouch(Touch* touch) const;

private:
    bool enabled_ = true;
    RefPtr<MenuItem> selected_;  // while a touch is tracked
};

}  // namespace engine
