#pragma once

#include "engine/core/RefObject.h"

namespace engine {

class Node;

// Makes the node for a class name of a scene file. The reader then applies the
// properties of the entry's base kind to whatever this answers. Game loaders answer
// their class's create(); NodeLoaderFor<T> does exactly that.
class NodeLoader : public RefObject {
public:
    // Autoreleased; null fails the read.
    virtual Node* createNode() = 0;
};

template <class T>
class NodeLoaderFor : public NodeLoader {
public:
    static NodeLoaderFor* loader() { return autoreleased(new NodeLoaderFor()); }
    Node* createNode() override { return T::create(); }
};

}  // namespace engine
