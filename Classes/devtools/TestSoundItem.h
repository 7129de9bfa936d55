#pragma once

#include "devtools/TestSoundData.h"
#include "engine/core/Geometry.h"
#include "engine/node/Layer.h"

namespace engine {
class TextLabel;
}

// One tile of the sound list. A touch that begins on it plays its sound (and is claimed);
// the "BACK" tile sends the scene back to the menu without claiming the touch.
class TestSoundItem : public engine::Layer {
public:
    static TestSoundItem* create();
    bool init() override;

    void setupWithData(const TestSoundData& data, const engine::Rect& rect);
    int getMapNumber() const { return data_.mapNumber; }
    const TestSoundData& getData() const { return data_; }
    engine::TextLabel* getLabel() const { return label_; }

    void playSE();
    void playBGM();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    TestSoundData data_;
    engine::TextLabel* label_ = nullptr;  // a child
};
