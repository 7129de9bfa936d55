#pragma once

#include <string>

#include "engine/core/RefObject.h"
#include "engine/platform/Log.h"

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
    // Binds the node when the name is the member's: retained in the slot, or null with the
    // assertion line when it is of another class. True when the name was the member's.
    template <class T>
    static bool bindMember(const std::string& name, engine::Node* node, const char* member, T*& slot) {
        if (name != member) return false;
        T* typed = dynamic_cast<T*>(node);
        SOFT_ASSERT(typed, name + " is of another class");
        engine::assignRetained(slot, typed);
        return true;
    }
    // Every control below the node is disabled.
    static void disableControls(engine::Node* node);
};
