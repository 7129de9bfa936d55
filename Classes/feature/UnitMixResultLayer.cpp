/*
 * Shows what a fusion did to the unit: levels, skill levels and stats, stepped through by
 * timelines and an experience gauge. onEnter writes the starting values and runs "start", whose
 * end sets the gauge going. Each full bar reports to onGaugeMax, which plays "levelup", and the
 * end of that timeline restarts the gauge. When the gauge is done, the skill levels follow one
 * "skillup" at a time, then "end", then updateFinishLoop with the final figures and "loop".
 * levelUpCount_ and skillUpCount_ carry the progress between these callbacks.
 */
#include "feature/UnitMixResultLayer.h"

#include "app/sound/AudioManager.h"
#include "app/widgets/VQSpriteGaugeOfSceneEditor.h"
#include "engine/action/Loop.h"
#include "engine/action/Rotate.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureSceneFiles.h"
#include "feature/UnitMixMaterialLayer.h"
#include "feature/UnitMixScene.h"

namespace {

// Takes 64 bits because callers pass the difference of two ints, which may not fit in an int.
std::string signedPlus(long long value) { return "+" + std::to_string(value); }

// One stat's labels and row fields.
struct StatRow {
    UnitMixResultLayer::Label before;
    int UnitMixData::lvData::*total;
    int UnitMixData::lvData::*gain;
};
// Pairs the first label of each stat with its total and its rise in a table row, so that one loop
// serves all five stats.
const StatRow kStats[] = {
    {UnitMixResultLayer::HP_BEFORE_LABEL, &UnitMixData::lvData::hp, &UnitMixData::lvData::hpPlus},
    {UnitMixResultLayer::STR_BEFORE_LABEL, &UnitMixData::lvData::atk, &UnitMixData::lvData::atkPlus},
    {UnitMixResultLayer::DEF_BEFORE_LABEL, &UnitMixData::lvData::def, &UnitMixData::lvData::defPlus},
    {UnitMixResultLayer::RECOVER_BEFORE_LABEL, &UnitMixData::lvData::re, &UnitMixData::lvData::rePlus},
    {UnitMixResultLayer::AGI_BEFORE_LABEL, &UnitMixData::lvData::spd, &UnitMixData::lvData::spdPlus},
};
// A row's after, plus and up labels follow its before label.
constexpr int kAfter = 1;
constexpr int kPlus = 2;
constexpr int kUp = 3;

UnitMixResultLayer::Label offset(UnitMixResultLayer::Label before, int by) {
    return static_cast<UnitMixResultLayer::Label>(before + by);
}

}  // namespace

// Indexed by Label, so the order must match the enum. The four labels of a stat must also stay
// together as before, after, plus, up: "hpBeforeLabel" is entry 10, and adding kPlus gives 12,
// "hpPlusLabel".
const char* const UnitMixResultLayer::kLabelNames[LABEL_COUNT] = {
    "lvMaxLabel",     "skillLvMaxLabel",    "lvBeforeLabel",      "lvAfterLabel",      "lvPlusLabel",
    "lvUpLabel",      "skillLvBeforeLabel", "skillLvAfterLabel",  "skillLvPlusLabel",  "skillLvUpLabel",
    "hpBeforeLabel",  "hpAfterLabel",       "hpPlusLabel",        "hpUpLabel",         "strBeforeLabel",
    "strAfterLabel",  "strPlusLabel",       "strUpLabel",         "defBeforeLabel",    "defAfterLabel",
    "defPlusLabel",   "defUpLabel",         "recoverBeforeLabel", "recoverAfterLabel", "recoverPlusLabel",
    "recoverUpLabel", "agiBeforeLabel",     "agiAfterLabel",      "agiPlusLabel",      "agiUpLabel",
};

// Indexed like sprites_, so the order must match the sprite enum.
const char* const UnitMixResultLayer::kSpriteNames[SPRITE_COUNT] = {
    "unitSprite",
    "unitEffectSprite",
    "successSprite",
    "lvMaxSprite",
};

