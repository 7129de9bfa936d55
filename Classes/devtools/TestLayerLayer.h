#pragma once

#include "app/framework/VQLayer.h"

// One numbered layer of the contents-layer stack test, tagged with its number.
class TestLayerLayer : public VQLayer {
public:
    static TestLayerLayer* create();
    void setup(int number, const engine::Size& size);
    int getNumber() const { return number_; }

private:
    int number_ = 0;
};
