/*
 * Builds the two header buttons and turns taps on them into calls on the battle system.
 * initSubLayers makes both buttons and registers buttonTapAction for them; a tap is told apart by
 * the button's tag. The battle system decides whether a pause or fast play takes effect, and the
 * look of the buttons follows its answer. setupWithRect places what initSubLayers made, so it has
 * to come after init.
 */
#include "battle_view/BattleProgressController.h"

#include <string>

#include "app/data/ResourcesManager.h"
#include "app/data/StringTranslator.h"
#include "app/data/VQFileUtils.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleSystem.h"
#include "engine/action/Loop.h"
#include "engine/action/Sequence.h"
#include "engine/action/Tint.h"
#include "engine/director/Director.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kDirectory = "images/battle";
constexpr const char* kFastPicture = "btn-start.png";
constexpr const char* kFastHighlight = "btn-start_on.png";
constexpr const char* kStopPicture = "btn-stop.png";
constexpr const char* kFont = "fonts/gsan-serif-std.fnt";
const engine::Rgb8 kDisabledTint{200, 200, 200};
const engine::Rgb8 kWhite{255, 255, 255};
const engine::Rgb8 kGold{255, 215, 0};

std::string caption(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

engine::NineSliceSprite* picture(const char* file) {
    return engine::NineSliceSprite::create(ResourcesManager::makeFileUrl(kDirectory, file));
}

// Takes a bare file name for the normal look but a full path for the lit one, since the caller may
// have chosen another file for it. Without a size the button takes that of its picture. Null comes
// back when the normal picture or the button itself cannot be made; a missing lit picture only
// leaves that state without a sprite of its own.
engine::Button* makeButton(const char* normal, const std::string& highlighted, int tag, const engine::Size* size) {
    engine::NineSliceSprite* background = picture(normal);
    if (!background) return nullptr;
    engine::Button* button = engine::Button::create(nullptr, background);
    if (!button) return nullptr;
    button->setTag(tag);
    button->setPreferredSize(size ? *size : background->getContentSize());
    button->setZoomOnTouchDown(true);
    if (engine::NineSliceSprite* lit = engine::NineSliceSprite::create(highlighted)) {
        button->setBackgroundSpriteForState(lit, engine::Control::State::HIGHLIGHTED);
    }
    // The disabled look is a second sprite of the same picture: tinting the one in use would
    // darken the normal state as well.
    if (engine::NineSliceSprite* off = picture(normal)) {
        off->setColor(kDisabledTint);
        button->setBackgroundSpriteForState(off, engine::Control::State::DISABLED);
    }
    return button;
}

}  // namespace

BattleProgressController* BattleProgressController::create() {
    return engine::createWith<BattleProgressController>();
}

bool BattleProgressController::init() {
    if (!engine::Layer::init()) return false;
    return initSubLayers();
}

std::string BattleProgressController::downloadedHighlightPath() {
    return VQFileUtils::writablePathForApp() + kDirectory + "/" +
           ResourcesManager::sharedManager()->resourceDirectoryName() + "/" + kFastHighlight;
}

bool BattleProgressController::initSubLayers() {
    const std::string normal = ResourcesManager::makeFileUrl(kDirectory, kFastPicture);
    // Falls back to the normal picture while no highlight has been downloaded, so the lit state
    // still has something to draw.
    const std::string highlighted = engine::Files::shared().exists(downloadedHighlightPath())
                                        ? ResourcesManager::makeFileUrl(kDirectory, kFastHighlight)
                                        : normal;
    engine::Button* fast = makeButton(kFastPicture, highlighted, kFastButtonTag, nullptr);
    if (fast) {
        fast->addTarget(this, &BattleProgressController::buttonTapAction,
                        engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
        addChild(fast);
        fastButton_ = fast;
    }
    // The stop button takes over the fast button's size, so fast has to be built first.
    const engine::Size spriteSize = fast ? fast->getPreferredSize() : engine::Size();
    engine::Button* stop = makeButton(kStopPicture, ResourcesManager::makeFileUrl(kDirectory, kStopPicture),
                                      kStopButtonTag, fast ? &spriteSize : nullptr);
    if (stop) {
        stop->addTarget(this, &BattleProgressController::buttonTapAction,
                        engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
        addChild(stop);
        stopButton_ = stop;
    }
    // Both buttons are attempted before this check; a caption, in contrast, may be missing without
    // failing init.
    if (!fast || !stop) return false;

    // Scales with the window: 16 at a width of 640, 24 at 960.
    const float size = 16 * engine::Director::shared().windowSize().width / 640.0f;
    const engine::Vec2 at(spriteSize.width * 0.5f, 13);
    if (VQLabelBMFont* label = VQLabelBMFont::create(caption("BattleProgressController_001"), kFont, size)) {
        label->setPosition(at);
        fast->addChild(label);
        fastCaption_ = label;
    }
    if (VQLabelBMFont* label = VQLabelBMFont::create(caption("BattleProgressController_003"), kFont, size)) {
        label->setPosition(at);
        stop->addChild(label);
    }
    return true;
}

void BattleProgressController::setupWithRect(const engine::Rect& rect) {
    setContentSize(rect.size);
    setPosition(rect.origin);
    if (fastButton_) {
        fastButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        fastButton_->setPosition(60, 0);
    }
    if (stopButton_) {
        stopButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        stopButton_->setPosition(162, 0);
    }
}

void BattleProgressController::pauseCancel() {
    if (stopButton_) stopButton_->setHighlighted(false);
}

void BattleProgressController::setupFastPlayButtonWithHighLightFlag(bool flag) {
    // Without a caption the light of the fast button does not change either.
    if (!fastButton_ || !fastCaption_) return;
    fastButton_->setHighlighted(flag);
    if (flag) {
        fastCaption_->setString(caption("BattleProgressController_002"));
        fastCaption_->runAction(engine::Loop::create(engine::Sequence::create(
            {engine::Tint::createTo(1.0f, kGold), engine::Tint::createTo(1.6f, kWhite)})));
    } else {
        fastCaption_->setString(caption("BattleProgressController_001"));
        // The pulse loops until it is stopped, so it ends before the colour is set; otherwise its
        // tint would overwrite the white.
        fastCaption_->stopAllActions();
        fastCaption_->setColor(kWhite);
    }
}

void BattleProgressController::buttonTapAction(engine::RefObject* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (!button) return;
    BattleSystem* system = BattleSystem::sharedSystem();
    if (button->getTag() == kStopButtonTag) {
        // The light goes out first, so a refused pause, or a tap while already paused, leaves the
        // button unlit and makes no sound.
        button->setHighlighted(false);
        if (system->isPause() || !system->pause()) return;
        button->setHighlighted(true);
        system->playOnNormal();
        setupFastPlayButtonWithHighLightFlag(false);
        system->soundEffectPlayWithDelayAndFilepath(0.0f, kTapSound);
    } else if (button->getTag() == kFastButtonTag) {
        // The result of playOnFast, not the tap itself, decides whether the button lights up.
        setupFastPlayButtonWithHighLightFlag(system->playOnFast());
        system->soundEffectPlayWithDelayAndFilepath(0.0f, kTapSound);
    }
}