UnitMixResultLayer* UnitMixResultLayer::create() { return engine::createWith<UnitMixResultLayer>(); }

UnitMixResultLayer* UnitMixResultLayer::createFromCcbi() {
    engine::LoaderRegistry& loaders = engine::LoaderRegistry::shared();
    // The layout file holds a gauge of this class, so its loader has to be known before the file
    // is read; it is needed for this one read only.
    loaders.registerLoader(VQSpriteGaugeOfSceneEditor::kClassName, VQSpriteGaugeOfSceneEditor::loader());
    UnitMixResultLayer* layer = readLayer<UnitMixResultLayer>(kFile, kClassName);
    loaders.unregisterLoader(VQSpriteGaugeOfSceneEditor::kClassName);
    return layer;
}

// Gives back the references held on the bound nodes and on the two copies placed in the parent.
UnitMixResultLayer::~UnitMixResultLayer() {
    engine::safeRelease(bgNode_);
    engine::safeRelease(circleNode_);
    engine::safeRelease(parentBgNode_);
    engine::safeRelease(parentCircleNode_);
    for (engine::Sprite*& sprite : sprites_) engine::safeRelease(sprite);
    for (engine::TextLabel*& label : labels_) engine::safeRelease(label);
    engine::safeRelease(expBar_);
}

const UnitMixData* UnitMixResultLayer::record() const {
    const UnitMixScene* scene = FeatureScene::runningAs<UnitMixScene>();
    return scene ? scene->getData() : nullptr;
}

void UnitMixResultLayer::setLabel(Label label, const std::string& text) {
    // A label that the layout did not bind is skipped, so callers need not check.
    if (labels_[label]) labels_[label]->setString(text);
}

void UnitMixResultLayer::playSound() {
    AUDIO_MAPPING_DATA sound;
    sound.mappingNo = kSound;
    AudioManager::sharedManager()->pushWithAudioMappingData(sound);
}

// Puts a stand-alone picture into this layer's parent, at the place and scale of a node in the
// layout. Needs a parent, so it gives null before the layer has been added to one. If the picture
// cannot be loaded, the node is still added, without a sprite.
engine::Node* UnitMixResultLayer::placeCopy(engine::Node* model, const char* picture, int z) {
    engine::Node* contents = getParent();
    if (!model || !contents) return nullptr;
    engine::Node* copy = engine::Node::create();
    engine::Vec2 position = model->getPosition();
    // The position is relative to the model's own parent, so that parent's position is added: (10,
    // 20) inside a holder at (100, 50) becomes (110, 70). Only this one level is counted, and the
    // holder's scale is not.
    if (const engine::Node* holder = model->getParent()) position = position + holder->getPosition();
    copy->setPosition(position);
    copy->setScaleX(model->getScaleX());
    copy->setScaleY(model->getScaleY());
    if (engine::Sprite* sprite = engine::Sprite::create(picture)) copy->addChild(sprite);
    contents->addChild(copy, z);
    return copy;
}

