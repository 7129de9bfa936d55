/*
 * Times one director step over a scene of 500 nodes with endless actions; the scene is built and
 * stepped once before timing starts, so its construction is not measured.
 */
#include <benchmark/benchmark.h>

#include "engine/action/Loop.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/testing/Journal.h"

using namespace engine;

namespace {

// One frame step of a running scene with 500 nodes, each moving back and forth forever.
void BM_FrameStep500MovingNodes(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    Director& director = Director::shared();
    director.resetForTests();
    Scene* scene = Scene::create();
    for (int i = 0; i < 500; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i), static_cast<float>(i % 7));
        scene->addChild(n);
        // The second move undoes the first, so a node starting at x 3 swings between 3 and 13 and
        // positions stay bounded however long the run lasts.
        n->runAction(Loop::create(Sequence::create({Move::createBy(0.5f, Vec2(10, 0)), Move::createBy(0.5f, Vec2(-10, 0))})));
    }
    director.runWithScene(scene);
    director.step();
    for (auto _ : state) director.step(1.0f / 60);
    // Counts nodes rather than frames, so the reported rate is per moving node.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 500);
    director.end();
    director.step();
    Journal::shared().setEnabled(true);
}
BENCHMARK(BM_FrameStep500MovingNodes);

}  // namespace
