#pragma once

#include "app/sound/SoundFiles.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/node/Layer.h"
#include "engine/ui/ControlEvent.h"

namespace engine {
class Button;
}
class VQLabelBMFont;

// The stop and fast-play buttons of the battle header. Stop pauses the battle (only where
// the model allows it) and leaves it at normal speed; fast toggles fast play.
class BattleProgressController : public engine::Layer {
public:
    static constexpr int kFastButtonTag = 31;
    static constexpr int kStopButtonTag = 30;
    static constexpr const char* kTapSound = sound_files::kDecide;

    static BattleProgressController* create();
    bool init() override;
    // Both buttons and their captions; true when both buttons exist.
    virtual bool initSubLayers();

    virtual engine::Button* getStopButton() const { return stopButton_.get(); }
    virtual engine::Button* getFastButton() const { return fastButton_.get(); }
    VQLabelBMFont* getFastCaption() const { return fastCaption_.get(); }

    // Size and origin of the rectangle; fast at (60, 0), stop at (162, 0).
    void setupWithRect(const engine::Rect& rect);
    // After the pause: the stop button no longer lit.
    void pauseCancel();
    // Lit fast button with its caption pulsing gold, or the normal look.
    void setupFastPlayButtonWithHighLightFlag(bool flag);
    void buttonTapAction(engine::RefObject* sender, engine::ControlEvent event);

    // The downloaded highlight of the fast button, present or not.
    static std::string downloadedHighlightPath();

private:
    engine::RefPtr<engine::Button> stopButton_;
    engine::RefPtr<engine::Button> fastButton_;
    engine::RefPtr<VQLabelBMFont> fastCaption_;
};
