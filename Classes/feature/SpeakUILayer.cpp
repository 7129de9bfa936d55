/*
 * Picks two nodes out of the frame's ccbi file by name, for the talk layer to hang the text and
 * name layers on. Both are retained on assignment and released in the destructor.
 */
#include "feature/SpeakUILayer.h"

SpeakUILayer* SpeakUILayer::create() { return engine::createWith<SpeakUILayer>(); }

SpeakUILayer* SpeakUILayer::createFromCcbi() { return readLayer<SpeakUILayer>(kFile, kClassName); }

SpeakUILayer::~SpeakUILayer() {
    engine::safeRelease(textLayerNode_);
    engine::safeRelease(nameLayerNode_);
}

void SpeakUILayer::setTextLayerNode(engine::Node* node) { engine::assignRetained(textLayerNode_, node); }

void SpeakUILayer::setNameLayerNode(engine::Node* node) { engine::assignRetained(nameLayerNode_, node); }

bool SpeakUILayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    if (name == "textLayerNode") {
        setTextLayerNode(node);
        return true;
    }
    if (name == "nameLayerNode") {
        setNameLayerNode(node);
        return true;
    }
    return false;
}
