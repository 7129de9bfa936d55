#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {

class SkeletonAtlas;

// A parsed skeleton file, shared by every node made from it. The stand-in keeps only
// what the game reads back: the animation names in document order and their durations.
class SkeletonData : public RefObject {
public:
    // Reads a skeleton JSON file (resolved through the search paths). Autoreleased; null
    // (logged) when the file is missing or is not a skeleton. The atlas is retained.
    static SkeletonData* load(const std::string& jsonPath, SkeletonAtlas* atlas, float scale = 1.0f);
    ~SkeletonData() override;

    const std::string& path() const { return path_; }  // as resolved
    SkeletonAtlas* atlas() const { return atlas_; }
    float scale() const { return scale_; }

    const std::vector<std::string>& animationNames() const { return names_; }
    bool hasAnimation(const std::string& name) const;
    // Seconds: the largest keyframe time of the animation; -1 for an unknown name.
    float duration(const std::string& name) const;

private:
    SkeletonData() = default;
    // parse, or what an earlier parse of the same text gave.
    bool parseKept(const std::string& text);
    bool parse(const std::string& text);

    std::string path_;
    SkeletonAtlas* atlas_ = nullptr;  // retained
    float scale_ = 1;
    std::vector<std::string> names_;
    std::vector<float> durations_;  // parallel to names_
};

}  // namespace engine
