/*
 * Puts a node at a fixed position at once; the progress value is ignored, so repeated updates give
 * the same result.
 */
#include "engine/action/Place.h"

#include "engine/node/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    return createWith<Place>(position);
}

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (Node* node = target()) node->setPosition(position_);
}

std::string Place::journalValue() const {
    return toString(position_);
}

}  // namespace engine
