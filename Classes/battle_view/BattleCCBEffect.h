#pragma once

#include <string>

#include "battle_view/BattleLayerEffect.h"
#include "engine/gfx/Sprite.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/TimelineDelegate.h"
#include "engine/scenefile/TimelinePlayer.h"


// An effect that plays one scene file: the root (itself of this family) is read at set-up,
// kept hidden and paused inside the effect, shown and resumed at play with one named
// timeline. An empty, refused, unreadable or wrong-class file leaves the effect dead: it
// registers, plays and reports nothing.
class BattleCCBEffect : public BattleLayerEffect, public engine::TimelineDelegate {
public:
    // Constructed, not initialised (what the loaders answer).
    static BattleCCBEffect* create() { return engine::autoreleased(new BattleCCBEffect()); }
    ~BattleCCBEffect() override;

    // The end of a timeline does not end the effect.
    void completedAnimationSequenceNamed(const std::string& name) override;
    // Only a non-empty name the file has.
    virtual void runAnimationForTimeLine(const std::string& name);
    // Registers the loader under the class name for the read only; nothing without both.
    virtual void setup(engine::RefDict* dictionary, engine::NodeLoader* loader);
    virtual const std::string& getRootLayerCustomClass() const { return rootLayerCustomClass_; }
    virtual void setRootLayerCustomClass(const std::string& name) { rootLayerCustomClass_ = name; }
    virtual engine::TimelinePlayer* getCCBAnimationManager() const { return ccbAnimationManager_.get(); }
    virtual const std::string& getExecuteTimeLine() const { return executeTimeLine_; }
    BattleCCBEffect* getCCBLayer() const { return ccbLayer_.get(); }

    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;

protected:
    // Negates the root's horizontal scale.
    void mirrorRoot();

    engine::RefPtr<BattleCCBEffect> ccbLayer_;
    std::string rootLayerCustomClass_;
    engine::RefPtr<engine::TimelinePlayer> ccbAnimationManager_;
    std::string executeTimeLine_;
};

// Stands at (0, 0), never waits; mirrored to x 640 for an acting enemy.
class BattleCCBEffectStage : public BattleCCBEffect {
public:
    static BattleCCBEffectStage* create() { return engine::autoreleased(new BattleCCBEffectStage()); }
    void setup(engine::RefDict* dictionary) override;
};

// The test animation: "ccbi/effects/BuilderEffectTest.ccbi" for 5 s.
class BattleCCBTest : public BattleCCBEffect {
public:
    static BattleCCBTest* create() { return engine::autoreleased(new BattleCCBTest()); }
    void setup(engine::RefDict* dictionary) override;
};

// Stands on its character; mirrored when a unit is hit or an enemy acts. With no layer
// for its character it is dead.
class BattleCCBEffectCharacter : public BattleCCBEffect {
public:
    static BattleCCBEffectCharacter* create() { return engine::autoreleased(new BattleCCBEffectCharacter()); }
    void setup(engine::RefDict* dictionary) override;

protected:
    // Place, read (with the character loader) and mirror; false when the character has no layer.
    bool setupOnCharacter(engine::RefDict* dictionary);
};

// The weapon hit of the executor's attack type: one of its damage effect names drawn at
// set-up, graded by rarity, with the matching sound.
class BattleCCBFxDamage : public BattleCCBEffectCharacter {
public:
    static BattleCCBFxDamage* create() { return engine::autoreleased(new BattleCCBFxDamage()); }
    void setup(engine::RefDict* dictionary) override;
    // 3 or 4 -> 2, 5 or 6 -> 3, else 1.
    static int gradeOfRarity(int rarity);
};

// The attribute burst of the executor's attack attribute; its particles restart at play.
class BattleCCBFxAttributeDamage : public BattleCCBEffectCharacter {
public:
    static BattleCCBFxAttributeDamage* create() { return engine::autoreleased(new BattleCCBFxAttributeDamage()); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
    // Nothing fills it.
    virtual const std::string& getSoundFilepath() const { return soundFilepath_; }

private:
    std::string soundFilepath_;
};

// The chant circle, "ccbi/effects/magic/Test_Aria.ccbi" for 2 s at (0, 0).
class BattleCCBFxMagicSquare : public BattleCCBEffectCharacter {
public:
    static BattleCCBFxMagicSquare* create() { return engine::autoreleased(new BattleCCBFxMagicSquare()); }
    void setup(engine::RefDict* dictionary) override;
};

// The third-style cut-in's scene file, with its five named members.
class BattleCCBEffectCutin : public BattleCCBEffect, public engine::MemberAssigner {
public:
    static BattleCCBEffectCutin* create() { return engine::autoreleased(new BattleCCBEffectCutin()); }
    ~BattleCCBEffectCutin() override;

    void setup(engine::RefDict* dictionary) override;
    // A member of the wrong kind (or none) is logged by an assertion line and left empty.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    virtual engine::Node* getClippingContents() const { return clippingContents_.get(); }
    virtual void setClippingContents(engine::Node* node) { clippingContents_ = node; }
    virtual engine::Sprite* getBGSprite() const { return bgSprite_.get(); }
    virtual void setBGSprite(engine::Sprite* sprite) { bgSprite_ = sprite; }
    virtual engine::Node* getCharacterNode() const { return characterNode_.get(); }
    virtual void setCharacterNode(engine::Node* node) { characterNode_ = node; }
    virtual engine::BitmapFontLabel* getCommandName() const { return commandName_.get(); }
    virtual void setCommandName(engine::BitmapFontLabel* label) { commandName_ = label; }
    virtual engine::BitmapFontLabel* getCommandShadow() const { return commandShadow_.get(); }
    virtual void setCommandShadow(engine::BitmapFontLabel* label) { commandShadow_ = label; }

private:
    engine::RefPtr<engine::Node> clippingContents_;
    engine::RefPtr<engine::Sprite> bgSprite_;
    engine::RefPtr<engine::Node> characterNode_;
    engine::RefPtr<engine::BitmapFontLabel> commandName_;
    engine::RefPtr<engine::BitmapFontLabel> commandShadow_;
};

// The scene-file loaders: each node is its class's create().
class BattleCCBEffectStageLoader : public engine::NodeLoaderFor<BattleCCBEffectStage> {
public:
    static BattleCCBEffectStageLoader* loader() { return engine::autoreleased(new BattleCCBEffectStageLoader()); }
};
class BattleCCBEffectCharacterLoader : public engine::NodeLoaderFor<BattleCCBEffectCharacter> {
public:
    static BattleCCBEffectCharacterLoader* loader() {
        return engine::autoreleased(new BattleCCBEffectCharacterLoader());
    }
};
class BattleCCBTestLoader : public engine::NodeLoaderFor<BattleCCBTest> {
public:
    static BattleCCBTestLoader* loader() { return engine::autoreleased(new BattleCCBTestLoader()); }
};
class BattleCCBEffectCutinLoader : public engine::NodeLoaderFor<BattleCCBEffectCutin> {
public:
    static BattleCCBEffectCutinLoader* loader() { return engine::autoreleased(new BattleCCBEffectCutinLoader()); }
};
