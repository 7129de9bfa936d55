/*
 * Plays the opening sequence's music and leads back to the web hub when either button is pressed.
 * Music starts in init, the progress indicator goes away in onEnter, and a keyframe of the scene
 * file may switch the music through changeBgm. Both button handlers end in leave, which reads the
 * address to open from OpeningScene.
 */
#include "feature/OpeningLayer.h"

#include "app/framework/CcbiReader.h"
#include "app/platform/Loading.h"
#include "app/server/ServerAlerts.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/scenefile/NodeLoader.h"
#include "feature/FeatureScene.h"
#include "feature/OpeningScene.h"

OpeningLayer* OpeningLayer::create() { return engine::createWith<OpeningLayer>(); }

OpeningLayer* OpeningLayer::createFromCCBI() {
    return CcbiReader::readRoot<OpeningLayer>(kFile, kClassName, engine::NodeLoaderFor<OpeningLayer>::loader());
}

bool OpeningLayer::init() {
    // A failed base init returns before any music starts.
    if (!VQLayer::init()) return false;
    FeatureScene::startMusic(kMusic);
    return true;
}

void OpeningLayer::onEnter() {
    VQLayer::onEnter();
    Loading::dismiss();
}

void OpeningLayer::changeBgm(engine::Node*) { FeatureScene::startMusic(kLaterMusic); }

// The indicator is raised before the hub is asked for, so it covers the wait for the page. The
// address is read at the press, not when the layer is made.
void OpeningLayer::leave() {
    VQAudioEngine::sharedInstance()->playEffect(ServerAlerts::kClickSound);
    Loading::show();
    FeatureScene::returnToWebHub(OpeningScene::_resultUrl);
}

void OpeningLayer::onPressButtonToNext(engine::RefObject*, engine::ControlEvent) { leave(); }

void OpeningLayer::onPressToSkip(engine::RefObject*, engine::ControlEvent) { leave(); }

engine::MenuCallback OpeningLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) { return {}; }

// Matches by name alone and ignores the target, unlike the menu's resolver.
engine::ControlCallback OpeningLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToNext") return engine::ControlCallback(this, &OpeningLayer::onPressButtonToNext);
    if (name == "onPressToSkip") return engine::ControlCallback(this, &OpeningLayer::onPressToSkip);
    return {};
}

engine::KeyframeCallback OpeningLayer::onResolveCCBCCCallFuncSelector(engine::RefObject*, const std::string& name) {
    if (name == "changeBgm") return engine::KeyframeCallback(this, &OpeningLayer::changeBgm);
    return {};
}
