#pragma once

#include "engine/core/Guard.h"
#include "engine/node/Node.h"

namespace engine {

// Shows its children only where the stencil is drawn (or, inverted, where it is not).
// Headless it only keeps the settings. The stencil is no child: it enters, exits and is
// cleaned up with the clip node.
class ClipNode : public Node {
public:
    static ClipNode* create();
    static ClipNode* create(Node* stencil);
    bool init() override;
    bool initWithStencil(Node* stencil);

    Node* getStencil() const { return stencil_.get(); }
    // Alpha below which a stencil pixel does not count; 1 (default) keeps only opaque ones.
    float getAlphaThreshold() const { return alphaThreshold_; }
    bool isInverted() const { return inverted_; }

    // Retained. On stage, the old stencil exits and the new one enters.
    void setStencil(Node* stencil);
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
