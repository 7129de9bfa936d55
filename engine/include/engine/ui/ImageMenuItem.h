#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item shown by pictures: the normal one, and optionally one while selected and
// one while disabled (the normal one stands in for a missing one). Its size is the
// normal picture's. The pictures are children at the item's origin.
class ImageMenuItem : public MenuItem {
public:
    // Pictures by file name; an empty name means none. A file that does not load is
    // logged and leaves that picture out (an item without normal picture has size 0).
    static ImageMenuItem* create(const std::string& normal, const std::string& selected = "",
                                 const std::string& disabled = "", MenuCallback callback = {});
    static ImageMenuItem* createWithNodes(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                          MenuCallback callback = {});
    bool init() override;

    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    // Each replaces the picture (the old one leaves); null removes it.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    // The same from a picture file; false (logged, picture unchanged) when it does not load.
    bool setNormalImageFile(const std::string& file);
    bool setSelectedImageFile(const std::string& file);
    bool setDisabledImageFile(const std::string& file);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    void replace(RefPtr<Node>& slot, Node* image);
    void showState();

    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabled_;
};

}  // namespace engine
