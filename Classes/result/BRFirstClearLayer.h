/*
 * Declares the first-clear page, whose three bound members stay null until the scene file assigns
 * them and are filled when the page enters.
 */
#pragma once

#include <string>

#include "result/BRPageLayer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// The quest result page of a first clear's bonus item; its button runs "end".
class BRFirstClearLayer : public BRPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRFirstClearLayer.ccbi";
    static constexpr const char* kClassName = "BRFirstClearLayer";

    static BRFirstClearLayer* create();
    static BRFirstClearLayer* createFromCcbi();
    ~BRFirstClearLayer() override;

    engine::Sprite* getItemSprite() const { return itemSprite_; }
    // The member is called getMessage_ after the file's name "getMessage"; it is a label and not a
    // getter, hence the different name of this accessor.
    engine::TextLabel* getMessageLabel() const { return getMessage_; }
    engine::Sprite* getEpisodeSprite() const { return episodeSprite_; }

    void onPressButtonToFirstClear(engine::RefObject* sender, engine::ControlEvent event);

    // Finds the button's handler by the name in the scene file, so the handler and that name have
    // to change together.
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;

private:
    engine::Sprite* itemSprite_ = nullptr;  // bound members, retained
    engine::TextLabel* getMessage_ = nullptr;
    engine::Sprite* episodeSprite_ = nullptr;
};

using BRFirstClearLayerLoader = engine::NodeLoaderFor<BRFirstClearLayer>;
