#pragma once

#include <vector>

#include "app/framework/VQLayer.h"
#include "devtools/TestSoundData.h"

namespace engine {
class ScrollView;
}

class TestSoundItem;

// The sound list: tiles four to a row in a vertical scroll view. While shown it drives the
// sound queue with every frame's time.
class TestSoundLayer : public VQLayer {
public:
    static constexpr int kColumns = 4;
    static constexpr float kTileHeight = 100;

    static TestSoundLayer* create();

    // An empty list changes nothing.
    void setupWithData(const std::vector<TestSoundData>& list);
    TestSoundItem* createItem(const TestSoundData& data, const engine::Rect& rect);
    engine::ScrollView* getScrollView() const { return scrollView_; }
    const std::vector<TestSoundItem*>& getItems() const { return items_; }

    // Stops every effect and the music, then updates every frame.
    void onEnter() override;
    void update(float dt) override;
    void onExit() override;

private:
    engine::ScrollView* scrollView_ = nullptr;  // a child
    std::vector<TestSoundItem*> items_;         // children of the container
};
