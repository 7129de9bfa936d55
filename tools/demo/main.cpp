// Runs a title-like scene, fades through white to a second scene, and prints what the
// stand-in platform was asked to do.
#include <cstdio>
#include <string>

#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/View.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/sched/Clock.h"
#include "engine/testing/Journal.h"

using namespace engine;

namespace demo {

// Accepts each touch offered to it and counts it when it ends, not when it begins.
class TapLayer : public Layer {
public:
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override { ++taps; }
    int taps = 0;
};

Scene* makeScene(const Rgba8& background, bool withMover) {
    Scene* scene = Scene::create();
    // At z-order -1 the background stays behind the tap layer and the box.
    scene->addChild(ColorLayer::create(background), -1);
    auto* layer = createWith<TapLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    if (withMover) {
        ColorLayer* box = ColorLayer::create(Rgba8{200, 40, 40, 255}, 64, 64);
        box->setPosition(100, 100);
        box->setTag(1);
        scene->addChild(box);
        // The box goes from x = 100 to 220 in 0.2 s and only then fades to opacity 128 in 0.1 s,
        // 0.3 s in all.
        box->runAction(Sequence::create({Move::createBy(0.2f, Vec2(120, 0)), Fade::createTo(0.1f, 128)}));
    }
    return scene;
}

}  // namespace demo

using namespace demo;

int main() {
    // Switched to manual before the director is used; with setAdvancesClock the director's steps
    // then move the time, not the wall clock.
    Clock::useManual(true);
    Director& director = Director::shared();
    View* view = View::create();
    view->setFrameSize(720, 1280);
    // ShowAll keeps the whole design area visible by taking the smaller scale: 720 / 640 = 1.125
    // against 1280 / 960 = 1.333. The content covers 720 x 1080, leaving 200 of the frame's height
    // unused.
    view->setDesignResolution(640, 960, ResolutionPolicy::ShowAll);
    director.setView(view);
    director.setAdvancesClock(true);

    director.runWithScene(makeScene(Rgba8{10, 10, 10, 255}, true));
    for (int i = 0; i < 10; ++i) director.step();
    // The middle of the 640 x 960 design area.
    TouchDispatcher::shared().tap(Vec2(320, 480));

    director.replaceScene(Transition::create(TransitionKind::Fade, 0.5f, makeScene(Rgba8{76, 76, 76, 255}, false),
                                             colors::white));
    for (int i = 0; i < 20; ++i) {
        director.step();
        if (i == 3) TouchDispatcher::shared().tap(Vec2(320, 480));  // held back by the switch
    }
    TouchDispatcher::shared().tap(Vec2(320, 480));

    std::printf("%s", Journal::shared().dump().c_str());
    std::printf("frames %llu, running %s, clock %.3f s\n", director.frameCount(),
                director.runningScene() ? director.runningScene()->className().c_str() : "none", Clock::monotonic());
    return 0;
}
