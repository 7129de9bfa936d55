#pragma once

#include <string>

namespace engine {
class Node;
class NodeLoader;
}  // namespace engine

// Reads the scene file of a class whose loader is registered under the class name only for
// the read. The root comes back autoreleased with the reader's timeline player attached
// (engine::TimelinePlayer::of), or null when the file cannot be read.
class CcbiReader {
public:
    static engine::Node* readWithLoader(const std::string& file, const std::string& className,
                                        engine::NodeLoader* loader);

    // The root as the class, null when the file is missing or its root is of another class.
    template <class T>
    static T* readRoot(const std::string& file, const std::string& className, engine::NodeLoader* loader) {
        return dynamic_cast<T*>(readWithLoader(file, className, loader));
    }
};
