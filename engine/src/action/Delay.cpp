/*
 * Builds an action from a duration and nothing else.
 */
#include "engine/action/Delay.h"

namespace engine {

Delay* Delay::create(float duration) {
    return createWith<Delay>(duration);
}

}  // namespace engine
