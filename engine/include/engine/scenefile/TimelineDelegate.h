#pragma once

#include <string>

namespace engine {

// Told by a timeline player when one of its timelines completes. Not retained by the
// player: a delegate clears itself (setDelegate(nullptr)) before it goes away.
class TimelineDelegate {
public:
    virtual ~TimelineDelegate() = default;
    virtual void completedAnimationSequenceNamed(const std::string& name) = 0;
};

}  // namespace engine
