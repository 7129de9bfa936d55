#pragma once

#include "engine/core/RefObject.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Turns a node into an afterimage sprite every interval-th call (after the first interval
// calls). The count runs on across calls; it is never reset here.
class SpectrumGenerator : public engine::RefObject {
public:
    // Autoreleased; an interval below 1 counts as 1.
    static SpectrumGenerator* createWithUpdateInterval(int interval);
    bool initWithUpdateInterval(int interval);

    int getUpdateInterval() const { return updateInterval_; }
    int getElapsedFlameCount() const { return elapsedFrameCount_; }
    void setElapsedFlameCount(int count) { elapsedFrameCount_ = count; }

    // Counts the call; an afterimage when the interval is reached, else null (also for a null node).
    engine::Sprite* updateAndCreateSpectrum(engine::Node* node);
    // A vertically flipped sprite of a snapshot of the node at its own scale; null for null.
    engine::Sprite* createSpectrum(engine::Node* node);

private:
    int updateInterval_ = 1;
    int elapsedFrameCount_ = 0;
};
