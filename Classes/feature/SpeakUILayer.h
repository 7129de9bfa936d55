#pragma once

#include "feature/FeatureCcbLayer.h"

// The story talk's frame, read from "ccbi/speak/SpeakUILayer.ccbi": the nodes the name
// plate and the body hang from.
class SpeakUILayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "SpeakUILayer";
    static constexpr const char* kFile = "ccbi/speak/SpeakUILayer.ccbi";

    static SpeakUILayer* create();
    static SpeakUILayer* createFromCcbi();
    ~SpeakUILayer() override;

    engine::Node* getTextLayerNode() const { return textLayerNode_; }
    engine::Node* getNameLayerNode() const { return nameLayerNode_; }
    void setTextLayerNode(engine::Node* node);  // retained, like the name node
    void setNameLayerNode(engine::Node* node);
    void setup() {}

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    engine::Node* textLayerNode_ = nullptr;
    engine::Node* nameLayerNode_ = nullptr;
};
