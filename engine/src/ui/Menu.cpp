/*
 * Runs a group of menu items from a single touch: the item under the finger is selected, and
 * lifting the finger activates it. The current item is kept in selected_, which moves along as the
 * touch slides between items and is empty when it is over none. End, cancel and exit each take the
 * item out of that field before telling it that it is unselected.
 */
#include "engine/ui/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

namespace {
bool visibleWithAncestors(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}
}  // namespace

Menu* Menu::create() { return createWith<Menu>(); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithItems(items)) {
        menu->release();
        return nullptr;
    }
    return autoreleased(menu);
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size window = Director::shared().windowSize();
    // Places the menu's origin at the window centre, so items aligned around zero appear centred.
    setPosition(window.width / 2, window.height / 2);
    setTouchPriority(kDefaultPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items) addChild(item);
    return true;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus the padding cancels the one too many added by the loop. Two items 20 high
    // with padding 10 give 50, so the first sits at 15 and the second at -15.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // The first match in child order wins where items overlap; hidden, disabled and other kinds of
    // children are passed over.
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->convertTouchToNodeSpace(touch);
        if (Rect(Vec2(), item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A selection whose touch no longer comes here (the claim was dropped without a
    // cancel) must not block the menu for good.
    if (selected_ && !TouchDispatcher::shared().isClaiming(this)) {
        // Moving the selection out empties the field, so the test below can accept the new touch.
        RefPtr<MenuItem> stale = std::move(selected_);
        stale->unselected();
    }
    if (!enabled_ || selected_ || !visibleWithAncestors(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    // Staying on the same item changes nothing. Sliding off leaves no selection, and sliding onto
    // another item selects that one.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch*) {
    // The local reference keeps the item alive, and the guard below does the same for the menu,
    // because activation may remove both. The field is already empty by then, so the menu is ready
    // for a new touch.
    RefPtr<MenuItem> item = std::move(selected_);
    if (!item) return;
    RetainGuard self(this);
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    RefPtr<MenuItem> item = std::move(selected_);
    if (item) item->unselected();
}

void Menu::onExit() {
    // The selection is dropped on leaving, so the item does not stay selected if no end or cancel
    // follows.
    RefPtr<MenuItem> item = std::move(selected_);
    if (item) item->unselected();
    Layer::onExit();
}

}  // namespace engine
