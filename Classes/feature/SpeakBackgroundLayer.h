#pragma once

#include "feature/FeatureCcbLayer.h"

namespace engine {
class Sprite;
}

// The story talk's background, read from "ccbi/speak/SpeakBackgroundLayer.ccbi", with the
// three stage positions the character layers hang from.
class SpeakBackgroundLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "SpeakBackgroundLayer";
    static constexpr const char* kFile = "ccbi/speak/SpeakBackgroundLayer.ccbi";

    static SpeakBackgroundLayer* create();
    static SpeakBackgroundLayer* createFromCcbi();
    bool init() override;
    ~SpeakBackgroundLayer() override;

    static std::string picture(int number);  // "phtml/sp/image/story/bg/<n>.png"

    // --- Queries
    int getData() const { return current_; }  // the background number on show; -1 after init
    engine::Sprite* getBgSprite() const { return bgSprite_; }
    engine::Node* getCharaPositionLeft() const { return left_; }
    engine::Node* getCharaPositionCenter() const { return center_; }
    engine::Node* getCharaPositionRight() const { return right_; }
    // 1 left, 2 right, 3 centre; null for any other position.
    engine::Node* getCharactorPositionNode(int position) const;

    // --- Commands
    void setBgSprite(engine::Sprite* sprite);  // retained, like the three below
    void setCharaPositionLeft(engine::Node* node);
    void setCharaPositionCenter(engine::Node* node);
    void setCharaPositionRight(engine::Node* node);
    // A number other than the one on show becomes current and its picture is loaded.
    void setupWithData(int number);
    void setup() {}

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    int current_ = -1;
    engine::Sprite* bgSprite_ = nullptr;
    engine::Node* left_ = nullptr;
    engine::Node* center_ = nullptr;
    engine::Node* right_ = nullptr;
};
