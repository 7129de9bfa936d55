/*
 * Shows a menu item as one of up to three pictures, for normal, selected and disabled. The
 * pictures are all children of the item, and a change of picture, enabled flag or selection ends
 * in showState, which makes one visible. The normal picture also gives the item its content size,
 * which is the area Menu tests for touches.
 */
#include "engine/ui/ImageMenuItem.h"

#include "engine/gfx/Sprite.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// An empty name means no picture is wanted and gives null quietly; a name that fails to load is
// logged and also gives null.
Node* pictureOf(const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (!sprite) Log::error(Log::engineTag(), "menu item picture missing: " + file);
    return sprite;
}
}  // namespace

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                     MenuCallback callback) {
    return createWithNodes(pictureOf(normal), pictureOf(selected), pictureOf(disabled), std::move(callback));
}

ImageMenuItem* ImageMenuItem::createWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    auto* item = new ImageMenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return autoreleased(item);
}

bool ImageMenuItem::init() { return initWithCallback({}); }

// The slot keeps its reference to the old picture until that has been removed from the children.
// The new one is pinned to the item's lower left corner.
void ImageMenuItem::replace(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2());
        image->setPosition(0, 0);
        addChild(image);
    }
    // A new child may be visible by default, so visibility is worked out again for all three.
    showState();
}

void ImageMenuItem::setNormalImage(Node* image) {
    replace(normal_, image);
    // Without a normal picture the size drops to zero, even if other pictures are set.
    setContentSize(image ? image->getContentSize() : Size());
}

void ImageMenuItem::setSelectedImage(Node* image) { replace(selectedImage_, image); }

void ImageMenuItem::setDisabledImage(Node* image) { replace(disabled_, image); }

bool ImageMenuItem::setNormalImageFile(const std::string& file) {
    Node* image = pictureOf(file);
    // A failed load keeps the current picture. An empty name also returns false here, so it cannot
    // be used to clear the picture.
    if (image) setNormalImage(image);
    return image != nullptr;
}

bool ImageMenuItem::setSelectedImageFile(const std::string& file) {
    Node* image = pictureOf(file);
    if (image) setSelectedImage(image);
    return image != nullptr;
}

bool ImageMenuItem::setDisabledImageFile(const std::string& file) {
    Node* image = pictureOf(file);
    if (image) setDisabledImage(image);
    return image != nullptr;
}

void ImageMenuItem::setEnabled(bool enabled) {
    // The base class updates its flag first, because showState reads it back.
    MenuItem::setEnabled(enabled);
    showState();
}

void ImageMenuItem::selected() {
    MenuItem::selected();
    showState();
}

void ImageMenuItem::unselected() {
    MenuItem::unselected();
    showState();
}

// Exactly one picture shows: disabled, selected or normal, falling back to the normal one.
void ImageMenuItem::showState() {
    Node* shown = normal_.get();
    // A disabled item without a disabled picture shows the normal one even while selected, since
    // the selected picture also needs the item enabled.
    if (!isEnabled() && disabled_) shown = disabled_.get();
    if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_.get();
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
