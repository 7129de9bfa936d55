#pragma once

#include <string>

#include "app/framework/CcbiReader.h"
#include "app/framework/PressGuard.h"
#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/TimelineDelegate.h"
#include "engine/scenefile/TimelinePlayer.h"

class BattleSystem;

// What the clear and game-over overlays share: the scene file read for the running battle's
// kind, its animation manager, the complete flag, and one tap taken after completion while
// every touch is swallowed at priority -127. A tap before completion does nothing; after
// the taken tap the overlay leaves the touch dispatcher and its animation manager, and a
// tap that still arrives is ignored (more than 2 s later it only clears the taken one).
class BattleEndOverlayLayer : public VQLayer, public engine::TimelineDelegate {
public:
    static constexpr int TOUCH_PRIORITY = -127;

    bool init() override;
    ~BattleEndOverlayLayer() override;

    virtual engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_.get(); }
    virtual bool getCompleteFlag() const { return completed_; }
    void setAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    // The quest's file, or in a versus battle the one for a time that ran out or the other.
    static std::string fileForBattle(const char* quest, const char* versus, const char* versusTimeUp);
    // The file's root as T (its loader registered for the read only), keeping the reader's
    // animation manager with the layer as its delegate; null, logged, for another class.
    template <class T, class Loader>
    static T* readOverlay(const std::string& file) {
        auto* layer = CcbiReader::readRoot<T>(file, T::kClassName, Loader::loader());
        if (!layer) {
            engine::Log::error(T::kClassName, "no overlay in " + file);
            return nullptr;
        }
        layer->setAnimationManager(engine::TimelinePlayer::of(layer));
        if (layer->getCcbAnimationManager()) layer->getCcbAnimationManager()->setDelegate(layer);
        return layer;
    }
    void setCompleteFlag() { completed_ = true; }
    // The taken tap, after the touches and the animation manager were cut off.
    virtual void tapTaken(BattleSystem* system) = 0;

private:
    void detachFromAnimationManager();

    engine::RefPtr<engine::TimelinePlayer> animationManager_;  // cleared when the tap is taken
    bool completed_ = false;
    PressGuard tapGuard_;  // whole seconds of the wall clock
};
