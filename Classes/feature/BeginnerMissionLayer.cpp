/*
 * Drives the mission board from the clear animation to the way out, one tap at a time. Entering
 * fills the item nodes with panels and lights the one just cleared. The first tap plays that
 * panel's clear animation, whose end brings up the reward pop-up; once that has finished, a tap
 * either leaves or starts the all-clear ending, after which one more tap leaves. Taps and
 * completedAnimationSequenceNamed share the flags firstState_, presentState_ and lastState_, and
 * the mission data is fetched from the running scene when needed.
 */
#include "feature/BeginnerMissionLayer.h"

#include <cstdio>

#include "app/data/StringTranslator.h"
#include "app/widgets/VQSpriteGaugeOfSceneEditor.h"
#include "engine/core/RefArray.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/text/TextLabel.h"
#include "feature/BeginnerMissionData.h"
#include "feature/BeginnerMissionGetItemLayer.h"
#include "feature/BeginnerMissionPanelLayer.h"
#include "feature/BeginnerMissionScene.h"

namespace {

// Null when the running scene is not the missions scene or holds no data, so callers check it.
const BeginnerMissionData* record() {
    const BeginnerMissionScene* scene = FeatureScene::runningAs<BeginnerMissionScene>();
    return scene ? scene->getData() : nullptr;
}

// The number is padded to three digits: 9 gives "BeginnerMissionLayer_009".
std::string naviText(int keyNumber) {
    char key[40];
    std::snprintf(key, sizeof key, "BeginnerMissionLayer_%03d", keyNumber);
    return StringTranslator::sharedInstance()->getString(key);
}

bool isMission(int n) { return n >= 1 && n <= BeginnerMissionData::kMissions; }

}  // namespace

BeginnerMissionLayer* BeginnerMissionLayer::create() { return engine::createWith<BeginnerMissionLayer>(); }

BeginnerMissionLayer* BeginnerMissionLayer::createFromCcbi() {
    engine::LoaderRegistry& loaders = engine::LoaderRegistry::shared();
    // The loaders are needed only during the read and are unregistered right after it, whether or
    // not it succeeded.
    loaders.registerLoader(kClassName, engine::NodeLoaderFor<BeginnerMissionLayer>::loader());
    loaders.registerLoader(VQSpriteGaugeOfSceneEditor::kClassName, VQSpriteGaugeOfSceneEditor::loader());
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create());
    auto* layer = dynamic_cast<BeginnerMissionLayer*>(reader ? reader->read(kFile) : nullptr);
    if (layer) layer->keepAnimationManager(engine::TimelinePlayer::of(layer));
    loaders.unregisterLoader(VQSpriteGaugeOfSceneEditor::kClassName);
    loaders.unregisterLoader(kClassName);
    return layer;
}

BeginnerMissionLayer::~BeginnerMissionLayer() {
    for (engine::Node*& node : itemNodes_) engine::safeRelease(node);
    engine::safeRelease(itemGetNode_);
    engine::safeRelease(naviText_);
    engine::safeRelease(itemNodeArray_);
    engine::safeRelease(panelLayerArray_);
}

bool BeginnerMissionLayer::init() {
    if (!FeatureCcbLayer::init()) return false;
    setTouchEnabled(true);  // registered by the engine on entering: priority 0, swallowing
    return true;
}

std::string BeginnerMissionLayer::getNaviClearText(int n) { return isMission(n) ? naviText(n) : std::string(); }

std::string BeginnerMissionLayer::getNaviPresentText(int n) {
    // Present texts follow the nine clear texts: mission 3 uses key 3 + 9 = 12. The all-clear text
    // comes after both groups, at 19.
    return isMission(n) ? naviText(n + kItems) : std::string();
}

std::string BeginnerMissionLayer::getNaviAllClearText() { return naviText(19); }

engine::Node* BeginnerMissionLayer::getItemNode(int index) const {
    return index >= 0 && index < kItems ? itemNodes_[index] : nullptr;
}

// Mission numbers start at 1 and item nodes at 0; a number out of range, such as 0, gives null by
// way of getItemNode.
BeginnerMissionPanelLayer* BeginnerMissionLayer::panelOfMission(int n) const {
    engine::Node* item = getItemNode(n - 1);
    return item ? dynamic_cast<BeginnerMissionPanelLayer*>(item->getChildByTag(kPanelTag)) : nullptr;
}

void BeginnerMissionLayer::showNavi(const std::string& text) {
    if (naviText_) naviText_->setString(text);
}

