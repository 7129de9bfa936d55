/*
 * Sets up a node that covers the window, placed by its corner but pivoting on its centre.
 */
#include "engine/node/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(true);
    setContentSize(Director::shared().windowSize());
    return true;
}

}  // namespace engine
