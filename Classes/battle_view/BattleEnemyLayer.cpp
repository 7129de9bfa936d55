/*
 * Plays an enemy's entrance and its death. The entrance turns one timeline dictionary into two
 * sequences that run side by side, one on the entrance sprite and one on the skeleton. The death
 * queues a particle, the drops and a sound; after that, two flags and the particle's tag tell
 * isPlayingDead whether it is still going on, and that query also closes the death once the
 * particle is gone.
 */
#include "battle_view/BattleEnemyLayer.h"

#include <vector>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleActionDirector.h"
#include "battle_view/BattleCharacterDropItemLayer.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Fade.h"
#include "engine/action/Parallel.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/gfx/Sprite.h"

using engine::FiniteTimeAction;

void BattleEnemyLayer::actionWithDic(engine::RefDict* data) {
    if (!isEnable()) return;
    engine::Node* skeleton = getSkeletonLayer();
    // The scale is read before the height is set to 0, because the later steps work from these
    // values and enemy_normal returns to them.
    const float sx = skeleton->getScaleX();
    const float sy = skeleton->getScaleY();
    skeleton->setScaleY(0);
    setVisible(true);
    // One draw serves both sequences, so the sprite and the skeleton are late by the same amount.
    const float r = BattleRandom::shared().uniform() * 0.25f;

    // Made on the first entrance and reused afterwards. If the picture cannot be loaded, an empty
    // sprite stands in, so the calls below still have an object to work on.
    if (!entranceSprite_) {
        entranceSprite_ = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", "enemy_in.png"));
        if (!entranceSprite_) entranceSprite_ = engine::Sprite::create();
        addChild(entranceSprite_);
    }
    entranceSprite_->setAnchorPoint(engine::Vec2(0.5f, 0));
    entranceSprite_->setScale(0);

    auto* actions = data ? dynamic_cast<engine::RefDict*>(data->get("actions")) : nullptr;
    if (!actions) return;
    std::vector<FiniteTimeAction*> sprite;
    // The timeline holds times from the start, while actions need durations, so each step lasts
    // the difference from the one before. With enemy_mini at 0.3, enemy_view_effect_end at 0.5 and
    // r at 0.1, the sprite waits 0.4 s and then grows and fades for 0.2 s.
    float prev = 0;
    for (const auto& entry : *actions) {
        const float time = DataConverter::toFloat(entry.second);
        if (entry.first == "enemy_mini") {
            const float t = time - prev + r;
            // The sound gets the same delay as the sprite, so it starts as the wait ends.
            if (BattleSystem* system = BattleSystem::existingSystem()) {
                system->soundEffectPlayWithDelayAndFilepath(t, "sounds/app/se/enemy_app.mp3");
            }
            sprite.push_back(engine::Delay::create(t));
            prev = time;
        } else if (entry.first == "enemy_view_effect_end") {
            const float t = time - prev;
            sprite.push_back(engine::Parallel::create(
                {engine::Scale::createTo(t, 1.0f), engine::Fade::createOut(t),
                 engine::CallBack::create(this, [this](engine::Node*) { setHide(true); })}));
            prev = time;
        } else if (entry.first == "end") {
            prev = time;
        }
    }
    if (!sprite.empty()) entranceSprite_->runAction(engine::Sequence::create(sprite));

    std::vector<FiniteTimeAction*> body;
    // The skeleton's sequence counts from zero again. A name that a pass does not handle leaves
    // prev alone, so the next handled step also spans that name's time.
    prev = 0;
    for (const auto& entry : *actions) {
        const float time = DataConverter::toFloat(entry.second);
        if (entry.first == "enemy_view_start") {
            body.push_back(engine::Delay::create(time - prev + r));
            body.push_back(engine::CallBack::create(this, [this](engine::Node*) { setHide(true); }));
            // A duration of 0 applies the stretched shape at once. For a skeleton at scale 1 the
            // steps run from 0.1 by 5 to 0.1 by 0.1 and then to 1 by 1.
            body.push_back(engine::Scale::createTo(0, sx * 0.1f, sy * 5.0f));
            prev = time;
        } else if (entry.first == "enemy_mini") {
            body.push_back(engine::Scale::createTo(time - prev, sx * 0.1f, sy * 0.1f));
            prev = time;
        } else if (entry.first == "enemy_normal") {
            body.push_back(engine::Scale::createTo(time - prev, sx, sy));
            prev = time;
        } else if (entry.first == "end") {
            prev = time;
        }
    }
    if (!body.empty()) skeleton->runAction(engine::Sequence::create(body));
}