void BeginnerMissionLayer::onEnter() {
    const BeginnerMissionScene* scene = FeatureScene::runningAs<BeginnerMissionScene>();
    BeginnerMissionData* data = scene ? scene->getData() : nullptr;
    if (data) showNavi(getNaviClearText(data->getClearNo()));
    FeatureCcbLayer::onEnter();
    setPanelLayerArray(engine::RefArray::create());
    setItemNodeArray(engine::RefArray::create());
    for (engine::Node* item : itemNodes_)
        if (item) itemNodeArray_->append(item);
    if (!data) return;
    for (int i = 0; i < kItems; ++i) {
        const int n = i + 1;
        engine::Node* item = itemNodes_[i];
        if (!item) continue;
        if (BeginnerMissionPanelLayer* panel = BeginnerMissionPanelLayer::createFromCcbiWithData(data, n)) {
            panelLayerArray_->append(panel);
            item->addChild(panel, 0, kPanelTag);
        }
        // Cleared missions are hidden, except the one just cleared, whose panel still has to play
        // its animation. With missions 1 and 2 cleared and 2 the latest, item 1 is hidden and
        // items 2 to 9 show.
        item->setVisible(!data->isClearStateWithIndex(n) || n == data->getClearNo());
    }
    // This comes after the loop because the lookup goes through the panels attached there.
    if (BeginnerMissionPanelLayer* lit = panelOfMission(data->getClearNo())) lit->runLight();
}

void BeginnerMissionLayer::onExit() {
    if (panelLayerArray_) panelLayerArray_->removeAll();
    if (itemNodeArray_) itemNodeArray_->removeAll();
    setPanelLayerArray(nullptr);
    setItemNodeArray(nullptr);
    // Nothing keeps a touch handler registered across this scene's exit.
    engine::TouchDispatcher::shared().removeAllHandlers();
    FeatureCcbLayer::onExit();
}

bool BeginnerMissionLayer::onTouchBegan(engine::Touch*) { return true; }

void BeginnerMissionLayer::onTouchMoved(engine::Touch*) {}

void BeginnerMissionLayer::leave() {
    // Further taps may arrive before the scene is gone; the flag lets the return to the web hub
    // happen once.
    if (left_) return;
    left_ = true;
    const BeginnerMissionData* data = record();
    FeatureScene::returnToWebHub(data ? data->getResultUrl() : std::string());
}

void BeginnerMissionLayer::onTouchEnded(engine::Touch*) {
    const BeginnerMissionData* data = record();
    if (!data) return;
    // The first tap is used up here, and later ones do nothing until an animation's end sets
    // presentState_ or lastState_.
    if (!firstState_) {
        firstState_ = true;
        if (BeginnerMissionPanelLayer* panel = panelOfMission(data->getClearNo()))
            panel->runClearAnimation();
        else
            leave();  // no mission to clear
        return;
    }
    if (presentState_) {
        // The pop-up is still playing its "start", so the tap is dropped and presentState_ stays
        // set for the next one.
        if (getItemLayer_ && !getItemLayer_->getRunAnimationFinish()) return;
        if (data->getAllClear()) {
            // Without an "end" in the file the all-clear is over at once.
            if (!runTimeline("end")) completedAnimationSequenceNamed("end", this);
        } else {
            leave();
        }
        // Cleared so that the next tap gets past this block to the lastState_ check instead of
        // starting the ending again.
        presentState_ = false;
        return;
    }
    if (lastState_) leave();
}

bool BeginnerMissionLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    static const char* const kItemNames[kItems] = {"itemNode1", "itemNode2", "itemNode3", "itemNode4", "itemNode5",
                                                   "itemNode6", "itemNode7", "itemNode8", "itemNode9"};
    for (int i = 0; i < kItems; ++i)
        if (bindMember(name, node, kItemNames[i], itemNodes_[i])) return true;
    return bindMember(name, node, "itemGetNode", itemGetNode_) || bindMember(name, node, "naviText", naviText_);
}

void BeginnerMissionLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Holds a reference so that the node outlives the handling and the forwarding at the end.
    engine::RefPtr<engine::Node> keep(node);
    if (node == this && name == "end") {
        lastState_ = true;
        showNavi(getNaviAllClearText());
    } else if (node && node == getItemLayer_) {
        presentState_ = true;
    } else if (name == "get" && panelLayerArray_ && panelLayerArray_->contains(node)) {
        // A panel has finished its "get" animation, so the reward comes next, along with the
        // present text.
        const BeginnerMissionData* data = record();
        BeginnerMissionGetItemLayer* popup =
            itemGetNode_ ? BeginnerMissionGetItemLayer::createFromCcbiWithData(data) : nullptr;
        if (popup) {
            getItemLayer_ = popup;
            itemGetNode_->addChild(popup, 0, BeginnerMissionGetItemLayer::kTag);
        } else {
            presentState_ = true;  // no pop-up to wait for
        }
        if (data) showNavi(getNaviPresentText(data->getClearNo()));
    }
    // Forwarded in every case, so ancestors also hear of the events handled here.
    passToNearestAncestor(this, name, node);
}
