#pragma once

#include "app/framework/VQLayer.h"

// The device font list: one TestFontNameItem per platform font in a vertical scroll view.
class TestFontLayer : public VQLayer {
public:
    static constexpr float kRowHeight = 120;
    static TestFontLayer* create();
    bool init() override;
};
