#pragma once

#include <string>

#include "engine/scenefile/SceneDocument.h"

namespace engine {

class Node;

// How the reader makes and fills the built-in kinds of a scene description.
class SceneKindBuilder {
public:
    // A new node of the kind, autoreleased. Kinds that need their file to exist (bitmap
    // font labels, particle emitters) get a plain colour node in its place, logged.
    static Node* create(SceneKind kind, const SceneProperties& props, const std::string& rootPath,
                        const std::string& where);
    // Common properties, then the kind's own. File names get rootPath in front. A node
    // whose class cannot take a property the entry sets is logged once per property.
    static void apply(Node* node, SceneKind kind, const SceneProperties& props, const std::string& rootPath,
                      const std::string& where);
    // Where the children of the node go: a scroll view's container, else the node itself.
    static Node* childParent(Node* node);
};

}  // namespace engine
