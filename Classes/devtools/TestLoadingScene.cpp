/*
 * Loads the animation layer from its scene file, feeds it the summed frame time, and pops the
 * scene when the layer reports its maximum reached.
 */
#include "devtools/TestLoadingScene.h"

#include "app/framework/SceneManager.h"
#include "app/framework/VQCCBuilder.h"
#include "devtools/TestLoadingLayer.h"
#include "engine/scenefile/TimelinePlayer.h"

TestLoadingScene* TestLoadingScene::create() { return engine::createWith<TestLoadingScene>(); }

bool TestLoadingScene::init() {
    if (!VQScene::init()) return false;
    engine::Node* node = VQCCBuilder::setCcNodeWithLoader(kFile, "TestLoadingLayer", LoadingBuilderLoader::loader());
    layer_ = dynamic_cast<TestLoadingLayer*>(node);
    if (layer_) {
        // The layer's maximum is 0 until this call, and updateLoad would report the end at once.
        layer_->setText(kSeconds);
        layer_->setAnimationManager(engine::TimelinePlayer::of(layer_));
        addChild(layer_);
    }
    scheduleUpdate();
    return true;
}

void TestLoadingScene::update(float dt) {
    VQScene::update(dt);
    elapsed_ += dt;
    // Without a layer the scene does not pop itself. popped_ stops further frames from popping a
    // second scene.
    if (layer_ && !popped_ && layer_->updateLoad(elapsed_)) {
        popped_ = true;
        SceneManager::sharedManager()->pop();
    }
}
