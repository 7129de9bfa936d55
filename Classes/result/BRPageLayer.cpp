/*
 * Forwards finished timelines; an override calls it after its own handling.
 */
#include "result/BRPageLayer.h"

void BRPageLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}
