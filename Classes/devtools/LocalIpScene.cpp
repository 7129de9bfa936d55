/*
 * Puts an EditBoxTest layer and two buttons on the stage, with the address itself kept in
 * DebugSwitches. The box saves its own edits; the scene steps in for Reset, where it writes the
 * setting and then has the box show the same value.
 */
#include "devtools/LocalIpScene.h"

#include "app/data/DebugSwitches.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerBaseUrl.h"
#include "devtools/DevToolsControls.h"
#include "devtools/EditBoxTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"

LocalIpScene* LocalIpScene::create() { return engine::createWith<LocalIpScene>(); }

LocalIpScene::~LocalIpScene() { editBoxLayer_ = nullptr; }

void LocalIpScene::onEnter() {
    editBoxLayer_ = EditBoxTest::create();
    addChild(editBoxLayer_);

    const auto upInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);
    engine::Button* reset =
        DevToolsControls::createTitleButton("Reset", 40, engine::Rgb8{255, 0, 0}, engine::Vec2(320, 140));
    reset->addTarget(this, &LocalIpScene::touchUpResetButton, upInside);
    addChild(reset);
    engine::Button* back = DevToolsControls::createTitleButton("Back", 40, engine::colors::black, engine::Vec2(320, 60));
    back->addTarget(this, &LocalIpScene::touchUpBackButton, upInside);
    addChild(back);

    // Comes last, so the box and both buttons are already children when the base class enters the
    // stage.
    VQScene::onEnter();
}

void LocalIpScene::touchUpResetButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    DebugSwitches::setAddress(DebugSwitches::LOCAL_IP, SERVER_BASE_URL());
    // Passing the base URL takes showStoredValue into its development host branch.
    if (editBoxLayer_) editBoxLayer_->showStoredValue(SERVER_BASE_URL());
}

void LocalIpScene::touchUpBackButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    SceneManager::sharedManager()->push(scene_def::TITLE_SCENE);
}
