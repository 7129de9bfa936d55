#pragma once

#include <string>

#include "result/BRPageLayer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// The header of the quest result pages: the episode and stage names and a title line that
// the page driver changes from page to page. The end of its "start" timeline (played when
// the file is read) starts the page sequence.
class BRHeaderLayer : public BRPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRHeaderLayer.ccbi";
    static constexpr const char* kClassName = "BRHeaderLayer";

    static BRHeaderLayer* create();
    static BRHeaderLayer* createFromCcbi();
    ~BRHeaderLayer() override;

    // --- Queries
    engine::Sprite* getHeaderImage() const { return headerImage_; }
    engine::TextLabel* getHeaderName() const { return headerName_; }
    engine::TextLabel* getMapName() const { return mapName_; }
    engine::TextLabel* getStageName() const { return stageName_; }

    // --- Commands
    // The title line, at once.
    void changeText(const std::string& text);

    // "headerImage" (sprite), "headerName", "mapName", "stageName" (text labels).
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    // The names of the running result's episode and stage.
    void onEnter() override;

private:
    engine::Sprite* headerImage_ = nullptr;  // the four retained, released by the destructor
    engine::TextLabel* headerName_ = nullptr;
    engine::TextLabel* mapName_ = nullptr;
    engine::TextLabel* stageName_ = nullptr;
};

using BRHeaderLayerLoader = engine::NodeLoaderFor<BRHeaderLayer>;
