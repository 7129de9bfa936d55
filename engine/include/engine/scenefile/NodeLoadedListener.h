#pragma once

namespace engine {

class Node;

// Implemented by a node class that finishes its own set-up once the reader has built
// it and all its children (the last step for each node).
class NodeLoadedListener {
public:
    virtual ~NodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* node) = 0;
};

}  // namespace engine
