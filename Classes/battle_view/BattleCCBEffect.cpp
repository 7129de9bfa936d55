/*
 * Plays scene files as battle effects through two objects of one family: the outer effect, which
 * is timed and placed, and the root read from the file, which is its child. A subclass fixes the
 * root class name, and in some cases the path, then calls the loader form of setup, which reads
 * the file while its loader is registered. Placing and mirroring follow, because they need the
 * root. play later shows the root and starts its timeline. A failed read ends in markDead, so code
 * after a set-up has to check ccbLayer_.
 */
#include "battle_view/BattleCCBEffect.h"

#include <cstdio>

#include "app/data/DataConverter.h"
#include "app/data/ResourcePaths.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/gfx/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/text/BitmapFontLabel.h"

using engine::Node;
using engine::RefDict;
using engine::Vec2;

BattleCCBEffect::~BattleCCBEffect() {
    rootLayerCustomClass_.clear();
    executeTimeLine_.clear();
    // The player may be held elsewhere and outlive the root, so its pointer to the root is
    // cleared; a delegate set by someone else in the meantime is left alone.
    if (ccbAnimationManager_ && ccbAnimationManager_->delegate() == ccbLayer_.get())
        ccbAnimationManager_->setDelegate(nullptr);
    if (ccbLayer_) ccbLayer_->removeFromParent(true);
}

void BattleCCBEffect::completedAnimationSequenceNamed(const std::string&) {}

void BattleCCBEffect::runAnimationForTimeLine(const std::string& name) {
    if (!ccbAnimationManager_ || name.empty() || !ccbAnimationManager_->hasTimeline(name)) return;
    ccbAnimationManager_->runTimeline(name);
}

void BattleCCBEffect::setup(RefDict* dictionary, engine::NodeLoader* loader) {
    // The class name has to be set before this call; without it, or without a loader, nothing is
    // set up.
    if (rootLayerCustomClass_.empty() || !loader) return;
    engine::LoaderRegistry::shared().registerLoader(rootLayerCustomClass_, loader);
    // The reading set-up of this class, not the placing one of a subclass.
    BattleCCBEffect::setup(dictionary);
    engine::LoaderRegistry::shared().unregisterLoader(rootLayerCustomClass_);
}

void BattleCCBEffect::setup(RefDict* dictionary) {
    BattleLayerEffect::setup(dictionary);
    // A repeated set-up drops the former root first, so a refused new file does not leave the old
    // picture behind.
    if (ccbLayer_) {
        ccbLayer_->removeFromParent(true);
        ccbLayer_.reset();
        ccbAnimationManager_.reset();
    }
    // A name from a direction file or a configuration is checked before it touches a path.
    if (filepath_.empty() || !isSafeRelativeName(filepath_)) {
        markDead();
        return;
    }
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create(nullptr));
    // The registered loader makes the root; a root of any other family fails the cast and counts
    // as unreadable.
    auto* root = dynamic_cast<BattleCCBEffect*>(reader->read(filepath_));
    if (!root) {
        markDead();
        return;
    }
    ccbAnimationManager_ = reader->timelinePlayer();
    // Timeline ends are reported to the root, not to this outer effect.
    if (ccbAnimationManager_) ccbAnimationManager_->setDelegate(root);
    ccbLayer_ = root;
    addChild(root);
    // Nothing of the file is seen or moves between set-up and play, however long the delay.
    root->setVisible(false);
    root->pauseSchedulerAndActions();
    // Only stored here; play starts it. Without the entry the name is empty and play just shows
    // and resumes the root.
    executeTimeLine_ = dictionary ? DataConverter::toString(dictionary->get("TimeLine")) : std::string();
    if (dictionary && dictionary->has("ParticlePositionType"))
        setParticlePositionTypeOfLayer(DataConverter::toString(dictionary->get("ParticlePositionType")), root);
}

void BattleCCBEffect::play(Node* node) {
    if (ccbLayer_) {
        ccbLayer_->setVisible(true);
        ccbLayer_->resumeSchedulerAndActions();
    }
    runAnimationForTimeLine(executeTimeLine_);
    BattleLayerEffect::play(node);
}

void BattleCCBEffect::mirrorRoot() {
    // Negated rather than set to -1, so the file's own scale survives: 0.5 becomes -0.5. A second
    // call would undo the first.
    if (ccbLayer_) ccbLayer_->setScaleX(-ccbLayer_->getScaleX());
}

