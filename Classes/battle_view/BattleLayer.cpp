/*
 * Builds the battle screen, drives it frame by frame and opens its overlays. The scene reader
 * binds the placeholder layers by name, setupForInit registers the root and requests the first
 * phase, and setupForBattleStart later fills the placeholders with the real layers. From then on
 * update runs the model first and the handler of the resulting phase second. Overlays are handed
 * to the scene as modals, and closing one asks the scene to dismiss its modal without naming
 * which. The battle system is looked up afresh at each use rather than stored, because the battle
 * may end in the middle of a frame.
 */
#include "battle_view/BattleLayer.h"

#include "app/data/DebugSwitches.h"
#include "app/framework/CcbiReader.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/VQScene.h"
#include "app/platform/Loading.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleDataSettingLayer.h"
#include "battle_view/BattlePausingLayer.h"
#include "battle_view/PausingActionID.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Control.h"

namespace {

constexpr const char* kLogTag = "BattleLayer";
constexpr const char* kDefaultBgm = "sounds/app/bgm/battle1.mp3";

// Takes a layer off the screen (with its clean-up) and lets it go.
template <class T>
void takeDown(engine::RefPtr<T>& layer) {
    // Empties the member before the removal, so code run by the clean-up that asks for the layer
    // gets null, while this local reference keeps the layer alive until the removal is over.
    engine::RefPtr<T> gone(std::move(layer));
    if (gone && gone->getParent()) gone->removeFromParent(true);
}

}  // namespace

// ===== Creation

BattleLayer* BattleLayer::createFromCcbi() {
    return CcbiReader::readRoot<BattleLayer>(kCcbiFile, kClassName, BattleLayerLoader::loader());
}

BattleLayer* BattleLayer::create() { return engine::createWith<BattleLayer>(); }

bool BattleLayer::init() { return VQLayer::init(); }

BattleLayer::~BattleLayer() {
    // Virtual dispatch stops at the class being destroyed, so this runs BattleLayer's own version
    // even for a derived root; a subclass must release its extra layers in its own destructor.
    removeLayers();
    if (BattleLayerManager* manager = layerManager()) {
        // Another root may have registered since; clearing without the comparison would cut the
        // model off from that one.
        if (manager->getBattleLayer() == this) manager->setBattleLayer(nullptr);
    }
}

engine::Node* BattleLayerLoader::createNode() { return BattleLayer::create(); }

// Hands out the address of the member so that the caller can rebind it; null means the name
// belongs to none of the five.
engine::RefPtr<engine::Layer>* BattleLayer::placeholderNamed(const std::string& name) {
    if (name == kStagePlaceholder) return &stagePlaceholder_;
    if (name == kATPlaceholder) return &atPlaceholder_;
    if (name == kPartyStatusPlaceholder) return &partyStatusPlaceholder_;
    if (name == kBattleInfoPlaceholder) return &battleInfoPlaceholder_;
    if (name == kStageInfoPlaceholder) return &stageInfoPlaceholder_;
    return nullptr;
}

bool BattleLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    engine::RefPtr<engine::Layer>* slot = placeholderNamed(name);
    if (!slot) return false;
    // A node of another type turns into null here and clears the slot below. For the stage,
    // active-time bar, party status and stage information slots, setupForBattleStart then treats
    // it as a missing placeholder.
    auto* layer = dynamic_cast<engine::Layer*>(node);
    SOFT_ASSERT(layer, name + " is no layer");
    if (slot->get() != layer) slot->reset(layer);
    return true;
}

// ===== Battle set-up

void BattleLayer::setupForInit() {
    // The scene made the system; a root without one has no battle to start.
    BattleSystem* system = battle();
    if (!system) return;
    // Registered before the phase is requested, so the model can already reach the view when the
    // phase takes effect.
    if (BattleLayerManager* manager = system->getLayerManager()) manager->setBattleLayer(this);
    system->changePhase(BattleSystem::PHASE_BATTLE_INIT);
}