void UnitMixResultLayer::onEnter() {
    FeatureCcbLayer::onEnter();
    const UnitMixData* data = record();
    if (!data) return;
    // The copies live in the parent and are made once; without the null tests each new entry would
    // add another pair. The background gets -2 to lie under the circle at -1.
    if (!parentBgNode_) setParentBgNode(placeCopy(bgNode_, kBackground, -2));
    if (!parentCircleNode_) {
        setParentCircleNode(placeCopy(circleNode_, kMagicCircle, -1));
        if (parentCircleNode_) {
            for (engine::Node* circle : parentCircleNode_->getChildren())
                circle->runAction(engine::Loop::create(engine::Rotate::createBy(kCircleTurnSeconds, 360.0f)));
            // Hidden, though already turning, until the timeline calls onCircleStart.
            parentCircleNode_->setVisible(false);
        }
    }
    const std::string card = UnitMixMaterialLayer::cardPicture(data->getUnitId());
    FeatureSceneFiles::setPicture(sprites_[UNIT], card);
    FeatureSceneFiles::setPicture(sprites_[UNIT_EFFECT], card);

    setLabel(LV_BEFORE_LABEL, std::to_string(data->getLvNow()));
    setLabel(LV_MAX_LABEL, "/" + std::to_string(data->getLvMax()));
    setLabel(SKILL_LV_BEFORE_LABEL, std::to_string(data->getLvNowSkill()));
    setLabel(SKILL_LV_MAX_LABEL, "/" + std::to_string(data->getLvMaxSkill()));
    const UnitMixData::lvData now = data->getLvData(data->getLvNow());
    for (const StatRow& stat : kStats) setLabel(stat.before, std::to_string(now.*stat.total));

    if (expBar_) {
        expBar_->setDelegate(this);
        // The gauge must not run on by itself after a full bar: it waits for "levelup" to finish,
        // and completedAnimationSequenceNamed then starts it again.
        expBar_->setAnimationAutoLoopByMax(false);
        expBar_->setAnimationSpeedPer(kSecondsPerBar);
        expBar_->setGaugePerStart(data->calcStartPer());
        expBar_->setGaugePerAdd(data->calcAddPer());
    }

    runTimeline("start");
    setLabel(LV_PLUS_LABEL, "");
    setLabel(SKILL_LV_PLUS_LABEL, "");
    for (const StatRow& stat : kStats) setLabel(offset(stat.before, kPlus), "");
    // A unit that is already at its top level shows the mark from the start.
    showLvMaxFor(data->getLvNow());
    if (data->getSuccessFlg() && sprites_[SUCCESS]) {
        if (engine::Texture* texture = FeatureSceneFiles::picture(kGreatSuccess)) {
            sprites_[SUCCESS]->setTexture(texture);
            const engine::Size size = texture->contentSize();
            // The rectangle is set to the new texture's full size, since the great success picture
            // need not be as large as the one it replaces.
            sprites_[SUCCESS]->setTextureRect(engine::Rect(0, 0, size.width, size.height));
        }
    }
}

void UnitMixResultLayer::onExit() {
    // The gauge holds this layer as its delegate, so the link is cut before the layer leaves the
    // stage; onEnter sets it again.
    if (expBar_) expBar_->setDelegate(nullptr);
    FeatureCcbLayer::onExit();
}

// Compares the level of the row found, not the argument: a level that the table lacks falls back
// to the last row. The mark is only ever switched on here, so repeated calls do no harm.
void UnitMixResultLayer::showLvMaxFor(int level) {
    const UnitMixData* data = record();
    if (data && sprites_[LV_MAX] && data->getLvData(level).level == data->getLvMax())
        sprites_[LV_MAX]->setVisible(true);
}

// Shows one step of the climb: the "before" labels take the totals of the level just reached, and
// the plus labels show what this one level added.
void UnitMixResultLayer::setLevelUpLabels(const UnitMixData::lvData& row) {
    setLabel(LV_BEFORE_LABEL, std::to_string(row.level));
    for (const StatRow& stat : kStats) setLabel(stat.before, std::to_string(row.*stat.total));
    setLabel(LV_PLUS_LABEL, "+1");
    setLabel(SKILL_LV_PLUS_LABEL, "");
    for (const StatRow& stat : kStats) {
        const int gain = row.*stat.gain;
        // A stat that did not rise gets an empty label instead of "+0".
        setLabel(offset(stat.before, kPlus), gain == 0 ? std::string() : signedPlus(gain));
    }
}

