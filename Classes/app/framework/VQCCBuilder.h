#pragma once

#include <string>

#include "engine/core/RefObject.h"

namespace engine {
class Node;
class NodeLoader;
}  // namespace engine

// Reads one scene file per call with a new reader on the shared loader library. Each
// answers the file's root node (autoreleased), or null when the file cannot be read.
class VQCCBuilder : public engine::RefObject {
public:
    static VQCCBuilder* create();

    static engine::Node* setCcNode(const std::string& file);
    // The reader's root path is dir; the file read is dir followed by file.
    static engine::Node* setCcNode(const std::string& dir, const std::string& file);
    // Registers the loader under the class name first; it stays registered.
    static engine::Node* setCcNodeWithLoader(const std::string& file, const std::string& className,
                                             engine::NodeLoader* loader);
    static engine::Node* setCcNodeWithLoader(const std::string& dir, const std::string& file,
                                             const std::string& className, engine::NodeLoader* loader);
};