void BattleLayer::setupForBattleStart() {
    BattleSystem* system = battle();
    BattleDataManager* data = dataManager();
    if (!system || !data) return;
    // Picks the first missing name in this order, so one name is logged even if several are
    // absent: without the bar and the stage information it is "_ccbATLayer". The battle info
    // placeholder is not required, since createLayers puts nothing into it.
    const char* missing = !stagePlaceholder_         ? kStagePlaceholder
                          : !atPlaceholder_          ? kATPlaceholder
                          : !partyStatusPlaceholder_ ? kPartyStatusPlaceholder
                          : !stageInfoPlaceholder_   ? kStageInfoPlaceholder
                                                     : nullptr;
    if (missing) {
        // Nothing could show the battle: back to the web hub with no result to post.
        engine::Log::error(kLogTag, std::string("the battle screen has no placeholder ") + missing +
                                        "; leaving for the web hub");
        leftAtBattleStart_ = true;
        system->changePhase(BattleSystem::PHASE_GOTO_WEB);
        return;
    }
    createLayers();
    // Has to follow createLayers, which makes the bar. Going through the virtual getter gives a
    // bar substituted by a subclass its icons too.
    if (BattleATLayer* bar = getATLayer()) bar->setupIcons();
    BattleData* wave = data->getRunningBattleData();
    // Zero stands both for no running wave and for a wave without music of its own; either way the
    // default track plays.
    int bgm = wave ? wave->getBgmID() : 0;
    if (bgm != 0) {
        system->soundBgmPlayWithDelayAndMappingNo(0.0f, bgm);
    } else {
        system->soundBgmPlayWithDelayAndFilepath(0.0f, kDefaultBgm);
    }
    // Tested last, so the layers already exist when the skip ends the battle.
    if (DebugSwitches::isOn(DebugSwitches::BATTLE_SKIP)) {
        leftAtBattleStart_ = true;
        system->skipBattleAsClear();
    }
}

// Each layer is stored, given its placeholder's look and then added to it. A layer that cannot be
// made leaves its member null and does not stop the others, so users of the getters must expect
// null.
void BattleLayer::createLayers() {
    if (BattleStageLayer* stage = BattleStageLayer::create()) {
        // Held before its sub-layers are built: each character layer puts its info layer
        // (HP bar, label, icons) on the stage's character info layer, found through here.
        stageLayer_ = stage;
        stage->initSubLayers();
        copyLayerProperty(stage, stagePlaceholder_.get());
        if (stagePlaceholder_) stagePlaceholder_->addChild(stage);
        stage->setupForBattleStart();
    }
    if (BattleATLayer* bar = BattleATLayer::create()) {
        atLayer_ = bar;
        copyLayerProperty(bar, atPlaceholder_.get());
        if (atPlaceholder_) atPlaceholder_->addChild(bar);
    }
    if (BattlePartyStatusLayer* status = BattlePartyStatusLayer::create()) {
        partyStatusLayer_ = status;
        copyLayerProperty(status, partyStatusPlaceholder_.get());
        if (partyStatusPlaceholder_) {
            // The scene file's children of this placeholder are editing aids.
            partyStatusPlaceholder_->removeAllChildren(true);
            // Added after the clearing, which would otherwise take the new layer away as well.
            partyStatusPlaceholder_->addChild(status);
        }
    }
    if (StageInfoLayer* info = StageInfoLayer::create()) {
        stageInfoLayer_ = info;
        copyLayerProperty(info, stageInfoPlaceholder_.get());
        // Runs with the placeholder's size already copied, but before the layer has a parent.
        info->setup();
        if (stageInfoPlaceholder_) {
            stageInfoPlaceholder_->removeAllChildren(true);
            stageInfoPlaceholder_->addChild(info);
        }
    }
}

void BattleLayer::copyLayerProperty(engine::Node* layer, engine::Node* placeholder) {
    if (!layer || !placeholder) return;
    layer->setContentSize(placeholder->getContentSize());
    layer->setAnchorPoint(placeholder->getAnchorPoint());
    layer->setScaleX(placeholder->getScaleX());
    layer->setScaleY(placeholder->getScaleY());
    layer->setVisible(placeholder->isVisible());
    // The layer becomes a child of the placeholder, so zero already puts it at the placeholder's
    // origin; copying the position as well would shift it twice.
    layer->setPosition(0.0f, 0.0f);
}

