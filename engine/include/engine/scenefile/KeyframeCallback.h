#pragma once

#include "engine/ui/TargetCallback.h"

namespace engine {

class Node;

// What a callback keyframe of a timeline calls, given the root node the timeline belongs to.
using KeyframeCallback = TargetCallback<Node*>;

}  // namespace engine
