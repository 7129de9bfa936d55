#pragma once

#include <string>

#include "battle_view/BattlePausePage.h"
#include "engine/scenefile/NodeLoader.h"

namespace engine {
class BitmapFontLabel;
class Button;
enum class ControlEvent : unsigned;
}  // namespace engine

// The pause overlay's sound page, from "ccbi/battle/SettingLayer.ccbi": music and effects
// each on (volume 1.0) or off (0.0), stored, flushed and applied at once.
class SettingLayer : public BattlePausePage {
public:
    static constexpr const char* kClassName = "SettingLayer";
    static constexpr const char* kFile = "ccbi/battle/SettingLayer.ccbi";
    static constexpr int BGM_ON_TAG = 1;
    static constexpr int BGM_OFF_TAG = 2;
    static constexpr int SE_ON_TAG = 3;
    static constexpr int SE_OFF_TAG = 4;

    static SettingLayer* create();
    // Null when the file cannot be read or its root is of another class.
    static SettingLayer* createFromCcbi();
    ~SettingLayer() override;

    // --- Queries
    bool isBgmOn() const { return bgmOn_; }
    bool isSeOn() const { return seOn_; }
    engine::Button* getBgmOnButton() const { return bgmOnButton_; }
    engine::Button* getBgmOffButton() const { return bgmOffButton_; }
    engine::Button* getSeOnButton() const { return seOnButton_; }
    engine::Button* getSeOffButton() const { return seOffButton_; }

    // --- Commands
    // The lit button of each pair follows its flag.
    void updateButtons();
    void actionOfButton(engine::RefObject* sender, engine::ControlEvent event);
    // The buttons' tags and action and both flags from the stored volumes; once.
    void setupForLoadedCCB() override;

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    engine::Button* bgmOnButton_ = nullptr;  // bound from the file; retained
    engine::Button* bgmOffButton_ = nullptr;
    engine::Button* seOnButton_ = nullptr;
    engine::Button* seOffButton_ = nullptr;
    engine::BitmapFontLabel* bgmTitleLabel_ = nullptr;
    engine::BitmapFontLabel* seTitleLabel_ = nullptr;
    bool bgmOn_ = false;
    bool seOn_ = false;
};

class SettingLayerLoader : public engine::NodeLoaderFor<SettingLayer> {
public:
    static SettingLayerLoader* loader() { return engine::autoreleased(new SettingLayerLoader()); }
};
