#pragma once

#include <string>
#include <type_traits>

#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQLayer.h"
#include "app/server/VQHttpConnectionOwner.h"
#include "app/sound/SoundFiles.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/ui/TargetCallback.h"

namespace engine {
class Button;
class HttpClient;
class HttpResponse;
class Node;
class TextLabel;
class TimelinePlayer;
}  // namespace engine

class BattleStageData;

// The screen of a wiped-out party, from "ccbi/battle/BattleContinueLayer.ccbi": heal the
// party for 100 crystals (a continue the server grants through "vvv/con") or surrender.
// The battle root opens it in a modal in phase 55 with a finish action; in give-up mode it
// is the pause menu's confirmation of giving up and reports to the pause overlay instead.
//
// Every handler holds a reference to the screen and the sender until it returns: the
// finish action and the delegate dismiss the modal that owns the screen.
class BattleContinueLayer : public VQLayer,
                            public engine::MemberAssigner,
                            public engine::SelectorResolver,
                            public VQCCBAnimationManagerDelegate,
                            public VQHttpConnectionOwner {
public:
    // What the screen in give-up mode reports to (the pause overlay).
    class ButtonActionDelegate {
    public:
        virtual ~ButtonActionDelegate() = default;
        // The player confirmed giving up.
        virtual void giveup() = 0;
        // The player cancelled: back to the pause menu.
        virtual void back() = 0;
    };

    static constexpr const char* kClassName = "BattleContinueLayer";
    static constexpr const char* kFile = "ccbi/battle/BattleContinueLayer.ccbi";
    static constexpr const char* kFont = "fonts/gsan-serif-std.fnt";
    static constexpr const char* kDecideSound = sound_files::kDecide;
    static constexpr const char* kCancelSound = "sounds/app/se/cancel.mp3";
    static constexpr int TOUCH_PRIORITY = -148;
    static constexpr int CONTINUE_COUNT_HOLDER_TAG = 9900;
    static constexpr int CONTINUE_COUNT_LABEL_TAG = 9901;
    static constexpr int CONTINUE_PRICE = 100;  // crystals, as the server charges them

    static BattleContinueLayer* create();
    // The file's root set up and its opening timeline ("heal_intro") started; null when the
    // file cannot be read or its root is of another class.
    static BattleContinueLayer* createFromCcbi();
    bool init() override;
    ~BattleContinueLayer() override;

    // --- Queries
    virtual engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_; }
    virtual ButtonActionDelegate* getButtonActionDelegate() const { return delegate_; }
    bool isGiveupMode() const { return delegate_ != nullptr; }
    engine::Button* getHealButton() const { return healButton_; }
    engine::Button* getSurrenderButton() const { return surrenderButton_; }
    engine::Button* getHealFinishButton() const { return healFinishButton_; }
    engine::Button* getHealCancelButton() const { return healCancelButton_; }
    engine::TextLabel* getHaveAmountLabel() const { return haveAmountLabel_; }
    engine::TextLabel* getSilverCoinLabel() const { return silverCoinLabel_; }
    engine::TextLabel* getManaLabel() const { return manaLabel_; }
    // The treasure boxes of rarity 1, 2 or 3; null for another rarity or an unbound label.
    engine::TextLabel* getBoxLabel(int rarity) const {
        return rarity == 1 ? boxLabel_ : rarity == 2 ? boxSilverLabel_ : rarity == 3 ? boxGoldLabel_ : nullptr;
    }
    engine::Node* getContinueCountLayer() const { return continueCountLayer_; }

    // --- Set-up
    // Keeps the player as this screen's animation manager and becomes its delegate.
    virtual void setCcbAnimationManager(engine::TimelinePlayer* player);
    // Called with this screen when a granted continue or a surrender is done.
    void setFinishAction(engine::TargetCallback<BattleContinueLayer*> action) { finish_ = std::move(action); }
    template <class T, class C>
    void setFinishAction(T* target, void (C::*callback)(BattleContinueLayer*)) {
        setFinishAction(engine::TargetCallback<BattleContinueLayer*>(target, callback));
    }
    // A callback that takes the screen as a plain node (the battle root's).
    template <class T, class C>
    void setFinishAction(T* target, void (C::*callback)(engine::Node*)) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!target) return setFinishAction(nullptr);
        setFinishAction(engine::TargetCallback<BattleContinueLayer*>(
            target, [target, callback](BattleContinueLayer* screen) { (target->*callback)(screen); }));
    }
    // The pause menu's confirmation of giving up: heal goes back to the menu, surrender
    // gives up through the delegate. No finish action is used in this mode.
    void setupForGiveup(ButtonActionDelegate* pausingLayer);

    // --- Buttons (touch-up-inside)
    void pressToHeal(engine::RefObject* sender, engine::ControlEvent event);
    void pressToSurrender(engine::RefObject* sender, engine::ControlEvent event);
    void pressToHealFinish(engine::RefObject* sender, engine::ControlEvent event);
    void pressToHealCancel(engine::RefObject* sender, engine::ControlEvent event);
    void pressToGiveup(engine::RefObject* sender, engine::ControlEvent event);
    void pressToGiveupCancel(engine::RefObject* sender, engine::ControlEvent event);

    // --- The continue request and its alerts
    void httpContinue();
    void continueRetry(engine::Node* sender);
    // Back to the heal question.
    void onBackContinue(engine::Node* sender);
    // A newer app is needed: the store page, the battle's sound stopped, the attention scene.
    void openStore(engine::Node* sender);
    void onHttpRequestContinue(engine::HttpClient* client, engine::HttpResponse* response);

    // --- Scene file
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

    void onEnter() override;
    void onExit() override;

    // Titles, crystals, tallies and the remaining-continues line, then "heal_intro" (run by
    // createFromCcbi).
    void setupForLoadedCCB();
    // The remaining-continues line from the stage's limit and the continues used.
    void setupBattleContinueCount();

private:
    static BattleStageData* stageData();
    static void playSound(const char* path);
    // False (nothing runs) for a name the file lacks.
    bool runTimeline(const char* name);
    // The screen stops listening to its timelines for good.
    void detachAnimationManager();
    void callFinishAction();
    // 100000: the party revives, 100 crystals less are shown, one more continue is counted.
    void grantContinue();
    void showRetryOrBack();
    // An alert at the scene's origin wherever the screen lies in its modal.
    void showAlertAtOrigin(engine::Node* alert);

    engine::TimelinePlayer* animationManager_ = nullptr;  // not retained: the root owns it
    ButtonActionDelegate* delegate_ = nullptr;            // not retained: the overlay holds this screen
    engine::TargetCallback<BattleContinueLayer*> finish_;
    // Bound from the file; retained.
    engine::Button* healButton_ = nullptr;
    engine::Button* surrenderButton_ = nullptr;
    engine::Button* healFinishButton_ = nullptr;
    engine::Button* healCancelButton_ = nullptr;
    engine::TextLabel* haveAmountLabel_ = nullptr;
    engine::TextLabel* silverCoinLabel_ = nullptr;
    engine::TextLabel* manaLabel_ = nullptr;
    engine::TextLabel* boxLabel_ = nullptr;
    engine::TextLabel* boxSilverLabel_ = nullptr;
    engine::TextLabel* boxGoldLabel_ = nullptr;
    engine::Node* continueCountLayer_ = nullptr;
};

class BattleContinueLayerLoader : public engine::NodeLoaderFor<BattleContinueLayer> {
public:
    static BattleContinueLayerLoader* loader() { return engine::autoreleased(new BattleContinueLayerLoader()); }
};
