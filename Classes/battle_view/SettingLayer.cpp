/*
 * Keeps the music and effects switches in two flags and carries each tap through to storage, the
 * audio engine and the lit buttons. The scene-file reader first hands over the named nodes through
 * onAssignCCBMemberVariable; setupForLoadedCCB then gives the buttons their tags and reads the
 * stored volumes into the flags. After that actionOfButton tells the buttons apart by tag alone,
 * so it depends on that set-up. Volumes are read back from GameSettings when applied, which keeps
 * storage and sound in step.
 */
#include "battle_view/SettingLayer.h"

#include "app/data/GameSettings.h"
#include "app/framework/CcbiReader.h"
#include "app/sound/SoundFiles.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/core/Guard.h"
#include "engine/platform/Log.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kTapSound = sound_files::kDecide;

}  // namespace

SettingLayer* SettingLayer::create() { return engine::createWith<SettingLayer>(); }

SettingLayer* SettingLayer::createFromCcbi() {
    return CcbiReader::readRoot<SettingLayer>(kFile, kClassName, SettingLayerLoader::loader());
}

// Gives back the references taken in onAssignCCBMemberVariable; a newly bound member needs its own
// line here.
SettingLayer::~SettingLayer() {
    engine::safeRelease(bgmOnButton_);
    engine::safeRelease(bgmOffButton_);
    engine::safeRelease(seOnButton_);
    engine::safeRelease(seOffButton_);
    engine::safeRelease(bgmTitleLabel_);
    engine::safeRelease(seTitleLabel_);
}

void SettingLayer::setupForLoadedCCB() {
    if (!beginSetup()) return;
    setupButtons({{bgmOnButton_, "bgmONButton", BGM_ON_TAG},
                  {bgmOffButton_, "bgmOFFButton", BGM_OFF_TAG},
                  {seOnButton_, "seONButton", SE_ON_TAG},
                  {seOffButton_, "seOFFButton", SE_OFF_TAG}},
                 engine::ControlCallback(this, &SettingLayer::actionOfButton));
    // Any stored volume above zero counts as on: 0.3 lights the on button, and a tap on it then
    // stores 1.0.
    bgmOn_ = GameSettings::getFloat(GameSettings::BGM_VOLUME) > 0.0f;
    seOn_ = GameSettings::getFloat(GameSettings::SE_VOLUME) > 0.0f;
    updateButtons();
}

void SettingLayer::updateButtons() {
    if (bgmOnButton_) bgmOnButton_->setHighlighted(bgmOn_);
    if (bgmOffButton_) bgmOffButton_->setHighlighted(!bgmOn_);
    if (seOnButton_) seOnButton_->setHighlighted(seOn_);
    if (seOffButton_) seOffButton_->setHighlighted(!seOn_);
}

void SettingLayer::actionOfButton(engine::RefObject* sender, engine::ControlEvent) {
    // The guards keep the page and the sender alive until the handler ends, even if a call below
    // drops their last other reference.
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    auto* button = dynamic_cast<engine::Control*>(sender);
    if (!button) return;
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    switch (button->getTag()) {
        case BGM_ON_TAG:
            bgmOn_ = true;
            GameSettings::setFloat(GameSettings::BGM_VOLUME, 1.0f);
            // Switching music on restarts it; switching it off only stores volume 0, which is
            // applied below without a stop.
            audio->stopBgm();
            audio->playSetBgm();
            break;
        case BGM_OFF_TAG:
            bgmOn_ = false;
            GameSettings::setFloat(GameSettings::BGM_VOLUME, 0.0f);
            break;
        case SE_ON_TAG:
            seOn_ = true;
            GameSettings::setFloat(GameSettings::SE_VOLUME, 1.0f);
            break;
        case SE_OFF_TAG:
            seOn_ = false;
            GameSettings::setFloat(GameSettings::SE_VOLUME, 0.0f);
            break;
        default:
            break;
    }
    GameSettings::flush();
    // The tap sound is requested before the new effect volume is applied, so the tap that turns
    // effects off is still requested under the old volume.
    audio->playEffect(kTapSound);
    audio->setBgmVolume(GameSettings::getFloat(GameSettings::BGM_VOLUME), true);
    audio->setEffectVolume(GameSettings::getFloat(GameSettings::SE_VOLUME), true);
    updateButtons();
}

// Matches a node name to the member that holds it and retains the node there. True means the name
// was one of the six known here, false that it was not.
bool SettingLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    engine::Button** button = name == "bgmONButton"    ? &bgmOnButton_
                              : name == "bgmOFFButton" ? &bgmOffButton_
                              : name == "seONButton"   ? &seOnButton_
                              : name == "seOFFButton"  ? &seOffButton_
                                                       : nullptr;
    if (button) {
        auto* typed = dynamic_cast<engine::Button*>(node);
        SOFT_ASSERT(typed, name + " is no control button");
        // A node of another type leaves null in the slot; updateButtons tests each pointer before
        // using it.
        engine::assignRetained(*button, typed);
        return true;
    }
    engine::BitmapFontLabel** label = name == "bgmTitleLabel" ? &bgmTitleLabel_
                                      : name == "seTitleLabel" ? &seTitleLabel_
                                                               : nullptr;
    if (label) {
        auto* typed = dynamic_cast<engine::BitmapFontLabel*>(node);
        SOFT_ASSERT(typed, name + " is no bitmap-font label");
        engine::assignRetained(*label, typed);
        return true;
    }
    return false;
}
