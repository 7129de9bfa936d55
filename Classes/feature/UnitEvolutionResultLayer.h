/*
 * Holds the nodes of the evolution result as members that the layout file fills by name, and
 * declares the hooks that drive the screen. Nodes arrive through onAssignCCBMemberVariable,
 * onEnter starts the layer on stage, and completedAnimationSequenceNamed hears when a timeline has
 * finished.
 */
#pragma once

#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureCcbLayer.h"

// The evolution's result, from "ccbi/unitevolution/UnitEvolutionResultLayer.ccbi": the base
// and the evolved unit's cards, the rarity picture (the empty picture for rarity 2 and
// below) and the message. Its "start" plays by itself; "loop" is the closing.
class UnitEvolutionResultLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "UnitEvolutionResultLayer";
    static constexpr const char* kFile = "ccbi/unitevolution/UnitEvolutionResultLayer.ccbi";

    static UnitEvolutionResultLayer* create();
    static UnitEvolutionResultLayer* createFromCcbi();
    // The members are raw pointers that hold references, so nothing gives those references back
    // unless the destructor does.
    ~UnitEvolutionResultLayer() override;

    static std::string rarityPicture(int rarity);

    // --- Bound members, each retained
    virtual engine::Sprite* getUnitBaseSprite() const { return unitBaseSprite_; }
    // Goes through assignRetained, as the other setters do; a plain assignment would upset the
    // reference counts of the old and the new node.
    virtual void setUnitBaseSprite(engine::Sprite* sprite) { engine::assignRetained(unitBaseSprite_, sprite); }
    virtual engine::Sprite* getUnitEvolutionSprite() const { return unitEvolutionSprite_; }
    virtual void setUnitEvolutionSprite(engine::Sprite* sprite) {
        engine::assignRetained(unitEvolutionSprite_, sprite);
    }
    virtual engine::Sprite* getUnitEffectSprite() const { return unitEffectSprite_; }
    virtual void setUnitEffectSprite(engine::Sprite* sprite) { engine::assignRetained(unitEffectSprite_, sprite); }
    virtual engine::Sprite* getEvoTextSprite() const { return evoTextSprite_; }
    virtual void setEvoTextSprite(engine::Sprite* sprite) { engine::assignRetained(evoTextSprite_, sprite); }
    virtual engine::TextLabel* getEvoTextTTF() const { return evoTextTTF_; }
    virtual void setEvoTextTTF(engine::TextLabel* label) { engine::assignRetained(evoTextTTF_, label); }

    void onEnter() override;
    // Runs "loop".
    void updateFinishLoop();

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    // The using line keeps the base's other overloads visible, which this override would otherwise
    // hide.
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    // Null until a node is bound, so a getter can return null.
    engine::Sprite* unitBaseSprite_ = nullptr;
    engine::Sprite* unitEvolutionSprite_ = nullptr;
    engine::Sprite* unitEffectSprite_ = nullptr;
    engine::Sprite* evoTextSprite_ = nullptr;
    engine::TextLabel* evoTextTTF_ = nullptr;
};
