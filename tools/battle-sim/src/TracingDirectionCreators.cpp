/*
 * Puts itself in front of the current creators and forwards each request to them, writing a trace
 * line first for createCharacterSerifEffect.
 */
#include "TracingDirectionCreators.h"

#include "battle/BattleCharacter.h"

// current() is read before install replaces it; otherwise previous_ would be this object and each
// call would forward to itself without end.
TracingDirectionCreators::TracingDirectionCreators() : previous_(&current()) { install(this); }

TracingDirectionCreators::~TracingDirectionCreators() {
    // Nested instances must go in reverse order of their making, as each puts back what it found.
    install(previous_ == this ? nullptr : previous_);
}

BattleCharacterMotion* TracingDirectionCreators::createMotionByName(const std::string& name) {
    return previous_->createMotionByName(name);
}

BattleLayerEffect* TracingDirectionCreators::createEffectByName(const std::string& name) {
    return previous_->createEffectByName(name);
}

BattleLayerEffect* TracingDirectionCreators::createEffectByID(int id) { return previous_->createEffectByID(id); }

BattleLayerEffect* TracingDirectionCreators::createCharacterSerifEffect(BattleCharacter* character, float delay,
                                                                        float duration, const std::string& text) {
    if (trace) trace("line executor=" + std::to_string(character ? character->getCharacterNumber() : 0) + " text=" + text);
    return previous_->createCharacterSerifEffect(character, delay, duration, text);
}
