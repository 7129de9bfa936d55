/*
 * Extends the real battle root with one test layer, chosen by the debug type in the battle
 * system's data store. Setting up the battle start branches on that type. The command and gauge
 * branches run the base start first, because they read layers it provides, and add nothing if it
 * has left the battle. The gauge panel is only made at that point and held in a retained field;
 * the frame update shows it later and a flag records that. Once the flag is set, update leaves the
 * panel alone and closing the pause overlay shows it again.
 */
#include "devtools/TestBattleLayer.h"

#include <vector>

#include "app/framework/CcbiReader.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/VQScene.h"
#include "battle/BattleLogics.h"
#include "battle/BattleSystem.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleATLayer.h"
#include "devtools/TestBattleCharacterLayerFactory.h"
#include "devtools/TestCommandPicker.h"
#include "engine/platform/Log.h"

namespace {

bool isPlaceholderName(const std::string& name) {
    for (const char* placeholder :
         {BattleLayer::kStagePlaceholder, BattleLayer::kATPlaceholder, BattleLayer::kPartyStatusPlaceholder,
          BattleLayer::kBattleInfoPlaceholder, BattleLayer::kStageInfoPlaceholder})
        if (name == placeholder) return true;
    return false;
}

}  // namespace

TestBattleLayer* TestBattleLayer::createFromCcbi() {
    return CcbiReader::readRoot<TestBattleLayer>(kCcbiFile, kClassName, TestBattleLayerLoader::loader());
}

TestBattleLayer* TestBattleLayer::create() { return engine::createWith<TestBattleLayer>(); }

engine::Node* TestBattleLayerLoader::createNode() { return TestBattleLayer::create(); }

bool TestBattleLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                engine::Node* node) {
    // The check only reports: the assignment still goes to the base class, whose answer is
    // returned. A null node also fails the cast, so it is logged under a placeholder's name too.
    if (target == this && isPlaceholderName(name) && !dynamic_cast<engine::Layer*>(node))
        engine::Log::softAssertFailed(kSourceName, __func__, __LINE__, name + " is no layer");
    return BattleLayer::onAssignCCBMemberVariable(target, name, node);
}

// Without a battle system, or with a store of another class, the type is NONE, which leads to the
// normal battle start.
int TestBattleLayer::debugType() {
    BattleSystem* system = battle();
    auto* store = system ? dynamic_cast<BattleDebugDataManager*>(system->getDataManager()) : nullptr;
    return store ? store->getDebugType() : BattleDebugDataManager::DEBUG_TYPE_NONE;
}

void TestBattleLayer::update(float dt) {
    BattleSystem* system = battle();
    const int type = debugType();
    // The comparison is strict, so the base update still runs in PHASE_BATTLE_INIT_FINISH itself
    // and stops only in later phases.
    if (type == BattleDebugDataManager::DEBUG_TYPE_CHARACTER && system &&
        system->getPhase() > BattleSystem::PHASE_BATTLE_INIT_FINISH)
        return;
    // Members are read after the base update, so this reference keeps the layer alive even if that
    // call drops the last other one.
    engine::RetainGuard keep(this);
    BattleLayer::update(dt);
    // Only one modal shows at a time: the panel waits until phase 4 has closed the loading
    // screen's, which would otherwise be displaced with its finish fade left paused off stage.
    system = battle();
    // The panel exists only in the gauge test, and displaying it sets the flag, so this branch
    // runs for a panel once. The system is fetched again above because the base update may have
    // changed it.
    if (atTestLayer_ && !atTestLayerShown_ && system && !hasLeftAtBattleStart() &&
        system->getPhase() > BattleSystem::PHASE_BATTLE_INIT_FINISH)
        displayATTestLayer();
}

void TestBattleLayer::onEnter() { BattleLayer::onEnter(); }