// ===== Stage and test

void BattleCCBEffectStage::setup(RefDict* dictionary) {
    setRootLayerCustomClass("BattleCCBEffectStage");
    BattleCCBEffect::setup(dictionary, BattleCCBEffectStageLoader::loader());
    waitFinish_ = false;
    setPosition(Vec2());
    // Numbers from 7 up are the enemy side. With the flip about the root's origin, a point at x
    // 100 goes to -100, and the shift by 640 brings it back into view at 540.
    if (dictionary && DataConverter::toInt(dictionary->get("executor_number")) >= 7 && ccbLayer_ && autoReverseFlag_) {
        mirrorRoot();
        ccbLayer_->setPositionX(640.0f);
    }
}

void BattleCCBTest::setup(RefDict* dictionary) {
    // Path and duration are set before the set-up, which reads the path.
    filepath_ = "ccbi/effects/BuilderEffectTest.ccbi";
    setRootLayerCustomClass("BattleCCBTest");
    setPosition(Vec2());
    duration_ = 5.0f;
    BattleCCBEffect::setup(dictionary, BattleCCBTestLoader::loader());
}

// ===== On a character

bool BattleCCBEffectCharacter::setupOnCharacter(RefDict* dictionary) {
    setRootLayerCustomClass("BattleCCBEffectCharacter");
    // The key says whose number is used, the target's or the executor's, and decides the mirroring
    // below as well.
    std::string key = getCharacterType(dictionary);
    int n = dictionary ? DataConverter::toInt(dictionary->get(key)) : 0;
    BattleCharacterLayer* layer = getCharacterLayer(n);
    if (!layer) {
        // Nothing to stand on: the effect ends before it registers anything.
        BattleLayerEffect::setup(dictionary);
        markDead();
        return false;
    }
    // The centre's height is added to the character's position: a layer at (200, 300) with its
    // centre at y 50 puts the effect at (200, 350).
    setPosition(layer->getPosition() + Vec2(0, layer->getCenterPosition().y));
    BattleCCBEffect::setup(dictionary, BattleCCBEffectCharacterLoader::loader());
    // The picture is flipped for a hit on numbers up to 6 or an act by numbers above 6: target 3
    // and executor 8 are mirrored, target 8 and executor 3 are not.
    bool mirrored = (key == "target_number" && n <= 6) || (key == "executor_number" && n > 6);
    if (ccbLayer_ && autoReverseFlag_ && mirrored) mirrorRoot();
    return true;
}

void BattleCCBEffectCharacter::setup(RefDict* dictionary) { setupOnCharacter(dictionary); }

int BattleCCBFxDamage::gradeOfRarity(int rarity) {
    if (rarity == 3 || rarity == 4) return 2;
    if (rarity == 5 || rarity == 6) return 3;
    return 1;
}

void BattleCCBFxDamage::setup(RefDict* dictionary) {
    // Each missing link, from executor to record to configuration, leaves the name at "None" and
    // so ends in a dead effect rather than an error.
    BattleCharacter* executor =
        dictionary ? getCharacterByNumber(DataConverter::toInt(dictionary->get("executor_number"))) : nullptr;
    Character* record = executor ? executor->getCharacterData() : nullptr;
    BattleAttackTypeConfig* config = nullptr;
    if (record) {
        BattleSystem* system = BattleSystem::existingSystem();
        if (system) config = system->getDataManager()->getAttackTypeConfigByType(record->getAttackType());
    }
    std::string name = "None";
    if (config) {
        const std::vector<std::string>& names = config->getDamageEffectNames();
        size_t n = names.size();
        size_t index = 0;
        if (n > 1) {
            float u = BattleRandom::shared().uniform();
            // The remainder keeps the index inside the list: with 2 names a draw of 0.5 gives 1 +
            // 3 = 4, so index 0. With a single name nothing is drawn from the shared random
            // source.
            index = static_cast<size_t>(1.0f + u * 3.0f * static_cast<float>(n)) % n;
        }
        if (n > 0) name = names[index];
        const std::vector<int>& sounds = config->getDamageEffectSEMapNumbers();
        // The sound shares the name's index; a shorter list falls back to its first entry, so
        // index 2 with two sounds plays sound 0. No sounds give -1.
        mappingNoSE_ = sounds.empty() ? -1 : sounds.size() > index ? sounds[index] : sounds.front();
    }
    int grade = gradeOfRarity(record ? record->getRarity() : 0);
    if (name.empty() || name == "None") {
        // The empty path is what makes the common set-up mark the effect dead; the sound goes with
        // it.
        filepath_.clear();
        mappingNoSE_ = -1;
    } else {
        char path[256];
        // The digit after the name is fixed at 0: a name "abc" at rarity 5 gives
        // "Fx_d_abc0_3.ccbi".
        std::snprintf(path, sizeof path, "ccbi/effects/weapon/Fx_d_%s%d_%d.ccbi", name.c_str(), 0, grade);
        filepath_ = path;
    }
    setupOnCharacter(dictionary);
}