void BattleLayer::removeLayers() {
    // Only the reference is dropped: the loading screen sits in a modal of the scene, not in a
    // placeholder.
    dataSettingLayer_.reset();
    takeDown(stageLayer_);
    takeDown(atLayer_);
    takeDown(partyStatusLayer_);
    takeDown(stageInfoLayer_);
    takeDown(talkLayer_);
    // Let go after the layers, which are children of the placeholders and have to be taken out of
    // them first.
    stagePlaceholder_.reset();
    atPlaceholder_.reset();
    partyStatusPlaceholder_.reset();
    battleInfoPlaceholder_.reset();
    stageInfoPlaceholder_.reset();
}

// ===== Frame

void BattleLayer::update(float dt) {
    VQLayer::update(dt);
    if (!isRunning()) return;
    BattleSystem* system = battle();
    if (!system) return;
    // The step may leave the battle and with it this root's scene.
    engine::RetainGuard keep(this);
    // Held so that the comparison after the step is sound: while this reference exists, a new
    // system cannot turn up at the same address.
    engine::RetainGuard keepSystem(system);
    system->updateSystem(dt);
    // If the step ended or replaced the battle, the old system's phase must not be handled any
    // more.
    if (battle() != system) return;
    // Read after the step, so the handler follows the phase the step left in force, not the one
    // the frame began with.
    runPhaseHandler(system->getPhase(), dt);
}

void BattleLayer::onEnter() {
    VQLayer::onEnter();
    Loading::dismiss();
}

BattleSystem* BattleLayer::battle() { return BattleSystem::existingSystem(); }

BattleDataManager* BattleLayer::dataManager() {
    BattleSystem* system = battle();
    return system ? system->getDataManager() : nullptr;
}

BattleLayerManager* BattleLayer::layerManager() {
    BattleSystem* system = battle();
    return system ? system->getLayerManager() : nullptr;
}

void BattleLayer::requestPhase(int phase) {
    if (BattleSystem* system = battle()) system->changePhase(phase);
}

// ===== Overlays

ModalLayer* BattleLayer::displayInModal(engine::Node* content, unsigned char opacity) {
    ModalLayer* modal = ModalLayer::create();
    if (!modal) return nullptr;
    modal->setCloseButtonEnable(false);
    modal->setBGColor(engine::Rgb8{0, 0, 0}, opacity);
    modal->addContentsNode(content);
    if (VQScene* s = scene()) s->displayModalLayer(modal);
    return modal;
}

BattleDataSettingLayer* BattleLayer::getDataSettingLayer() { return dataSettingLayer_.get(); }

BattleDataSettingLayer* BattleLayer::createDataSettingLayer() { return BattleDataSettingLayer::create(); }

void BattleLayer::displayDataSettingLayer() {
    BattleDataSettingLayer* loading = createDataSettingLayer();
    if (!loading) return;
    loading->setupImagePathsFromJSON();
    // Opacity 0 leaves the modal's background fully transparent.
    displayInModal(loading, 0);
    loading->update(0.0f);
    loading->playStartAction();
    dataSettingLayer_ = loading;
}

void BattleLayer::dismissDataSettingLayer() {
    // Without this check a call with no loading screen up could close some other overlay, since
    // the scene is not told which modal is meant.
    if (!dataSettingLayer_) return;
    if (VQScene* s = scene()) s->dismissModalLayer();
    dataSettingLayer_.reset();
}

engine::Node* BattleLayer::createPausingLayer(const engine::Rect& rect) {
    BattlePausingLayer* layer = BattlePausingLayer::create();
    if (!layer) return nullptr;
    layer->setupWithRect(rect);
    layer->setSelectedAction(
        engine::TargetCallback<PausingActionID>(this, [this](PausingActionID action) { actionOfPausingLayer(action); }));
    return layer;
}