void TestBattleLayer::setupForBattleStart() {
    switch (debugType()) {
        case BattleDebugDataManager::DEBUG_TYPE_COMMAND:
            BattleLayer::setupForBattleStart();
            if (hasLeftAtBattleStart()) return;
            setupRandomBackground();
            setupLayersForCommandTest();
            break;
        // The base start is not called here; the viewer's set-up creates the layers itself.
        case BattleDebugDataManager::DEBUG_TYPE_CHARACTER: setupLayersForCharacterTest(); break;
        case BattleDebugDataManager::DEBUG_TYPE_AT:
            BattleLayer::setupForBattleStart();
            if (hasLeftAtBattleStart()) return;
            setupLayersForATTest();
            break;
        default: BattleLayer::setupForBattleStart(); break;
    }
}

void TestBattleLayer::dismissPauseLayer() {
    BattleLayer::dismissPauseLayer();
    // The base call comes first so that the overlay's modal is closed before the panel opens its
    // own. If the pause ends before the first showing, the flag is still false and update shows
    // the panel later.
    if (atTestLayerShown_) displayATTestLayer();
}

void TestBattleLayer::setupRandomBackground() {
    std::vector<int> ids = {101, 103, 104, 107, 108, 203, 204, 205, 207, 210, 301, 308};
    BattleSystem* system = battle();
    // The shuffle makes the first entry the random choice. Without a system or its logics the
    // order stays as written and background 101 is used.
    if (system && system->getLogics()) system->getLogics()->shuffleVector(&ids);
    if (BattleStageLayer* stage = getStageLayer()) stage->setupBackGround(ids.front());
}

void TestBattleLayer::setupLayersForCommandTest() {
    TestCommandPicker* picker = TestCommandPicker::create();
    BattlePartyStatusLayer* status = getPartyStatusLayer();
    engine::Layer* placeholder = getPartyStatusPlaceholder();
    if (!picker || !status || !placeholder) return;
    copyLayerProperty(picker, status);
    // Read after the copy, so it is the picker's final size. A height of 500 gives the picker 400,
    // and setupTableView then gives the table 360.
    engine::Size size = picker->getContentSize();
    size.height -= 100;
    picker->setupTableView(size);
    placeholder->addChild(picker, status->getLocalZOrder() + 1);
    picker_ = picker;
}

void TestBattleLayer::setupLayersForCharacterTest() {
    createLayers();
    // The stage placeholder is not in this list, so the stage stays. A placeholder that sits under
    // another parent is left where it is.
    for (engine::Layer* placeholder :
         {getATPlaceholder(), getBattleInfoPlaceholder(), getPartyStatusPlaceholder(), getStageInfoPlaceholder()})
        if (placeholder && placeholder->getParent() == this) placeholder->removeFromParent();
    if (TestBattleCharacterLayerFactory* factory = TestBattleCharacterLayerFactory::installed()) {
        if (engine::Node* main = factory->createMainLayer()) addChild(main);
    } else {
        engine::Log::error("TestBattleLayer", "no character viewer in this build: the stage alone");
    }
    // Stops the frame updates of this layer; the early return in update covers the case where they
    // are scheduled again.
    unscheduleUpdate();
    requestPhase(BattleSystem::PHASE_BATTLE_INIT_FINISH);
}

void TestBattleLayer::setupLayersForATTest() {
    TestBattleATLayer* panel = TestBattleATLayer::create();
    if (!panel) return;
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) panel->setContentSize(status->getContentSize());
    panel->setAnchorPoint(engine::Vec2());
    panel->setPosition(engine::Vec2());
    // The panel has no parent yet, so this reference is what keeps it until update displays it.
    atTestLayer_ = panel;
}

// The same panel is moved from modal to modal rather than made anew, so it keeps its state; the
// field's reference holds it while it has no parent.
void TestBattleLayer::displayATTestLayer() {
    if (!atTestLayer_) return;
    atTestLayerShown_ = true;
    // Back from the pause overlay: the panel leaves the closed modal, keeping its schedule.
    if (atTestLayer_->getParent()) atTestLayer_->removeFromParent(false);
    displayInModal(atTestLayer_.get(), 0);
}