void UnitMixResultLayer::setSkillUpLabels(int skillLevel) {
    setLabel(SKILL_LV_BEFORE_LABEL, std::to_string(skillLevel));
    setLabel(LV_PLUS_LABEL, "");
    setLabel(SKILL_LV_PLUS_LABEL, "+1");
    // Clears the stat rises of the last level-up, which do not belong to the skill step.
    for (const StatRow& stat : kStats) setLabel(offset(stat.before, kPlus), "");
}

// Takes one skill step per call and is called again when "skillup" ends. From skill level 3 with
// UP_LV_SKILL 2, it shows 4, then 5, and the third call runs "end".
void UnitMixResultLayer::nextSkillUpOrEnd() {
    const UnitMixData* data = record();
    if (!data) return;
    if (skillUpCount_ < data->getUpLvSkill()) {
        ++skillUpCount_;
        setSkillUpLabels(UnitMixData::levelPlus(data->getLvNowSkill(), skillUpCount_));
        playSound();
        runTimeline("skillup");
    } else {
        runTimeline("end");
    }
}

// One full bar is one level. The count goes up first, so the first full bar from level 10 looks up
// the row of level 11.
void UnitMixResultLayer::onGaugeMax(VQSpriteGaugeOfSceneEditor*) {
    const UnitMixData* data = record();
    if (!data) return;
    ++levelUpCount_;
    const UnitMixData::lvData row = data->getLvData(UnitMixData::levelPlus(data->getLvNow(), levelUpCount_));
    setLevelUpLabels(row);
    runTimeline("levelup");
    if (sprites_[LV_MAX] && row.level == data->getLvMax()) sprites_[LV_MAX]->setVisible(true);
}

// Also called with null when the layout has no gauge, so the argument must stay unused.
void UnitMixResultLayer::onGaugeAnimationEnd(VQSpriteGaugeOfSceneEditor*) {
    const UnitMixData* data = record();
    if (!data) return;
    // Set to the full number of shown levels however many full bars were reported, because the
    // final figures are worked out from this count.
    levelUpCount_ = data->getShownUpLv();
    if (data->getUpLvSkill() >= 1) {
        nextSkillUpOrEnd();
    } else {
        runTimeline("end");
    }
    showLvMaxFor(UnitMixData::levelPlus(data->getLvNow(), levelUpCount_));
}

// Brings the screen to its final state, both after "end" and when the player skips. The gauge has
// to be finished first: its end report sets levelUpCount_, which onCallbackUp reads, and starts a
// timeline of its own, which "loop" must follow.
void UnitMixResultLayer::updateFinishLoop() {
    // Drawing the final fill at once reports the gauge's end first when it was still running.
    if (expBar_) expBar_->finishAnimation();
    runTimeline("loop");
    onCallbackUp(this);
    changeLvMax();
}

void UnitMixResultLayer::changeLvMax() {
    const UnitMixData* data = record();
    if (!data) return;
    levelUpCount_ = data->getShownUpLv();
    showLvMaxFor(UnitMixData::levelPlus(data->getLvNow(), levelUpCount_));
}

