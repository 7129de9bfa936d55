#pragma once

#include <string>

#include "app/framework/VQLayer.h"

namespace engine {
class Button;
class RefObject;
enum class ControlEvent : unsigned;
}  // namespace engine

// The sound test's menu: "SE", "BGM" and "BACK".
class TestSoundCategorySelectLayer : public VQLayer {
public:
    static constexpr int TAG_SE = 16;
    static constexpr int TAG_BGM = 17;
    static constexpr int TAG_BACK = 18;

    static TestSoundCategorySelectLayer* create();
    bool init() override;
    void initSubLayers();
    engine::Button* createButton(const std::string& title, int tag);
    // SE and BGM ask the managing scene for their list; BACK pops the scene.
    void buttonOfAction(engine::RefObject* sender, engine::ControlEvent event);
};
