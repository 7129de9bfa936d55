#pragma once

#include <string>

#include "engine/scenefile/NodeLoader.h"
#include "engine/text/TextLabel.h"
#include "feature/FileLayerScene.h"
#include "feature/InformationSceneLayer.h"

// The play history's layer, from "ccbi/history/HistorySceneLayer.ccbi": eight counts
// ("m_login" ... "m_unit"), each with the number it shows.
class HistorySceneLayer : public InformationSceneLayer {
public:
    static constexpr const char* kClassName = "HistorySceneLayer";
    static constexpr const char* kFile = "ccbi/history/HistorySceneLayer.ccbi";
    enum Count { LOGIN, CONTINUATION_LOGIN, GET_POINT, ITEM, MANA, KARMA, GACHA, UNIT, COUNT_KINDS };
    static const char* const kLabelNames[COUNT_KINDS];

    static HistorySceneLayer* create();
    ~HistorySceneLayer() override;

    int getCount(Count count) const { return counts_[count]; }
    // Bound, retained; null when the file did not bind it.
    engine::TextLabel* getLabel(Count count) const { return labels_[count]; }

    // Fills the counts and their labels.
    void setText();

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    int counts_[COUNT_KINDS] = {};
    engine::TextLabel* labels_[COUNT_KINDS] = {};
};

class HistorySceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return HistorySceneLayer::create(); }
};

// An information screen pushed over the menu: the play history.
class HistoryScene : public FileLayerScene<HistorySceneLayer, HistorySceneBuilderLoader> {
public:
    static HistoryScene* create() { return engine::createWith<HistoryScene>(); }

protected:
    void prepareLayer(HistorySceneLayer* layer) override { layer->setText(); }
};
