/*
 * Appends one record per call, so the list keeps the order of drawing.
 */
#include "engine/node/DrawRecorder.h"

#include <utility>

namespace engine {

void DrawRecorder::add(const Node* node, std::string what, const AffineTransform& toWorld, unsigned char opacity) {
    items_.push_back(Item{node, std::move(what), toWorld, opacity});
}

}  // namespace engine
