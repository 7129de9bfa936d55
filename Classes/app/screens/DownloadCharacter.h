#pragma once

#include <string>

namespace engine {
class Node;
}

// The small character that runs along the download gauge. The battle presentation makes it
// (the shell includes no battle code); the download layer only places it and changes its
// motion by skeleton file name ("base.json" while running, "attack.json" when done).
class DownloadCharacter {
public:
    virtual ~DownloadCharacter() = default;

    // The character's node, added to the layer's unit node with tag 999.
    virtual engine::Node* characterNode() = 0;
    // Nothing for the name already shown.
    virtual void changeSkeleton(const std::string& fileName) = 0;
};
