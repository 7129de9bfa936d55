#pragma once

#include "app/framework/VQLayer.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class SpeakBackgroundLayer;
class SpeakCharactorLayer;
class SpeakData;
class SpeakEffectLayer;
class SpeakNameLayer;
class SpeakTextLayer;
class SpeakUILayer;

// The story talk: a server-written script shown message by message over a background, up
// to three characters, a screen fade, a name plate and the body. Every tap shows the next
// message; a tap on the skip mark (upper right) ends the talk. At the end the hub loads the
// record's result URL. The record is read through the running story scene; without one
// the layer shows nothing.
class SpeakLayer : public VQLayer {
public:
    static constexpr const char* kSkipDirectory = "phtml/img/swf/common";
    static constexpr const char* kSkipFile = "skip.png";

    static SpeakLayer* create();

    // --- Queries; the sub-layers are children, not retained here
    SpeakBackgroundLayer* getBackgroundLayer() const { return background_; }
    SpeakCharactorLayer* getLeftCharactorLayer() const { return left_; }
    SpeakCharactorLayer* getCenterCharactorLayer() const { return center_; }
    SpeakCharactorLayer* getRightCharactorLayer() const { return right_; }
    SpeakEffectLayer* getEffectLayer() const { return effect_; }
    SpeakUILayer* getUILayer() const { return ui_; }
    SpeakNameLayer* getNameLayer() const { return name_; }
    SpeakTextLayer* getTextLayer() const { return text_; }
    engine::Sprite* getSkipSprite() const { return skip_; }
    int getTalkIndex() const { return talkIndex_; }

    // --- Commands
    void setBackgroundLayer(SpeakBackgroundLayer* layer) { background_ = layer; }
    void setLeftCharactorLayer(SpeakCharactorLayer* layer) { left_ = layer; }
    void setCenterCharactorLayer(SpeakCharactorLayer* layer) { center_ = layer; }
    void setRightCharactorLayer(SpeakCharactorLayer* layer) { right_ = layer; }
    void setEffectLayer(SpeakEffectLayer* layer) { effect_ = layer; }
    void setUILayer(SpeakUILayer* layer) { ui_ = layer; }
    void setNameLayer(SpeakNameLayer* layer) { name_ = layer; }
    void setTextLayer(SpeakTextLayer* layer) { text_ = layer; }
    void setSkipSprite(engine::Sprite* sprite) { skip_ = sprite; }
    void setTalkIndex(int index) { talkIndex_ = index; }

    // Shows message index of the record, or ends the talk past its last message.
    void setupTalkWithSceneDataAndIndex(SpeakData* data, int index);
    void nextTalk();
    void onPressButtonToSkip(engine::RefObject* sender);

    // Builds the stage, shows message 0 and takes every touch (priority 0, swallowed).
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    static SpeakData* record();
    void buildStage();
    void endTalk(SpeakData* data);
    void stopTouches();

    SpeakBackgroundLayer* background_ = nullptr;
    SpeakCharactorLayer* left_ = nullptr;
    SpeakCharactorLayer* center_ = nullptr;
    SpeakCharactorLayer* right_ = nullptr;
    SpeakEffectLayer* effect_ = nullptr;
    SpeakUILayer* ui_ = nullptr;
    SpeakNameLayer* name_ = nullptr;
    SpeakTextLayer* text_ = nullptr;
    engine::Sprite* skip_ = nullptr;
    int talkIndex_ = 0;
    bool ended_ = false;
};
