#pragma once

#include <string>

#include "app/widgets/VQSpriteGaugeOfSceneEditorDelegate.h"
#include "result/BRPageLayer.h"

namespace engine {
class TextLabel;
}
class BRLevelUpLayer;
class VQSpriteGaugeOfSceneEditor;

// The first quest result page: coins, mana and experience gained, then the experience
// gauge filling from the experience before the battle; each full band pauses it under a
// level-up pop-up until the player closes that. After the whole gain it runs "wait", and
// its button runs "end", which the driver waits for. Base of the versus start page.
class BRStartLayer : public BRPageLayer, public VQSpriteGaugeOfSceneEditorDelegate {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRStartLayer.ccbi";
    static constexpr const char* kClassName = "BRStartLayer";
    static constexpr int kGaugeSound = 203;     // sound mapping number
    static constexpr float kGaugeSpeed = 0.5f;  // seconds per full band

    static BRStartLayer* create();
    static BRStartLayer* createFromCcbi();
    ~BRStartLayer() override;

    // --- Queries
    int getLevelUpCount() const { return levelUpCount_; }  // pop-ups closed so far
    BRLevelUpLayer* getLevelUpLayer() const { return levelUp_; }
    VQSpriteGaugeOfSceneEditor* getExpBar() const { return expBar_; }
    engine::TextLabel* getRestExpValue() const { return restExpValue_; }
    engine::TextLabel* getRestExpLabel() const { return restExpLabel_; }
    engine::TextLabel* getCoinLabel() const { return coinValue_; }
    engine::TextLabel* getManaLabel() const { return manaValue_; }
    engine::TextLabel* getExpLabel() const { return expValue_; }
    // Experience still needed in a band of that width at that fill, rounded up.
    static long long restExperience(int bandWidth, float fill);

    // --- Buttons
    void onPressButtonToExpEnd(engine::RefObject* sender, engine::ControlEvent event);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onGaugeMax(VQSpriteGaugeOfSceneEditor* gauge) override;
    void onGaugeAnimationEnd(VQSpriteGaugeOfSceneEditor* gauge) override;
    void onEnter() override;
    void onExit() override;
    // The remaining experience of the current band.
    void update(float dt) override;

protected:
    static void queueSound(int mappingNo, bool loop);

private:
    void runWaitOnce();

    engine::TextLabel* coinValue_ = nullptr;  // bound members, retained
    engine::TextLabel* manaValue_ = nullptr;
    engine::TextLabel* expValue_ = nullptr;
    engine::TextLabel* restExpLabel_ = nullptr;
    engine::TextLabel* restExpValue_ = nullptr;
    VQSpriteGaugeOfSceneEditor* expBar_ = nullptr;
    int levelUpCount_ = 0;
    BRLevelUpLayer* levelUp_ = nullptr;  // a child while open
    bool waitRun_ = false;
};

using BRStartLayerLoader = engine::NodeLoaderFor<BRStartLayer>;
