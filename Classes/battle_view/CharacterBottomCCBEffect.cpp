/*
 * Stands a scene-file child at a character's feet, with a strong-attack variant that picks the
 * file and sound from the executor's attack attribute. The variant writes its choice into the
 * dictionary and then runs the plain set-up on it, and play() starts the child from that data.
 */
#include "battle_view/CharacterBottomCCBEffect.h"

#include "app/data/DataConverter.h"
#include "battle/BattleCharacter.h"
#include "battle_view/BattleCCBEffectCreator.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleEffectValues.h"

using engine::RefDict;
using engine::Vec2;

void CharacterBottomCCBEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_CHARACTER_BOTTOM_CCB;
    BattleLayerEffect::setup(dictionary);
    // getCharacterType() yields the key under which the character's number is stored; without a
    // dictionary the number is 0.
    int n = dictionary ? DataConverter::toInt(dictionary->get(getCharacterType(dictionary))) : 0;
    setPosition(getPositionCharacterUnderFoot(n));
}

void CharacterBottomCCBEffect::play(engine::Node* node) {
    BattleCCBEffectCreator::executeCharacterChild(this, false);
    BattleLayerEffect::play(node);
}

void CommandStrongAttackEffect::setup(RefDict* dictionary) {
    BattleCharacter* executor =
        dictionary ? getCharacterByNumber(DataConverter::toInt(dictionary->get("executor_number"))) : nullptr;
    int a = executor ? executor->getAttackAttributeType() : 0;
    static const char* kFiles[] = {"10011.ccbi", "10011.ccbi", "10012.ccbi", "10013.ccbi",
                                   "10014.ccbi", "10015.ccbi", "10016.ccbi"};
    // Attributes 0 and 1 share 10011.ccbi, while 4 gives 10014.ccbi.
    std::string file = a >= 0 && a <= 6 ? kFiles[a] : "";
    if (dictionary) {
        // Written into the caller's dictionary: the scene-file child reads it from there.
        BattleEffectValues::noteWrittenInto(dictionary, "strong attack");
        BattleEffectValues::setText(dictionary, "Filepath", "ccbi/effects/command/" + file);
        BattleEffectValues::setNumber(dictionary, "SEMappingNo", getMappingNoSEByAttackAttribute(a));
        BattleEffectValues::setNumber(dictionary, "SEDelay", 0);
    }
    CharacterBottomCCBEffect::setup(dictionary);
    // Set after the parent's set-up, which would otherwise leave its own id here.
    id_ = EFFECT_ID_COMMAND_STRONG_ATTACK;
    filepath_ = "comand_strong_attack";
}