// Writes the final comparison. A value that changed moves from its "before" label to the "after"
// and "up" labels; one that did not change stays in "before" with the other two empty. It can be
// called by the timeline as well as by updateFinishLoop, and running it twice gives the same text
// as long as levelUpCount_ is the same.
void UnitMixResultLayer::onCallbackUp(engine::Node*) {
    const UnitMixData* data = record();
    if (!data) return;
    const UnitMixData::lvData before = data->getLvData(data->getLvNow());
    const UnitMixData::lvData after = data->getLvData(UnitMixData::levelPlus(data->getLvNow(), levelUpCount_));
    if (data->getShownUpLv() == 0) {
        setLabel(LV_AFTER_LABEL, "");
        setLabel(LV_UP_LABEL, "");
    } else {
        setLabel(LV_BEFORE_LABEL, "");
        setLabel(LV_AFTER_LABEL, std::to_string(after.level));
        // Measured between the two rows: from level 10 to 12 it reads "+2".
        setLabel(LV_UP_LABEL, signedPlus(static_cast<long long>(after.level) - before.level));
    }
    if (data->getUpLvSkill() == 0) {
        setLabel(SKILL_LV_AFTER_LABEL, "");
        setLabel(SKILL_LV_UP_LABEL, "");
    } else {
        setLabel(SKILL_LV_BEFORE_LABEL, "");
        setLabel(SKILL_LV_AFTER_LABEL,
                 std::to_string(UnitMixData::levelPlus(data->getLvNowSkill(), data->getUpLvSkill())));
        setLabel(SKILL_LV_UP_LABEL, signedPlus(data->getUpLvSkill()));
    }
    for (const StatRow& stat : kStats) {
        // Compares totals, so the rises of all levels are taken together: HP 100 to 112 over two
        // levels shows "112" and "+12".
        const int was = before.*stat.total;
        const int now = after.*stat.total;
        if (now == was) {
            setLabel(offset(stat.before, kAfter), "");
            setLabel(offset(stat.before, kUp), "");
        } else {
            setLabel(stat.before, "");
            setLabel(offset(stat.before, kAfter), std::to_string(now));
            setLabel(offset(stat.before, kUp), signedPlus(static_cast<long long>(now) - was));
        }
    }
}

void UnitMixResultLayer::onCallbackSkillPlus(engine::Node*) {
    setLabel(LV_PLUS_LABEL, "");
    setLabel(SKILL_LV_PLUS_LABEL, "+1");
}

void UnitMixResultLayer::onCircleStart(engine::Node*) {
    if (parentCircleNode_) parentCircleNode_->setVisible(true);
}

// Maps the callback names used in the layout's timelines to methods. A name not listed gives an
// empty callback.
engine::KeyframeCallback UnitMixResultLayer::onResolveCCBCCCallFuncSelector(engine::RefObject*,
                                                                            const std::string& name) {
    if (name == "onCircleStart") return engine::KeyframeCallback(this, &UnitMixResultLayer::onCircleStart);
    if (name == "onCallbackSkillPlus") return engine::KeyframeCallback(this, &UnitMixResultLayer::onCallbackSkillPlus);
    if (name == "onCallbackUp") return engine::KeyframeCallback(this, &UnitMixResultLayer::onCallbackUp);
    return {};
}

// Returns true at the first name that binds. Sprites and labels are matched through their name
// tables, so a new one needs an entry there at its enum position.
bool UnitMixResultLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    if (bindMember(name, node, "bgNode", bgNode_) || bindMember(name, node, "circleNode", circleNode_) ||
        bindMember(name, node, "expBar", expBar_))
        return true;
    for (int i = 0; i < SPRITE_COUNT; ++i)
        if (bindMember(name, node, kSpriteNames[i], sprites_[i])) return true;
    for (int i = 0; i < LABEL_COUNT; ++i)
        if (bindMember(name, node, kLabelNames[i], labels_[i])) return true;
    return false;
}

void UnitMixResultLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Ends of other nodes' timelines can carry the same names; only this layer's own may move the
    // sequence on.
    if (node == this) {
        const UnitMixData* data = record();
        if (name == "start" || name == "levelup") {
            if (expBar_) {
                // Starts the gauge after "start" and resumes it after each "levelup", since it
                // stops at every full bar.
                expBar_->runAnimation();
            } else if (name == "start") {
                onGaugeAnimationEnd(nullptr);  // nothing to fill
            }
            playSound();
        } else if (name == "skillup" && data) {
            // Either starts the next skill step or, when none is left, runs "end".
            nextSkillUpOrEnd();
            showLvMaxFor(UnitMixData::levelPlus(data->getLvNow(), levelUpCount_));
        } else if (name == "end") {
            updateFinishLoop();
        }
    }
    // Passed up whatever the name and node: UnitMixLayer waits for this layer's "loop" to set its
    // last state.
    passToNearestAncestor(this, name, node);
}
