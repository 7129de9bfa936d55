/*
 * Sets the fixed design size, passes it to the view and then has ResourcesManager pick its
 * resolution group. The group size and directory name are not stored here; both getters forward to
 * ResourcesManager.
 */
#include "app/data/MultiResorutionManager.h"

#include "app/data/ResourcesManager.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"

MultiResorutionManager* MultiResorutionManager::sharedManager() {
    // Created once and never deleted, so the pointer captured by the reset hook stays valid.
    static MultiResorutionManager* instance = [] {
        auto* manager = new MultiResorutionManager();
        engine::registerTestReset("MultiResorutionManager", [manager] { manager->resetForTests(); });
        return manager;
    }();
    return instance;
}

const engine::Size& MultiResorutionManager::resorutionGroupSize() const {
    return ResourcesManager::sharedManager()->resorutionGroupSize();
}

const std::string& MultiResorutionManager::resourceDirectoryName() const {
    return ResourcesManager::sharedManager()->resourceDirectoryName();
}

void MultiResorutionManager::setupMultiResorutionParameters(engine::ResolutionPolicy policy) {
    // Must come before the view call, since designSize_ is 0 x 0 until this runs.
    setDesignSize();
    if (engine::View* view = engine::Director::shared().view())
        view->setDesignResolution(designSize_.width, designSize_.height, policy);
    else
        engine::Log::error("MultiResorutionManager", "no drawing view for the design resolution");
    // Runs even when no view exists, so the group is set whether or not the design resolution was.
    ResourcesManager::sharedManager()->setResorutionGroupSize();
}

// Apple phones 1136 pixels tall get 640 x 1136; this platform is always 640 x 960.
void MultiResorutionManager::setDesignSize() { designSize_ = engine::Size(640, 960); }

void MultiResorutionManager::resetForTests() { designSize_ = engine::Size(); }
