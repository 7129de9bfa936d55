#pragma once

#include <string>

#include "engine/core/Values.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/text/TextLabel.h"
#include "feature/FileLayerScene.h"
#include "feature/InformationSceneLayer.h"

// The player's card, from "ccbi/playerInformation/PlayerInformationSceneLayer.ccbi": level
// ("m_lv"), player id ("m_id"), name ("m_name") and comment ("m_comment").
class PlayerInformationSceneLayer : public InformationSceneLayer {
public:
    static constexpr const char* kClassName = "PlayerInformationSceneLayer";
    static constexpr const char* kFile = "ccbi/playerInformation/PlayerInformationSceneLayer.ccbi";

    static PlayerInformationSceneLayer* create();
    ~PlayerInformationSceneLayer() override;

    int getLevel() const { return level_; }
    int getPlayerId() const { return playerId_; }
    std::string getName() const;
    std::string getComment() const;
    // Bound, retained; null when the file did not bind them.
    engine::TextLabel* getLvLabel() const { return lvLabel_; }
    engine::TextLabel* getIdLabel() const { return idLabel_; }
    engine::TextLabel* getNameLabel() const { return nameLabel_; }
    engine::TextLabel* getCommentLabel() const { return commentLabel_; }

    // Fills the fields and their labels.
    void setText();

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    int level_ = 0;
    int playerId_ = 0;
    engine::StringValue* name_ = nullptr;  // retained
    engine::StringValue* comment_ = nullptr;
    engine::TextLabel* lvLabel_ = nullptr;  // each retained
    engine::TextLabel* idLabel_ = nullptr;
    engine::TextLabel* nameLabel_ = nullptr;
    engine::TextLabel* commentLabel_ = nullptr;
};

class PlayerInformationSceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return PlayerInformationSceneLayer::create(); }
};

// An information screen pushed over the menu: the player's card.
class PlayerInformationScene : public FileLayerScene<PlayerInformationSceneLayer, PlayerInformationSceneBuilderLoader> {
public:
    static PlayerInformationScene* create() { return engine::createWith<PlayerInformationScene>(); }

protected:
    void prepareLayer(PlayerInformationSceneLayer* layer) override { layer->setText(); }
};