void BattleCCBFxAttributeDamage::setup(RefDict* dictionary) {
    int id = dictionary ? DataConverter::toInt(dictionary->get("id")) : 0;
    BattleCharacter* executor =
        dictionary ? getCharacterByNumber(DataConverter::toInt(dictionary->get("executor_number"))) : nullptr;
    int a = executor ? executor->getAttackAttributeTypePriorityToCommandId(id) : 0;
    // An attribute below 1 counts as 1, for the file and the sound alike. Without an executor the
    // file is therefore "Fx_damage1_1.ccbi".
    if (a < 1) a = 1;
    Character* record = executor ? executor->getCharacterData() : nullptr;
    int grade = BattleCCBFxDamage::gradeOfRarity(record ? record->getRarity() : 0);
    char path[128];
    std::snprintf(path, sizeof path, "ccbi/effects/damage/Fx_damage%d_%d.ccbi", a, grade);
    filepath_ = path;
    mappingNoSE_ = getMappingNoSEByAttackAttribute(a);
    setupOnCharacter(dictionary);
}

void BattleCCBFxAttributeDamage::play(Node* node) {
    if (ccbLayer_) {
        // Only direct children of the root are restarted; an emitter nested deeper keeps its
        // state.
        for (Node* child : ccbLayer_->getChildren())
            if (auto* emitter = dynamic_cast<engine::ParticleEmitter*>(child)) emitter->resetSystem();
    }
    BattleCCBEffect::play(node);
}

void BattleCCBFxMagicSquare::setup(RefDict* dictionary) {
    duration_ = 2.0f;
    filepath_ = "ccbi/effects/magic/Test_Aria.ccbi";
    setupOnCharacter(dictionary);
    // Has to follow the set-up, which puts the effect on its character; a character layer is still
    // required for it to play.
    setPosition(Vec2());
}

// ===== Cut-in scene file

BattleCCBEffectCutin::~BattleCCBEffectCutin() = default;

void BattleCCBEffectCutin::setup(RefDict* dictionary) {
    setRootLayerCustomClass("BattleCCBEffectCutin");
    BattleCCBEffect::setup(dictionary, BattleCCBEffectCutinLoader::loader());
    waitFinish_ = false;
    setPosition(Vec2());
    if (dictionary && DataConverter::toInt(dictionary->get("executor_number")) >= 7 && ccbLayer_ && autoReverseFlag_) {
        mirrorRoot();
        ccbLayer_->setPositionX(640.0f);
    }
}

bool BattleCCBEffectCutin::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, Node* node) {
    // The reader is not given the outer effect, so the members are to be looked for on the root,
    // getCCBLayer().
    if (target != this) return false;
    if (name == "_clippingContents" || name == "_characterNode") {
        SOFT_ASSERT(node != nullptr, "missing cut-in member");
        (name == "_clippingContents" ? clippingContents_ : characterNode_) = node;
        // A known name is reported as handled even when the node was missing or of the wrong kind.
        return true;
    }
    if (name == "_BGSprite") {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        SOFT_ASSERT(sprite != nullptr, "cut-in background is not a sprite");
        bgSprite_ = sprite;
        return true;
    }
    if (name == "_commandName" || name == "_commandShadow") {
        auto* label = dynamic_cast<engine::BitmapFontLabel*>(node);
        SOFT_ASSERT(label != nullptr, "cut-in label is not a bitmap-font label");
        (name == "_commandName" ? commandName_ : commandShadow_) = label;
        return true;
    }
    return false;
}
