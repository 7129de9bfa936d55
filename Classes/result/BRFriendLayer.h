#pragma once

#include <map>
#include <string>

#include "result/BRPageLayer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// The last page of the quest and versus results: the supporting player and his unit card,
// in one of five states chosen from the friend flag and the two list-full flags. Send
// leaves for the hub with "RESULT_URL2", Cancel with "RESULT_URL".
class BRFriendLayer : public BRPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRFriendLayer.ccbi";
    static constexpr const char* kClassName = "BRFriendLayer";

    static BRFriendLayer* create();
    static BRFriendLayer* createFromCcbi();
    ~BRFriendLayer() override;

    // --- Queries
    // "start_1" to "start_5"; a flag the game does not know counts as decided ("start_4"),
    // so no request is offered and the page keeps its way out.
    static const char* startTimeline(int friendFlag, bool hisListFull, bool myListFull);
    engine::Sprite* getCardSprite() const { return cardSprite_; }
    engine::TextLabel* label(const std::string& name) const;

    // --- Buttons
    void onPressButtonToFriend(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToSend(engine::RefObject* sender, engine::ControlEvent event);
    void onPressButtonToCancel(engine::RefObject* sender, engine::ControlEvent event);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;

private:
    void setLabel(const char* name, const std::string& text);

    engine::Sprite* cardSprite_ = nullptr;              // retained
    std::map<std::string, engine::TextLabel*> labels_;  // retained
};

using BRFriendLayerLoader = engine::NodeLoaderFor<BRFriendLayer>;
