#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
class Texture;
class TimelinePlayer;
}  // namespace engine

// What the feature layers share in handling their scene files and pictures.
class FeatureSceneFiles {
public:
    // Runs the timeline when the file has it; false when it has not (logged in development
    // builds), so a missing name never reaches the player's error.
    static bool runTimeline(engine::TimelinePlayer* player, const std::string& name);
    // The picture through the texture cache; null when it cannot be loaded.
    static engine::Texture* picture(const std::string& path);
    // The picture becomes the sprite's texture; a missing one leaves it without a texture.
    // Null sprites are ignored.
    static void setPicture(engine::Sprite* sprite, const std::string& path);
    // Every control below the node is disabled.
    static void disableControls(engine::Node* node);
};
