/*
 * Declares the layer that shows a unit fusion as a chain of steps, where the end of one step
 * starts the next. The scene file hands its nodes in by member name, and they are kept in two
 * arrays and a few single pointers. Timelines and the gauge then report back through callbacks,
 * and the layer answers with the next timeline and the values for it. The label enum, the label
 * array and the name table share one size and numbering. Nodes have to be bound before the layer
 * enters, because entering already fills them.
 */
#pragma once

#include <string>

#include "app/widgets/VQSpriteGaugeOfSceneEditorDelegate.h"
#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureCcbLayer.h"
#include "feature/UnitMixData.h"

// The class stores a mere pointer to the gauge, for which this declaration is enough; code that
// calls the gauge needs its full type.
class VQSpriteGaugeOfSceneEditor;

// The fusion's result, from "ccbi/unitmix/UnitMixResultLayer.ccbi". On entering it places
// copies of the background and the magic circle below itself in the contents layer, fills
// the before values and sets the experience gauge up (0.5 s a bar, pausing at each full
// bar). "start" runs the gauge; each full bar plays "levelup" with that level's values;
// then one "skillup" per skill level gained, "end", and the final state, which plays
// "loop". Sound 203 marks the gauge's runs and each skill-up.
class UnitMixResultLayer : public FeatureCcbLayer, public VQSpriteGaugeOfSceneEditorDelegate {
public:
    static constexpr const char* kClassName = "UnitMixResultLayer";
    static constexpr const char* kFile = "ccbi/unitmix/UnitMixResultLayer.ccbi";
    static constexpr const char* kBackground = "phtml/img/swf/unitmix/bg.jpg";
    static constexpr const char* kMagicCircle = "phtml/img/swf/unitmix/magic_circle.png";
    static constexpr const char* kGreatSuccess = "phtml/img/swf/unitmix/txt_success2.png";
    static constexpr int kSound = 203;  // sound mapping number
    // Three whole bars take 3 x 0.5 = 1.5 s of filling, and the pauses at the full bars come on
    // top of that.
    static constexpr float kSecondsPerBar = 0.5f;
    static constexpr float kCircleTurnSeconds = 3.0f;

    // Index into labels_. After the two maximum labels come seven groups of four, in the order
    // before, after, plus, up. HP is the third group, so HP_BEFORE_LABEL is 2 + 2 x 4 = 10 and
    // HP_PLUS_LABEL is 12.
    enum Label {
        LV_MAX_LABEL,
        SKILL_LV_MAX_LABEL,
        LV_BEFORE_LABEL,
        LV_AFTER_LABEL,
        LV_PLUS_LABEL,
        LV_UP_LABEL,
        SKILL_LV_BEFORE_LABEL,
        SKILL_LV_AFTER_LABEL,
        SKILL_LV_PLUS_LABEL,
        SKILL_LV_UP_LABEL,
        HP_BEFORE_LABEL,
        HP_AFTER_LABEL,
        HP_PLUS_LABEL,
        HP_UP_LABEL,
        STR_BEFORE_LABEL,
        STR_AFTER_LABEL,
        STR_PLUS_LABEL,
        STR_UP_LABEL,
        DEF_BEFORE_LABEL,
        DEF_AFTER_LABEL,
        DEF_PLUS_LABEL,
        DEF_UP_LABEL,
        RECOVER_BEFORE_LABEL,
        RECOVER_AFTER_LABEL,
        RECOVER_PLUS_LABEL,
        RECOVER_UP_LABEL,
        AGI_BEFORE_LABEL,
        AGI_AFTER_LABEL,
        AGI_PLUS_LABEL,
        AGI_UP_LABEL,
        // Has to stay last: its value, 2 + 7 x 4 = 30, is the size of labels_ and of kLabelNames.
        LABEL_COUNT
    };

    static UnitMixResultLayer* create();
    static UnitMixResultLayer* createFromCcbi();
    // Raw pointers give up nothing by themselves, so a retained member added to this class needs
    // its release here as well.
    ~UnitMixResultLayer() override;

    // --- Gauge
    void onGaugeMax(VQSpriteGaugeOfSceneEditor* gauge) override;
    // Together with onGaugeMax this is the gauge's way back into the chain: it reports a full bar
    // or the end of a run, and the layer decides which timeline follows.
    void onGaugeAnimationEnd(VQSpriteGaugeOfSceneEditor* gauge) override;

