#pragma once

#include <string>
#include <vector>

#include "engine/node/AffineTransform.h"

namespace engine {

class Node;

// What one visit of a tree would have drawn, in draw order. Nothing is rasterised;
// render targets and tests read the items back.
class DrawRecorder {
public:
    struct Item {
        const Node* node;
        std::string what;           // the node's class name, or what a drawing node says it draws
        AffineTransform toWorld;    // node space to world space at the time of the visit
        unsigned char opacity;      // displayed opacity; 255 for nodes without colour
    };

    void add(const Node* node, std::string what, const AffineTransform& toWorld, unsigned char opacity = 255);
    const std::vector<Item>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }

private:
    std::vector<Item> items_;
};

}  // namespace engine
