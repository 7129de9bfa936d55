#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefObject.h"
#include "engine/director/View.h"

// Fixes the design size and hands the engine its design resolution at start-up.
class MultiResorutionManager : public engine::RefObject {
public:
    static MultiResorutionManager* sharedManager();

    // 0 x 0 until set; 640 x 960 on this platform.
    const engine::Size& designSize() const { return designSize_; }
    const engine::Size& resorutionGroupSize() const;
    const std::string& resourceDirectoryName() const;

    // The design size, then the view's design resolution with the policy, then the
    // resolution group.
    void setupMultiResorutionParameters(engine::ResolutionPolicy policy);
    void setDesignSize();

    void resetForTests();

private:
    engine::Size designSize_;
};