    // --- Bound members, each retained
    virtual engine::Node* getBgNode() const { return bgNode_; }
    // The slot owns a reference, hence assignRetained. A plain assignment would leave the new node
    // uncounted and the reference on the old one without its release.
    virtual void setBgNode(engine::Node* node) { engine::assignRetained(bgNode_, node); }
    virtual engine::Node* getCircleNode() const { return circleNode_; }
    virtual void setCircleNode(engine::Node* node) { engine::assignRetained(circleNode_, node); }
    // The copies placed in the contents layer, retained.
    virtual engine::Node* getParentBgNode() const { return parentBgNode_; }
    virtual void setParentBgNode(engine::Node* node) { engine::assignRetained(parentBgNode_, node); }
    virtual engine::Node* getParentCircleNode() const { return parentCircleNode_; }
    virtual void setParentCircleNode(engine::Node* node) { engine::assignRetained(parentCircleNode_, node); }
    // The numbers 0 to 3 in the sprite accessors follow the private enum Sprites: 0 is UNIT, 1
    // UNIT_EFFECT, 2 SUCCESS and 3 LV_MAX. If that enum is reordered, these have to change with
    // it, or the accessors hand out the wrong sprite.
    virtual engine::Sprite* getUnitSprite() const { return sprites_[0]; }
    virtual void setUnitSprite(engine::Sprite* sprite) { engine::assignRetained(sprites_[0], sprite); }
    virtual engine::Sprite* getUnitEffectSprite() const { return sprites_[1]; }
    virtual void setUnitEffectSprite(engine::Sprite* sprite) { engine::assignRetained(sprites_[1], sprite); }
    virtual engine::Sprite* getSuccessSprite() const { return sprites_[2]; }
    virtual void setSuccessSprite(engine::Sprite* sprite) { engine::assignRetained(sprites_[2], sprite); }
    virtual engine::Sprite* getLvMaxSprite() const { return sprites_[3]; }
    virtual void setLvMaxSprite(engine::Sprite* sprite) { engine::assignRetained(sprites_[3], sprite); }
    // The maximum level has both a sprite, at LV_MAX (3) in sprites_, and a label, at LV_MAX_LABEL
    // (0) in labels_. The two enums number different arrays, so their constants can't be
    // exchanged.
    virtual engine::TextLabel* getLvMaxLabel() const { return labels_[LV_MAX_LABEL]; }
    virtual void setLvMaxLabel(engine::TextLabel* label) { engine::assignRetained(labels_[LV_MAX_LABEL], label); }
    virtual engine::TextLabel* getSkillLvMaxLabel() const { return labels_[SKILL_LV_MAX_LABEL]; }
    virtual void setSkillLvMaxLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[SKILL_LV_MAX_LABEL], label);
    }
    // From here on the accessors come in fours per value, matching the groups of the enum. A
    // getter returns null until its label has been bound, since the array starts out zeroed.
    virtual engine::TextLabel* getLvBeforeLabel() const { return labels_[LV_BEFORE_LABEL]; }
    virtual void setLvBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[LV_BEFORE_LABEL], label); }
    virtual engine::TextLabel* getLvAfterLabel() const { return labels_[LV_AFTER_LABEL]; }
    virtual void setLvAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[LV_AFTER_LABEL], label); }
    virtual engine::TextLabel* getLvPlusLabel() const { return labels_[LV_PLUS_LABEL]; }
    virtual void setLvPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[LV_PLUS_LABEL], label); }
    virtual engine::TextLabel* getLvUpLabel() const { return labels_[LV_UP_LABEL]; }
    virtual void setLvUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[LV_UP_LABEL], label); }
    virtual engine::TextLabel* getSkillLvBeforeLabel() const { return labels_[SKILL_LV_BEFORE_LABEL]; }
    virtual void setSkillLvBeforeLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[SKILL_LV_BEFORE_LABEL], label);
    }
    virtual engine::TextLabel* getSkillLvAfterLabel() const { return labels_[SKILL_LV_AFTER_LABEL]; }
    virtual void setSkillLvAfterLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[SKILL_LV_AFTER_LABEL], label);
    }
    virtual engine::TextLabel* getSkillLvPlusLabel() const { return labels_[SKILL_LV_PLUS_LABEL]; }
    virtual void setSkillLvPlusLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[SKILL_LV_PLUS_LABEL], label);
    }
    virtual engine::TextLabel* getSkillLvUpLabel() const { return labels_[SKILL_LV_UP_LABEL]; }
    virtual void setSkillLvUpLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[SKILL_LV_UP_LABEL], label);
    }
    virtual engine::TextLabel* getHpBeforeLabel() const { return labels_[HP_BEFORE_LABEL]; }
    virtual void setHpBeforeLabel(engine::TextLabel* label) { engine::assignRetained(labels_[HP_BEFORE_LABEL], label); }
    virtual engine::TextLabel* getHpAfterLabel() const { return labels_[HP_AFTER_LABEL]; }
    virtual void setHpAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[HP_AFTER_LABEL], label); }
    virtual engine::TextLabel* getHpPlusLabel() const { return labels_[HP_PLUS_LABEL]; }
    virtual void setHpPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[HP_PLUS_LABEL], label); }
    virtual engine::TextLabel* getHpUpLabel() const { return labels_[HP_UP_LABEL]; }
    virtual void setHpUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[HP_UP_LABEL], label); }
    virtual engine::TextLabel* getStrBeforeLabel() const { return labels_[STR_BEFORE_LABEL]; }
    virtual void setStrBeforeLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[STR_BEFORE_LABEL], label);
    }
    virtual engine::TextLabel* getStrAfterLabel() const { return labels_[STR_AFTER_LABEL]; }
    virtual void setStrAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[STR_AFTER_LABEL], label); }
    virtual engine::TextLabel* getStrPlusLabel() const { return labels_[STR_PLUS_LABEL]; }
    virtual void setStrPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[STR_PLUS_LABEL], label); }
    virtual engine::TextLabel* getStrUpLabel() const { return labels_[STR_UP_LABEL]; }
    virtual void setStrUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[STR_UP_LABEL], label); }
    virtual engine::TextLabel* getDefBeforeLabel() const { return labels_[DEF_BEFORE_LABEL]; }
    virtual void setDefBeforeLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[DEF_BEFORE_LABEL], label);
    }
    virtual engine::TextLabel* getDefAfterLabel() const { return labels_[DEF_AFTER_LABEL]; }
    virtual void setDefAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[DEF_AFTER_LABEL], label); }
    virtual engine::TextLabel* getDefPlusLabel() const { return labels_[DEF_PLUS_LABEL]; }
    virtual void setDefPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[DEF_PLUS_LABEL], label); }
    virtual engine::TextLabel* getDefUpLabel() const { return labels_[DEF_UP_LABEL]; }
    virtual void setDefUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[DEF_UP_LABEL], label); }
    virtual engine::TextLabel* getRecoverBeforeLabel() const { return labels_[RECOVER_BEFORE_LABEL]; }
    virtual void setRecoverBeforeLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[RECOVER_BEFORE_LABEL], label);
    }
    virtual engine::TextLabel* getRecoverAfterLabel() const { return labels_[RECOVER_AFTER_LABEL]; }
    virtual void setRecoverAfterLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[RECOVER_AFTER_LABEL], label);
    }
    virtual engine::TextLabel* getRecoverPlusLabel() const { return labels_[RECOVER_PLUS_LABEL]; }
    virtual void setRecoverPlusLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[RECOVER_PLUS_LABEL], label);
    }
    virtual engine::TextLabel* getRecoverUpLabel() const { return labels_[RECOVER_UP_LABEL]; }
    virtual void setRecoverUpLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[RECOVER_UP_LABEL], label);
    }
    virtual engine::TextLabel* getAgiBeforeLabel() const { return labels_[AGI_BEFORE_LABEL]; }
    virtual void setAgiBeforeLabel(engine::TextLabel* label) {
        engine::assignRetained(labels_[AGI_BEFORE_LABEL], label);
    }
    virtual engine::TextLabel* getAgiAfterLabel() const { return labels_[AGI_AFTER_LABEL]; }
    virtual void setAgiAfterLabel(engine::TextLabel* label) { engine::assignRetained(labels_[AGI_AFTER_LABEL], label); }
    virtual engine::TextLabel* getAgiPlusLabel() const { return labels_[AGI_PLUS_LABEL]; }
    virtual void setAgiPlusLabel(engine::TextLabel* label) { engine::assignRetained(labels_[AGI_PLUS_LABEL], label); }
    virtual engine::TextLabel* getAgiUpLabel() const { return labels_[AGI_UP_LABEL]; }
    virtual void setAgiUpLabel(engine::TextLabel* label) { engine::assignRetained(labels_[AGI_UP_LABEL], label); }
    // There is no setter for the gauge, so code outside the class can reach it but not replace it.
    VQSpriteGaugeOfSceneEditor* getExpBar() const { return expBar_; }
    // The index isn't checked: pass a real label, not LABEL_COUNT, which lies one past the last
    // slot. The result is null for a label that hasn't been bound.
    engine::TextLabel* getLabel(Label label) const { return labels_[label]; }

    // --- State
    int getLevelUpCount() const { return levelUpCount_; }
    int getSkillUpCount() const { return skillUpCount_; }

    // --- Commands
    void onEnter() override;
    void onExit() override;
    // The final state: the gauge at its end, "loop", the after values, the max-level mark.
    void updateFinishLoop();
    void changeLvMax();
    void onCircleStart(engine::Node* node);
    void onCallbackSkillPlus(engine::Node* node);
    void onCallbackUp(engine::Node* node);

    // Turns a callback name written in the scene file into a method of this class. The string is
    // the link between the two, so a callback can't be renamed on one side alone.
    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target,
                                                            const std::string& name) override;
    // The result tells the loader whether this class has taken the name; false leaves it free for
    // another assigner.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    // Overriding one overload hides the base's others of the same name, which is why the using
    // declaration above brings them back into view.
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    // SPRITE_COUNT must stay last, as it sizes both sprites_ and kSpriteNames.
    enum Sprites { UNIT, UNIT_EFFECT, SUCCESS, LV_MAX, SPRITE_COUNT };
    // Entry i belongs to slot i of labels_, so a new label goes into the enum and this table at
    // the same place. A forgotten last name would still compile and leave a null pointer in the
    // table.
    static const char* const kLabelNames[LABEL_COUNT];
    static const char* const kSpriteNames[SPRITE_COUNT];

    // Gives read access to the fusion's data. It is a pointer, so test it before use.
    const UnitMixData* record() const;
    // A copy of the model's placement in the contents layer, holding the picture.
    engine::Node* placeCopy(engine::Node* model, const char* picture, int z);
    void setLabel(Label label, const std::string& text);
    // Takes the row of one level and not the final values: a fusion that gains three levels shows
    // three rows in turn, one for each full bar.
    void setLevelUpLabels(const UnitMixData::lvData& row);
    // The level to show comes in as an argument, so the caller decides which step is on screen.
    // Two skill levels gained give "skillup", "skillup" and then "end".
    void setSkillUpLabels(int skillLevel);
    // Shows the max-level mark when the row of the level is at the maximum.
    void showLvMaxFor(int level);
    void playSound();
    // One more "skillup" when skill levels are left, otherwise "end".
    void nextSkillUpOrEnd();

    // These start as null so that the first assignRetained finds an empty slot and not a stray
    // pointer to let go of.
    engine::Node* bgNode_ = nullptr;
    engine::Node* circleNode_ = nullptr;
    // The copies hang in the contents layer and not under this layer, so removing this layer
    // doesn't take them along. These pointers are the handle for reaching them afterwards.
    engine::Node* parentBgNode_ = nullptr;
    engine::Node* parentCircleNode_ = nullptr;
    // The empty braces set every slot to null, which both the getters and the first assignment to
    // a slot rely on.
    engine::Sprite* sprites_[SPRITE_COUNT] = {};
    engine::TextLabel* labels_[LABEL_COUNT] = {};
    VQSpriteGaugeOfSceneEditor* expBar_ = nullptr;
    // Both counters start from zero with a new layer, so one layer object stands for one fusion's
    // run.
    int levelUpCount_ = 0;
    int skillUpCount_ = 0;
};
