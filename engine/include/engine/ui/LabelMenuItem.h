#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Guard.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class RgbaNode;

// A menu item shown by a label (a TextLabel or BitmapFontLabel), tinted with the
// disabled colour while disabled. Its size is the label's.
class LabelMenuItem : public MenuItem {
public:
    static constexpr Rgb8 kDefaultDisabledColor{126, 126, 126};

    static LabelMenuItem* create(RgbaNode* label, MenuCallback callback = {});
    bool init() override;
    bool initWithLabel(RgbaNode* label, MenuCallback callback);

    RgbaNode* getLabel() const { return label_.get(); }
    void setLabel(RgbaNode* label);
    // Sets the label's text when it is a TextLabel or BitmapFontLabel; resizes the item.
    void setString(const std::string& text);
    const Rgb8& getDisabledColor() const { return disabledColor_; }
    void setDisabledColor(const Rgb8& color);

    void setEnabled(bool enabled) override;

private:
    void tint();

    RefPtr<RgbaNode> label_;
    Rgb8 labelColor_ = colors::white;  // the label's own colour while enabled
    Rgb8 disabledColor_ = kDefaultDisabledColor;
};

}  // namespace engine
