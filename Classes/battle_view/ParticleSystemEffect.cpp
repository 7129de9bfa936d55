/*
 * Plays one particle file as a battle effect. The shared setup builds the emitter stopped and adds
 * it to the layer; play restarts it and applies the colours of the set-up data. The subclasses
 * store their file, and some a duration, before calling the shared setup, which builds the emitter
 * from the one and may replace the other. What they change on the emitter or the position comes
 * after that call.
 */
#include "battle_view/ParticleSystemEffect.h"

#include <algorithm>

#include "app/data/DataConverter.h"
#include "app/data/ResourcePaths.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleRandom.h"
#include "engine/gfx/ParticleEmitter.h"

using engine::Node;
using engine::RefDict;

// Red sits in the lowest byte: 0x336699 gives r 0.6, g 0.4 and b 0.2.
engine::RgbaF ParticleSystemEffect::colorFromHexRGB(unsigned value) {
    engine::RgbaF c;
    c.r = static_cast<float>(value & 0xFF) / 255.0f;
    c.g = static_cast<float>((value >> 8) & 0xFF) / 255.0f;
    c.b = static_cast<float>((value >> 16) & 0xFF) / 255.0f;
    c.a = 1.0f;
    return c;
}

void ParticleSystemEffect::setup(RefDict* dictionary) {
    BattleLayerEffect::setup(dictionary);
    // Reset after the base setup, so whatever that left in these two does not survive.
    filepathSE_.clear();
    waitFinish_ = false;
    // A repeated setup drops the former emitter first, or both would stay on the layer.
    if (particleSystem_) {
        particleSystem_->removeFromParent(true);
        particleSystem_.reset();
    }
    engine::ParticleEmitter* system =
        isSafeRelativeName(filepath_) ? engine::ParticleEmitter::create(filepath_) : nullptr;
    if (system) {
        system->setPosition(engine::Vec2());
        system->setPositionType(engine::ParticleEmitter::PositionType::FREE);
        // A duration of 0 or below in the file leaves the one already set.
        if (system->getDuration() > 0) duration_ = system->getDuration();
        system->setAutoRemoveOnFinish(true);
        // Keeps the emitter from emitting until play calls resetSystem.
        system->stopSystem();
        addChild(system);
        particleSystem_ = system;
    }
    if (dictionary && dictionary->has("ParticlePositionType"))
        setParticlePositionTypeOfLayer(DataConverter::toString(dictionary->get("ParticlePositionType")), this);
}

void ParticleSystemEffect::play(Node* node) {
    if (particleSystem_) {
        particleSystem_->resetSystem();
        if (setupData_) {
            // A colour missing from the data leaves the emitter's own, such as the one the slash
            // drew in its setup.
            if (auto* c = setupData_->getAs<engine::RefArray>("StartColorRGBA"))
                particleSystem_->setStartColor(convertColorRGBA(c));
            if (auto* c = setupData_->getAs<engine::RefArray>("EndColorRGBA"))
                particleSystem_->setEndColor(convertColorRGBA(c));
        }
    }
    BattleLayerEffect::play(node);
}

void ParticleEffectSlash::setup(RefDict* dictionary) {
    id_ = 31;
    filepath_ = "particles/attack_slash.plist";
    duration_ = 0.5f;
    ParticleSystemEffect::setup(dictionary);
    auto* character = dictionary ? dictionary->getAs<BattleCharacter>("character_data") : nullptr;
    if (character && character->getCharacterType() == BattleCharacter::CHARACTER_TYPE_UNIT) setScaleX(-1.0f);
    // A draw of 0.6 gives index 2, blue; a draw of 1.0 gives 4, cut to 3, green.
    static const engine::RgbaF kColors[] = {
        {1, 1, 1, 200.0f / 255.0f}, {1, 0, 0, 200.0f / 255.0f}, {0, 0, 1, 200.0f / 255.0f}, {0, 1, 0, 200.0f / 255.0f}};
    // u may reach 1.0 for the largest raw draws.
    int index = std::min(static_cast<int>(BattleRandom::shared().uniform() * 4.0f), 3);
    // The draw above is made even without an emitter, so the shared random sequence moves on
    // either way.
    if (particleSystem_) {
        particleSystem_->setStartColor(kColors[index]);
        particleSystem_->setEndColor(kColors[index]);
    }
}

void ParticleEffectExplosion::setup(RefDict* dictionary) {
    id_ = 32;
    filepath_ = "particles/explosion_dome.plist";
    ParticleSystemEffect::setup(dictionary);
}

void ParticleEffectExplosion::execute(Node* node) {
    if (!node) return;
    ParticleSystemEffect::execute(node);
    // Placed after the shared execute so that this position stands: a node 200 wide gives (100,
    // 0).
    setPosition(engine::Vec2(node->getContentSize().width / 2, 0));
    if (particleSystem_) particleSystem_->setScale(2.0f);
}

void ParticleEffectFlareWide::setup(RefDict* dictionary) {
    id_ = 33;
    filepath_ = "particles/flare_wide.plist";
    ParticleSystemEffect::setup(dictionary);
}

void ParticleEffectFlareWide::execute(Node* node) {
    if (!node) return;
    ParticleSystemEffect::execute(node);
    setPosition(engine::Vec2(node->getContentSize().width / 2, 0));
}

void ParticlePoison::setup(RefDict* dictionary) {
    id_ = 36;
    filepath_ = "particles/poison.plist";
    duration_ = 1.5f;
    ParticleSystemEffect::setup(dictionary);
    int n = dictionary ? DataConverter::toInt(dictionary->get("target_number")) : 0;
    // Set after the shared setup, so this position replaces the one from there.
    setPosition(getPositionCharacterUnderFoot(n));
}

void ParticleDamageFireBall1::setup(RefDict* dictionary) {
    filepath_ = "particles/damage_fire_ball_1.plist";
    // A preset only: the shared setup replaces it when the file has a duration above 0.
    duration_ = 5.0f;
    ParticleSystemEffect::setup(dictionary);
    waitFinish_ = false;
}

void ParticleDamageFireBall2::setup(RefDict* dictionary) {
    filepath_ = "particles/damage_fire_ball_2.plist";
    duration_ = 5.0f;
    ParticleSystemEffect::setup(dictionary);
    waitFinish_ = false;
}
