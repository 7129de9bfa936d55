#pragma once

#include "app/widgets/BarLayer.h"
#include "engine/core/Guard.h"

namespace engine {
class ClipNode;
class ShapeNode;
}  // namespace engine

// The mana bar under a unit's command buttons: the fill picture shows through a stencil
// as wide as MP / MPMax of the bar.
class BattleCommandMPBar : public BarLayer {
public:
    static BattleCommandMPBar* create();
    bool init() override;
    bool initSubLayers();

    // The bar's full length; rebuilds the clipped fill.
    void setupWithMaxSize(const engine::Size& size);
    void setupClippingBarNode();
    void updateStencil(const engine::Size& size);
    void updateCurrentValue(float value) override;
    virtual void updateBarNode();
    virtual engine::ClipNode* getClippingBarNode() const { return clippingBarNode_.get(); }

private:
    engine::RefPtr<engine::ClipNode> clippingBarNode_;
};
