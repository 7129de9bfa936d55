#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class SceneDocument;
struct SceneNodeEntry;
}  // namespace engine

namespace host {

// Finds, on screen, the button that a scene file binds to a selector, as a player would
// see it: reads the file's description, takes the node entry that carries the selector,
// and looks under the live node built as the file's root (the node of the root's class)
// for the control or menu item at the entry's position (and tag, when it has one).
class BoundControlFinder {
public:
    BoundControlFinder(std::string file, std::string selector);
    ~BoundControlFinder();

    const std::string& file() const { return file_; }
    const std::string& selector() const { return selector_; }
    // Why the last find answered nothing; empty when it found the button.
    const std::string& problem() const { return problem_; }

    // The button under the scene, or null when the file's root is not in it or the button
    // cannot be found there. Reads the file on first use.
    engine::Node* find(engine::Node* scene);
    // The live node built as the file's root under the scene, or null.
    engine::Node* findRoot(engine::Node* scene);
    // Visible with every ancestor, on stage, enabled, and not beneath a modal the scene shows.
    static bool isPressable(const engine::Node* button);
    // The button's centre in design coordinates, where a touch lands on it.
    static engine::Vec2 centreOf(const engine::Node* button);

private:
    bool readDocument();

    std::string file_;
    std::string selector_;
    std::shared_ptr<const engine::SceneDocument> document_;
    const engine::SceneNodeEntry* entry_ = nullptr;
    int entryDepth_ = 0;
    std::string problem_;
};

}  // namespace host