engine::Node* BattleLayer::createContinueLayer() {
    BattleContinueLayer* layer = BattleContinueLayer::createFromCcbi();
    if (!layer) return nullptr;
    layer->setFinishAction(engine::TargetCallback<BattleContinueLayer*>(
        this, [this](BattleContinueLayer* sender) { actionOfContinueLayer(sender); }));
    return layer;
}

void BattleLayer::displayPauseLayer() {
    ModalLayer* modal = ModalLayer::create();
    if (!modal) return;
    modal->setCloseButtonEnable(false);
    modal->setBGColor(engine::Rgb8{0, 0, 0}, 200);
    // The modal is made before its content because its size gives the rectangle the pausing layer
    // is laid out in; displayInModal takes finished content and does not fit here.
    engine::Size size = modal->getContentSize();
    modal->addContentsNode(createPausingLayer(engine::Rect(0.0f, 0.0f, size.width, size.height)));
    if (VQScene* s = scene()) s->displayModalLayer(modal);
}

void BattleLayer::dismissPauseLayer() {
    if (VQScene* s = scene()) s->dismissModalLayer();
    if (BattleSystem* system = battle()) system->play();
}

void BattleLayer::actionOfPausingLayer(int action) {
    // Closing the modal or changing the phase may release this root while the callback is still
    // running.
    engine::RetainGuard keep(this);
    switch (action) {
        case PAUSING_ACTION_RESUME: dismissPauseLayer(); break;
        case PAUSING_ACTION_LEAVE:
            // Still paused: the request replaces the pending cancel, so the battle goes
            // straight to the title.
            dismissPauseLayer();
            requestPhase(BattleSystem::PHASE_GOTO_TITLE);
            break;
        case PAUSING_ACTION_GIVE_UP:
            dismissPauseLayer();
            // Requested after dismissPauseLayer, as for leaving: in the other order the resume's
            // own phase request would replace the game over.
            requestPhase(BattleSystem::PHASE_GAME_OVER_INIT);
            break;
        default: break;
    }
}

void BattleLayer::actionOfContinueLayer(engine::Node*) {
    if (VQScene* s = scene()) s->dismissModalLayer();
}

void BattleLayer::buttonTapAction(engine::RefObject* sender, engine::ControlEvent) {
    auto* control = dynamic_cast<engine::Control*>(sender);
    (void)(control ? control->getTag() : 0);
}

void BattleLayer::displayDebugLayer() {
    BattleDataManager* data = dataManager();
    if (!data) return;
    engine::Director& director = engine::Director::shared();
    director.setDisplayStats(true);
    // The cast is unchecked, so both arrays must hold nothing but BattleCharacter objects. A
    // character without a record is listed with an empty name.
    auto line = [](engine::RefObject* o) {
        auto* character = static_cast<BattleCharacter*>(o);
        Character* record = character->getCharacterData();
        return "[" + std::to_string(character->getCharacterNumber()) + "] " + (record ? record->getName() : "") +
               "  HP: " + std::to_string(character->getHP()) + " / " + std::to_string(character->getHPMax()) +
               "  ATK: " + std::to_string(character->getAttack()) + " , DEF: " + std::to_string(character->getDefense()) +
               "\n";
    };
    std::string text = "--- Units ---\n";
    for (engine::RefObject* o : engine::each(data->getUnits())) text += line(o);
    text += "--- Enemies ---\n";
    for (engine::RefObject* o : engine::each(data->getEnemiesOfStage())) text += line(o);
    // Scales the text with the screen width: 640 gives size 20, 1280 gives size 40.
    const float scale = director.visibleSize().width / 640.0f;
    engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica-Bold", 20.0f * scale, engine::Size(620, 700),
                                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (label) {
        label->setColor(engine::Rgb8{15, 255, 135});
        label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        label->setPosition(10.0f, 150.0f);
    }
    ModalLayer* modal = ModalLayer::create();
    if (!modal) return;
    modal->addContentsNode(label);
    // Captures nothing, so it can still switch the statistics off after this root has gone.
    modal->setActionOfClosedModal(VQNodeCallback([](engine::Node*) {
        engine::Director::shared().setDisplayStats(false);
    }));
    if (VQScene* s = scene()) s->displayModalLayer(modal);
}
