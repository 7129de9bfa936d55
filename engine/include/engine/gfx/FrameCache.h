#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

// Sprite frames by name, loaded from sprite-sheet plists: "frames" maps each name to
// its rectangle, offset, rotated flag and source size; "metadata" holds the format
// and the texture file name (resolved beside the plist; default: the plist's name
// with ".png"). Loads and removals are recorded ("frames").
class FrameCache {
public:
    static FrameCache& shared();

    // False (logged) when the plist or its texture cannot be read. A sheet already
    // loaded is not read again.
    bool addFramesFromFile(const std::string& plist);
    // Null (recorded as a miss) when no frame has that name.
    SpriteFrame* frameByName(const std::string& name) const;
    bool isLoaded(const std::string& plist) const;
    size_t count() const { return frames_.size(); }

    // A frame added by hand; a later sheet frame of the same name replaces it.
    void addFrame(SpriteFrame* frame, const std::string& name);
    void removeFrameByName(const std::string& name);
    void removeFramesFromFile(const std::string& plist);
    void removeAllFrames();
    // Drops every frame that only the cache still holds.
    void removeUnusedFrames();

    void resetForTests();

private:
    FrameCache() = default;
    std::string sheetKey(const std::string& plist) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Resolved plist path -> the names it added.
    std::map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace engine
