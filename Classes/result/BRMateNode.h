#pragma once

#include <string>

#include "result/BRNode.h"

namespace engine {
class TextLabel;
}

// A material's result card: its picture and its count ("x%d").
class BRMateNode : public BRNode {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRMateNode.ccbi";
    static constexpr const char* kClassName = "BRMateNode";
    static constexpr const char* kPictureDir = "phtml/sp/image/mate/ss/";

    static BRMateNode* create();
    // Autoreleased, not yet added; null when the file cannot be read.
    static BRMateNode* createFromCcbiWithItemData(const BattleResultData::getItemData& item);
    ~BRMateNode() override;

    engine::TextLabel* getCountLabel() const { return count_; }
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;

private:
    engine::TextLabel* count_ = nullptr;  // retained
};

using BRMateNodeLoader = engine::NodeLoaderFor<BRMateNode>;