void BattleEnemyLayer::startDeadAnimation() {
    playingDead_ = true;
    // Clears what an earlier death left behind; an old particle with the same tag would otherwise
    // be taken for this one.
    removeParticle();
    if (engine::ParticleEmitter* particle = engine::ParticleEmitter::create("particles/dead_soul_2.plist")) {
        runAction(engine::Sequence::create(
            {engine::Delay::create(0.2f),
             engine::CallBack::create(
                 this, [this, particle](engine::Node*) { addParticleChild(particle); }, particle)}));
    } else {
        // Nothing to wait for: the death counts as shown.
        particleAdded_ = true;
    }
    BattleCharacter* enemy = getCharacter();
    BattleCharacterDropItemLayer* drops = getDropItemLayer();
    if (enemy && drops) {
        drops->addDropDataWithPlay(BattleActionDirector::createSilverCoinDropEffect(enemy));
        drops->addDropDataWithPlay(BattleActionDirector::createManaDropEffect(enemy));
        if (engine::RefDict* box = BattleActionDirector::createTresureBoxDropEffect(enemy)) drops->addDropDataWithPlay(box);
    }
    if (BattleSystem* system = BattleSystem::existingSystem()) {
        system->soundEffectPlayWithDelayAndFilepath(0, "sounds/app/se/dead.mp3");
    }
}

void BattleEnemyLayer::addParticleChild(engine::ParticleEmitter* particle) {
    if (!particle) return;
    particleAdded_ = true;
    particle->setTag(kDeathParticleTag);
    particle->resetSystem();
    // The removal is also the signal that the death is over, as isPlayingDead looks for the tagged
    // child. A particle that stayed would keep the death playing.
    particle->setAutoRemoveOnFinish(true);
    addChild(particle);
}

void BattleEnemyLayer::removeParticle() {
    particleAdded_ = false;
    removeChildByTag(kDeathParticleTag);
}

// The death plays while the particle is still waiting for its 0.2 s delay, and then for as long as
// the tagged child exists. The first call after that clears the flags, so this query changes
// state. If no particle could be created, particleAdded_ is already true with no child, and the
// first call ends the death.
bool BattleEnemyLayer::isPlayingDead() {
    if (!playingDead_) return false;
    if (!particleAdded_) return true;
    if (getChildByTag(kDeathParticleTag)) return true;
    finishDeadAnimation();
    return false;
}

void BattleEnemyLayer::finishDeadAnimation() {
    playingDead_ = false;
    particleAdded_ = false;
}

// The coin total is the character data's point value, or 0 without a character or its data.
int BattleEnemyLayer::getTotalNumberBySilverCoin() const {
    Character* data = getCharacter() ? getCharacter()->getCharacterData() : nullptr;
    return data ? data->getPoint() : 0;
}

int BattleEnemyLayer::getTotalNumberByMana() const {
    Character* data = getCharacter() ? getCharacter()->getCharacterData() : nullptr;
    return data ? data->getMana() : 0;
}

int BattleEnemyLayer::getTotalNumberByTresureBox() const {
    Character* data = getCharacter() ? getCharacter()->getCharacterData() : nullptr;
    // An item id of 0 means no drop; any other id counts as one box.
    return data && data->getDropItemID() != 0 ? 1 : 0;
}
