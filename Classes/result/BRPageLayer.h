#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"

// The frame of a result page read from its own scene file (the feature layers' frame): it
// keeps the file's animation manager as its delegate until it leaves the stage, resolves
// and binds nothing unless a page says otherwise, and hands every finished timeline on,
// unchanged, to the nearest ancestor that listens (the page driver), after its own handling.
class BRPageLayer : public FeatureCcbLayer {
public:
    // The file's root as T, with its animation manager attached; null when the file cannot
    // be read or its root is of another class. The loader is registered only for the read.
    template <class T>
    static T* readPage(const std::string& file, const std::string& className) {
        return readLayer<T>(file, className);
    }

    // Hands the notification on.
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
};
