#pragma once

#include <map>
#include <string>

#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "engine/node/Layer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// A detail pop-up over an item page for a new unit card or new equipment: the item's full
// parameters, sound 504 when it appears, and a close button that runs "end"; the page
// removes it when that "end" has finished. Its notifications go on unchanged to the page.
class BRDetailLayer : public engine::Layer,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public VQCCBAnimationManagerDelegate {
public:
    static constexpr int kAppearSound = 504;  // sound mapping number

    ~BRDetailLayer() override;

    // --- Queries
    engine::TimelinePlayer* getAnimationManager() const { return animationManager_; }
    engine::Sprite* getSprite() const { return sprite_; }
    // A bound text label by its member name ("_name", "_rareStar0" ...), null when unbound.
    engine::TextLabel* label(const std::string& name) const;
    // Stars shown for a rarity: star k stays visible while k is below the rarity.
    static bool isStarShown(int star, int rarity) { return star < rarity; }

    void attachAnimationManager(engine::TimelinePlayer* manager);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onExit() override;

protected:
    // Sound 504, then the subclass fills its members.
    void onEnter() override;
    void runEnd();
    // The label names a subclass binds ("_sprite" is always bound).
    virtual bool isLabelName(const std::string& name) const = 0;
    void showStars(int count, int rarity);
    void setLabel(const std::string& name, const std::string& text);
    void setLabelNumber(const std::string& name, long long value);

    template <class T>
    static T* readPopUp(const std::string& file, const std::string& className);

private:
    engine::TimelinePlayer* animationManager_ = nullptr;  // owned by the root (this pop-up)
    engine::Sprite* sprite_ = nullptr;                    // retained
    std::map<std::string, engine::TextLabel*> labels_;    // retained
};

#include "app/framework/CcbiReader.h"
#include "engine/scenefile/NodeLoader.h"

template <class T>
T* BRDetailLayer::readPopUp(const std::string& file, const std::string& className) {
    T* layer = CcbiReader::readRoot<T>(file, className, engine::NodeLoaderFor<T>::loader());
    if (layer) layer->attachAnimationManager(engine::TimelinePlayer::of(layer));
    return layer;
}
