#pragma once

namespace engine {

// Whether elapsed seconds complete a duration. Sums of frame times land a hair short of
// it; composites judge their steps by the same margin as a step run on its own.
inline bool reachesEnd(float elapsed, float duration) {
    return elapsed >= duration * (1 - 1e-6f);
}

}  // namespace engine
