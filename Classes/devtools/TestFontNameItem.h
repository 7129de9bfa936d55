#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/node/Layer.h"

// One row of the font list: the font's name and a sample, drawn in that font at size 44.
class TestFontNameItem : public engine::Layer {
public:
    static constexpr float kFontSize = 44;  // not scaled

    static TestFontNameItem* createWithSize(const engine::Rect& rect);
    const std::string& getFontName() const { return fontName_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    void onEnter() override;

private:
    std::string fontName_;
};
