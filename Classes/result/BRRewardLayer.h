#pragma once

#include <string>

#include "result/BRPageLayer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// One event reward's page: its point text, item text and picture (the quest driver shows
// its header text in the header bar). Its button runs "end".
class BRRewardLayer : public BRPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRRewardLayer.ccbi";
    static constexpr const char* kClassName = "BRRewardLayer";

    static BRRewardLayer* create();
    // The drivers ask only for indexes below the record's reward count.
    static BRRewardLayer* createFromCcbiWithIndex(int index);
    ~BRRewardLayer() override;

    int getRewardIndex() const { return rewardIndex_; }
    void setRewardIndex(int index) { rewardIndex_ = index; }
    engine::TextLabel* getMessageLabel() const { return message_; }
    engine::TextLabel* getItemMessageLabel() const { return getMessage_; }
    engine::Sprite* getItemSprite() const { return itemSprite_; }

    void onPressButtonToNext(engine::RefObject* sender, engine::ControlEvent event);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;

protected:
    template <class T>
    static T* readWithIndex(const std::string& file, const std::string& className, int index) {
        T* page = readPage<T>(file, className);
        if (page) page->setRewardIndex(index);
        return page;
    }
    virtual const char* sourceName() const { return kClassName; }

private:
    int rewardIndex_ = 0;
    engine::TextLabel* message_ = nullptr;  // bound members, retained
    engine::Sprite* itemSprite_ = nullptr;
    engine::TextLabel* getMessage_ = nullptr;
    engine::Sprite* footerSprite_ = nullptr;
};

using BRRewardLayerLoader = engine::NodeLoaderFor<BRRewardLayer>;
