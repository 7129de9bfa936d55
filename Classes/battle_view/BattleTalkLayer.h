#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Layer.h"

namespace engine {
class ClipNode;
class NineSliceSprite;
class Node;
class Sprite;
class TextLabel;
}  // namespace engine

// A wave's start or end talk as a one-row speech balloon near the top of the screen: each
// text row by row ("\r\n" separates rows), 3.0 s of battle time a row or until the player
// taps; after the last row of the last text the end flag is set, which the root layer reads
// every frame before removing the layer. Ticks after the end change nothing. Main thread.
class BattleTalkLayer : public engine::Layer {
public:
    static constexpr float kRowSeconds = 3.0f;
    static constexpr const char* kRowSeparator = "\r\n";

    static BattleTalkLayer* create();
    // The wave's start (end) talk, shown from its first row; autoreleased.
    static BattleTalkLayer* createStartTalkWithStageIndex(int waveIndex);
    static BattleTalkLayer* createEndTalkWithStageIndex(int waveIndex);
    bool init() override;

    // Shows the current text, or ends (hidden) when none is left.
    virtual void setup();
    void updateTalkRow();
    // One row on, or the next text, or the end.
    void nextTalk();
    void endTalk();
    // The root layer passes the frame's scaled time.
    void update(float dt) override;

    // The number of pieces the separator cuts the text into (occurrences + 1).
    static int Count(const std::string& text, const std::string& separator);
    static std::string Replace(const std::string& text, const std::string& from, const std::string& to);

    virtual int getFontSize() const { return fontSize_; }
    virtual float getTalkRowHeight() const { return talkRowHeight_; }
    virtual engine::RefArray* getTalkList() const { return talkList_.get(); }
    virtual bool getEndTalkFlg() const { return endTalkFlg_; }
    virtual int getMaxTalkRow() const { return maxTalkRow_; }
    virtual int getCountTalkRow() const { return countTalkRow_; }
    virtual int getCountTalkIndex() const { return countTalkIndex_; }
    virtual float getDuration() const { return duration_; }
    virtual engine::NineSliceSprite* getTalkBgSprite() const { return talkBgSprite_; }
    virtual engine::TextLabel* getTalkLabel() const { return talkLabel_; }
    virtual engine::Sprite* getTalkSprite() const { return nullptr; }
    virtual engine::ClipNode* getTalkClippingNode() const { return talkClippingNode_; }
    virtual engine::Node* getTalkClippingNodeDebug() const { return nullptr; }

    // A tap goes on by one row; the touch is claimed.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onExit() override;

private:
    static BattleTalkLayer* createWithTalkList(engine::RefArray* list);

    int fontSize_ = 24;
    float talkRowHeight_ = 0.0f;
    // Retained, so a layer that outlives the battle data reads no freed list.
    engine::RefPtr<engine::RefArray> talkList_;
    bool endTalkFlg_ = false;
    int maxTalkRow_ = 0;
    int countTalkRow_ = 0;
    int countTalkIndex_ = 0;
    float duration_ = 0.0f;  // seconds left for the row
    // Children of this layer (not retained).
    engine::NineSliceSprite* talkBgSprite_ = nullptr;
    engine::TextLabel* talkLabel_ = nullptr;
    engine::ClipNode* talkClippingNode_ = nullptr;
};
