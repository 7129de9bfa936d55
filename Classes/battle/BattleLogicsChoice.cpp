// BattleLogics, second share: which commands an action executes (forced, the unit's
// selection, the enemy's choice under its cost budget, the player-versus-player AI), the
// replacement of useless enemy support commands, the player-versus-player judgement and
// summaries, and the orderings and draws the rules and the pickers share.
#include <algorithm>
#include <cmath>

#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleEnums.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleRandom.h"
#include "battle/BattleStatusEffect.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"
#include "engine/platform/Random48.h"
#include "engine/sched/Clock.h"

using engine::RefArray;
using engine::RefObject;

namespace {

BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }

// Draws come from the one shared BattleRandom, so adding, dropping or reordering a call changes
// which values the later rules receive.
float uniform() { return BattleRandom::shared().uniform(); }

// The casts matter: HP and maximum are divided as floats, so 30 of 120 gives 0.25 and not an
// integer 0. Expects a positive maximum.
float hpShare(const BattleCharacter* c) {
    return static_cast<float>(c->getHP()) / static_cast<float>(c->getHPMax());
}

std::vector<BattleCharacter*> charactersOf(RefArray* array) {
    std::vector<BattleCharacter*> list;
    for (RefObject* o : engine::each(array)) {
        // Entries that are not BattleCharacter are left out here, so positions in the returned
        // list can differ from positions in the array.
        if (auto* c = dynamic_cast<BattleCharacter*>(o)) list.push_back(c);
    }
    return list;
}

RefArray* arrayOf(const std::vector<BattleCharacter*>& list) {
    RefArray* array = RefArray::createWithCapacity(list.size());
    for (BattleCharacter* c : list) array->append(c);
    return array;
}

// Living characters of one type among the whole stage.
RefArray* livingOfType(int type) {
    RefArray* found = RefArray::create();
    for (RefObject* o : engine::each(store()->getAllCharactersOfStage())) {
        // The cast is unchecked, unlike the one in charactersOf, so the stage array must hold
        // nothing but BattleCharacter objects.
        auto* c = static_cast<BattleCharacter*>(o);
        if (c->isAlive() && c->getCharacterType() == type) found->append(c);
    }
    return found;
}

// A negative index or a null array gives null, so callers test the command and not the index. Only
// the lower bound is checked here.
CharacterCommand* commandAt(RefArray* commands, int index) {
    return index < 0 || !commands ? nullptr : commands->atAs<CharacterCommand>(static_cast<size_t>(index));
}

// The same local permutation the runtime gives: the generator reseeded with the second.
template <class T>
void shuffleWithClockSecond(std::vector<T>* values) {
    if (!values || values->empty()) return;
    // The generator is local, so shuffling takes no draw from BattleRandom. Because the seed is
    // the whole second, two shuffles of equally long lists within the same second produce the same
    // permutation.
    engine::Random48 local;
    local.seed(static_cast<long>(engine::Clock::nowSeconds()));
    engine::shuffleIndices(
        values->size(), [values](size_t a, size_t b) { std::swap((*values)[a], (*values)[b]); }, local);
}

}  // namespace

bool BattleLogics::SelectCommandData::init(CharacterCommand* command) {
    command_ = command;
    status_ = COMMAND_SELECT_STATUS_SELECTABLE;
    return true;
}

// ===== Which commands an action executes

void BattleLogics::setExecuteCommandsToActionData(BattleActionData* action, BattleCharacter* character) {
    if (!action || !character) return;
    // Old forced IDs are cleared before the action's own are added, otherwise commands of an
    // earlier forced action would run again. An action that is not forcing leaves the character's
    // list as it is.
    if (action->isForcing()) {
        character->resetCommandIDsOfForce();
        for (int id : action->getForceCommandIDs()) character->addCommandIDOfForce(id);
    }
    // Commands of force come first for both sides. Only when there are none does a unit fall back
    // on its selection, and any other character on choiceCommandForEnemy.
    RefArray* commands = character->getCommandsOfForce();
    if ((!commands || commands->empty()) && character->getCharacterType() == BattleCharacter::CHARACTER_TYPE_UNIT) {
        // The layer manager must refresh the selection before getSelectedCommand reads it. A unit
        // with nothing selected ends up with an empty command array, not a null one.
        BattleSystem::sharedSystem()->getLayerManager()->updateSelectedCommandOfCharacter(
            character->getCharacterNumber());
        commands = RefArray::create();
        if (CharacterCommand* selected = character->getSelectedCommand()) commands->append(selected);
    } else if (!commands || commands->empty()) {
        commands = choiceCommandForEnemy(character);
    }
    action->setCommands(commands);
}

// The key is the command's position in the array, not its ID, so it can be compared with the slot
// numbers the AI returns. Null commands and IDs of 0 or less leave gaps: IDs 5, 0, 7 give the keys
// 0 and 2.
BattleLogics::SelectCommandList BattleLogics::createSelectCommandList(RefArray* commands) {
    SelectCommandList list;
    for (size_t i = 0; commands && i < commands->count(); ++i) {
        auto* command = commands->atAs<CharacterCommand>(i);
        if (command && command->getID() > 0) list[static_cast<int>(i)] = SelectCommandData::create(command);
    }
    return list;
}

// Collects the slots still selectable within the budget. A slot found too dear is marked over cost
// for good, which fits because the caller's budget shrinks from round to round and is never
// refilled.
std::vector<int> BattleLogics::createSelectableCommandNumbers(int budget, SelectCommandList& list) {
    std::vector<int> offered;
    for (auto& entry : list) {
        SelectCommandData* data = entry.second.get();
        if (data->getStatus() != COMMAND_SELECT_STATUS_SELECTABLE) continue;
        if (data->getCommand()->getCost() > budget) {
            data->setStatus(COMMAND_SELECT_STATUS_OVER_COST);
        } else {
            offered.push_back(entry.first);
        }
    }
    // The result is never empty, so the caller can draw from it without a test. Slot 0 is offered
    // even when it is over budget or already selected.
    if (offered.empty()) offered.push_back(0);
    return offered;
}

// Draws the cost budget for one enemy turn. The HP percentage picks the base cost: above 75 the
// first, above 40 the second, otherwise the third, so exactly 75 already uses the second.
int BattleLogics::getUseAttackCost(BattleCharacter* character) {
    Character* record = character->getCharacterData();
    float p = static_cast<float>(character->getHP()) / static_cast<float>(character->getHPMax()) * 100.0f;
    int cost = p > 75.0f ? record->getAttackCost1() : p > 40.0f ? record->getAttackCost2() : record->getAttackCost3();
    int hi = std::max(cost, 1);
    // The lower bound is half the cost, kept between 1 and 3, and the upper bound is the cost but
    // at least 1. A cost of 5 draws from 2 to 5, a cost of 8 from 3 to 8, and a cost of 0 gives 1.
    int lo = static_cast<int>(std::floor(static_cast<float>(cost) * 0.5f));
    lo = std::max(std::min(lo, 3), 1);
    return static_cast<int>(static_cast<float>(lo) + uniform() * static_cast<float>(hi - lo + 1));
}

// Picks commands round by round until the attack count or the budget runs out. Picks are only
// marked in the list and gathered at the end, so a slot picked twice is executed once and the
// result follows the list's order, not the order of picking.
RefArray* BattleLogics::choiceCommandForEnemy(BattleCharacter* character) {
    RefArray* chosen = RefArray::create();
    if (!character) return chosen;
    RefArray* commands = character->getExecutableCommands();
    SelectCommandList list = createSelectCommandList(commands);
    int budget = getUseAttackCost(character);
    int rounds = character->getCharacterData()->getAttackCountMax();
    bool pvp = BattleSystem::sharedSystem()->isPVP();

    for (int round = 0; round < rounds && budget > 0; ++round) {
        std::vector<int> offered = createSelectableCommandNumbers(budget, list);
        // Drawn even in player-versus-player battles, because this pick stands whenever the AI
        // names a slot that has no entry.
        int pick = offered[static_cast<size_t>(drawIndex(static_cast<int>(offered.size())))];
        if (pvp) {
            // Role 1 uses the offensive chooser and role 0 the defensive one. The answer is a slot
            // number that was not checked against the cost budget or the slot's status.
            int ai = getAIRoleType(character) == 1 ? chooseSkillPriorOffense(character, commands)
                                                   : chooseSkillPriorDefense(character, commands);
            // An index without an entry keeps the random pick and costs no MP.
            auto aiEntry = list.find(ai);
            if (aiEntry != list.end()) {
                pick = ai;
                character->useMP(static_cast<float>(aiEntry->second->getCommand()->getLevel()) * 100.0f);
            }
        }
        auto entry = list.find(pick);
        // A pick without an entry, such as slot 0 holding a blank command, uses up the round but
        // leaves the budget alone.
        if (entry == list.end()) continue;
        entry->second->setStatus(COMMAND_SELECT_STATUS_SELECTED);
        // The budget may go below zero here, since the fallback slot and the AI's slot can cost
        // more than what is left. The loop condition then ends the choice.
        budget -= entry->second->getCommand()->getCost();
    }
    for (auto& entry : list) {
        if (entry.second->getStatus() == COMMAND_SELECT_STATUS_SELECTED) chosen->append(entry.second->getCommand());
    }
    return chosen;
}

// ===== Player-versus-player AI

int BattleLogics::getAIRoleType(BattleCharacter* character) {
    RefArray* commands = character ? character->getCharacterData()->getCommands() : nullptr;
    int attacks = 0;
    int others = 0;
    // Slot 0 is left out of the count, and so are blank and empty commands, so only filled slots
    // from 1 on shape the role.
    for (size_t i = 1; commands && i < commands->count(); ++i) {
        auto* c = commands->atAs<CharacterCommand>(i);
        if (!c || c->getID() == CharacterCommand::ID_BLANK || c->getID() == CharacterCommand::ID_EMPTY) continue;
        (c->getType() == COMMAND_TYPE_ATTACK ? attacks : others) += 1;
    }
    int total = attacks + others;
    // With one or two filled slots a single non-attack command already makes the role defensive.
    // With three, one is tolerated and two are not. No filled slots, or more than three, count as
    // offensive.
    if (total == 1 || total == 2) return others == 0 ? 1 : 0;
    if (total == 3) return others <= 1 ? 1 : 0;
    return 1;
}

namespace {

// The first attack index whose predicted hit fells an opponent (lowest HP first) while the
// actor's MP affords the slot; -1 when none.
int finishingBlow(BattleLogics* rules, BattleCharacter* actor, RefArray* commands, RefArray* opponents) {
    int n = commands ? static_cast<int>(commands->count()) : 0;
    // The opponents form the outer loop, so the weakest one is tried against every slot before a
    // stronger one is considered. Slot order only decides between attacks that fell the same
    // opponent.
    for (RefObject* o : *rules->sortByHPNet(opponents)) {
        auto* foe = static_cast<BattleCharacter*>(o);
        for (int i = 0; i < n; ++i) {
            CharacterCommand* command = commandAt(commands, i);
            if (!command || command->getType() != COMMAND_TYPE_ATTACK) continue;
            if (rules->calculateDamageForPicker(command, actor, foe, false) < foe->getHP()) continue;
            // A slot needs 100 MP per index: slot 0 needs none and slot 3 needs 300. When the MP
            // falls short, the search goes on instead of giving up.
            if (actor->getMP() >= static_cast<float>(i * 100)) return i;
        }
    }
    return -1;
}

// The first slot from 1 of one of the types for the first ally passing the HP test whose
// own MP affords it; -1 when none.
template <class HpTest>
int supportFor(RefArray* allies, RefArray* commands, std::initializer_list<int> types, HpTest hpTest) {
    int n = commands ? static_cast<int>(commands->count()) : 0;
    for (RefObject* o : engine::each(allies)) {
        auto* ally = static_cast<BattleCharacter*>(o);
        if (!hpTest(ally)) continue;
        // Slot 0 is never considered for support. Allies form the outer loop, so the order of the
        // array passed in decides who is helped first.
        for (int i = 1; i < n; ++i) {
            CharacterCommand* command = commandAt(commands, i);
            if (!command || std::find(types.begin(), types.end(), command->getType()) == types.end()) continue;
            // The ally's MP, not the actor's.
            if (ally->getMP() >= static_cast<float>(i * 100)) return i;
        }
    }
    return -1;
}

}  // namespace

// Offensive choice for an actor on the enemy side, which is why the living units are its
// opponents. It tries a random slot, then a finishing blow, then the slot matching its rarity, and
// finally slot 0.
int BattleLogics::chooseSkillPriorOffense(BattleCharacter* character, RefArray* commands) {
    RefArray* opponents = livingOfType(BattleCharacter::CHARACTER_TYPE_UNIT);
    engine::SystemRandom& arc4 = engine::SystemRandom::shared();
    // Remainders 0 to 50 pass, which is 51 of 100, so slightly more than half of the choices are a
    // plain random slot that ignores MP.
    if (arc4.next() % 100 <= 50) {
        uint32_t n = commands ? static_cast<uint32_t>(commands->count()) : 0;
        // With nothing to choose from: index 0, which then has no entry, so the random pick stays.
        return n == 0 ? 0 : static_cast<int>(arc4.next() % n);
    }
    int index = finishingBlow(this, character, commands, opponents);
    if (index >= 0) return index;
    // Rarity is capped at 4 and the slot is one below it. Rarity 5 gives k = 4, so 400 MP choose
    // slot 3 and less chooses slot 0. A rarity of 0 would yield -1, which has no entry in the
    // caller's list, so the random pick stays.
    int k = std::min(character->getCharacterData()->getRarity(), 4);
    return character->getMP() >= static_cast<float>(k * 100) ? k - 1 : 0;
}

// Defensive choice for an actor on the enemy side, in fixed order: heal an ally below half HP,
// fell an opponent, use the rarity slot, support an ally above half HP, else slot 0. Unlike the
// offensive choice it starts without a random roll.
int BattleLogics::chooseSkillPriorDefense(BattleCharacter* character, RefArray* commands) {
    // Sorting by HP lets supportFor reach the ally with the least HP first, in the healing step
    // and in the buff step alike.
    RefArray* allies = sortByHPNet(livingOfType(BattleCharacter::CHARACTER_TYPE_ENEMY));
    RefArray* opponents = livingOfType(BattleCharacter::CHARACTER_TYPE_UNIT);
    int index = supportFor(allies, commands, {COMMAND_TYPE_RECOVERY},
                           [](BattleCharacter* a) { return hpShare(a) < 0.5f; });
    if (index >= 0) return index;
    index = finishingBlow(this, character, commands, opponents);
    if (index >= 0) return index;
    int k = std::min(character->getCharacterData()->getRarity(), 4);
    // Returning here means the buff step below is reached only when MP is short of the rarity
    // slot. With rarity 3 that is any MP under 300.
    if (character->getMP() >= static_cast<float>(k * 100)) return k - 1;
    index = supportFor(allies, commands, {COMMAND_TYPE_BUFF, COMMAND_TYPE_DEBUFF},
                       [](BattleCharacter* a) { return hpShare(a) > 0.5f; });
    return index >= 0 ? index : 0;
}

// ===== Useless support commands

void BattleLogics::replaceActionDataIfNecessary(BattleActionData* action, BattleCharacter* character) {
    if (!action || !character) return;
    BattleDataManager* data = store();
    for (int id : action->getActionIds()) {
        CharacterCommand* command = action->getCommand(id);
        RefArray* results = action->getResults(id);
        if (!command || !results) continue;
        // Reset for each action ID, so one useless command does not condemn the next. A command
        // whose targets cannot be found stays in place.
        bool useless = false;
        for (RefObject* o : *results) {
            auto* result = dynamic_cast<BattleActionResultData*>(o);
            BattleCharacter* target = result ? data->getCharacterByNumber(result->getTargetNumber()) : nullptr;
            if (!target) continue;
            switch (command->getType()) {
                // A debuff command counts as useless on a target that carries no buff, while a
                // buff command is useless on a target that already has that same type.
                case COMMAND_TYPE_DEBUFF: useless = !target->isAddedBuffEffect(); break;
                case COMMAND_TYPE_BUFF:
                    useless = target->isAddedBuffEffect(command->getAdditionalBuffEffectType());
                    break;
                case COMMAND_TYPE_RECOVERY:
                    // Healing aimed at all targets is never replaced. Any other healing is useless
                    // from 50 percent HP upward: 50 of 100 is replaced, 49 of 100 is kept.
                    useless = command->getTarget() != COMMAND_TARGET_ALL &&
                              static_cast<float>(target->getHP()) / static_cast<float>(target->getHPMax()) * 100.0f >=
                                  50.0f;
                    break;
                case COMMAND_TYPE_STATUS_RECOVERY: useless = !target->isAddedAbnormalEffect(); break;
                default: break;
            }
            // The first target found useless decides for the whole command. Without this break a
            // later target would overwrite the verdict.
            if (useless) break;
        }
        if (!useless) continue;
        // The old action is invalidated before the replacement is looked up, so a character
        // without a command in slot 0 loses the action and gets nothing in its place.
        action->setToInvalidOfActionStatusByID(id);
        CharacterCommand* attack = character->getCommand(0);
        if (!attack) continue;
        RefArray* replacement = RefArray::create();
        replacement->append(attack);
        // setCommands hands back the IDs of the new actions, and these still need targets and
        // results of their own before they can be carried out.
        for (int newId : action->setCommands(replacement)) setTargetsAndResultsByActionID(newId, action, character);
    }
}

// ===== Player-versus-player judgement and summaries

int BattleLogics::judgeResultOfPVP() {
    // Compares the sides on HP percentage, damage taken and number of living members, with one
    // point for each comparison won. A tie gives neither side a point.
    BattleDataManager* data = store();
    RefArray* party = data->getUnits();
    RefArray* foes = data->getEnemiesOfStage();
    int ours = 0;
    int theirs = 0;
    auto score = [&](double mine, double other) {
        if (mine > other) ++ours;
        if (mine < other) ++theirs;
    };
    score(calculateHPPercentageOfCharacters(party), calculateHPPercentageOfCharacters(foes));
    // The side that dealt more damage scores: the foes took more than the party.
    score(calculateTotalDamageOfCharacters(foes), calculateTotalDamageOfCharacters(party));
    RefArray* partyAlive = data->getUnitsByAlive();
    RefArray* foesAlive = data->getEnemiesByAliveOfStage();
    score(partyAlive ? static_cast<double>(partyAlive->count()) : 0.0,
          foesAlive ? static_cast<double>(foesAlive->count()) : 0.0);
    // Equal points favour the party, so 1 to 1 or 0 to 0 returns 1. Only more points for the foes
    // return 9.
    return ours >= theirs ? 1 : 9;
}

// Divides the summed HP by the summed maximum, so characters with large maxima weigh more. 100 of
// 1000 together with 100 of 100 gives 200 of 1100, about 18 percent, not the average of 55.
float BattleLogics::calculateHPPercentageOfCharacters(RefArray* characters) {
    long long hp = 0;
    long long hpMax = 0;
    for (BattleCharacter* c : charactersOf(characters)) {
        hp += c->getHP();
        hpMax += c->getHPMax();
    }
    if (hp <= 0 || hpMax <= 0) return 0.0f;
    return static_cast<float>(hp) / static_cast<float>(hpMax) * 100.0f;
}

int BattleLogics::calculateTotalDamageOfCharacters(RefArray* characters) {
    long long total = 0;
    for (BattleCharacter* c : charactersOf(characters)) total += c->getTotalDamageOfStage();
    // The sum is kept in 64 bits and capped at the largest int, so a huge total cannot wrap around
    // to a negative number.
    return static_cast<int>(std::min<long long>(total, INT32_MAX));
}

int BattleLogics::calculateRemainingHPOfCharacters(RefArray* characters) {
    long long total = 0;
    for (BattleCharacter* c : charactersOf(characters)) total += c->getHP();
    return static_cast<int>(std::min<long long>(total, INT32_MAX));
}

// Writes one digit per character in array order after the leading mark: three characters with the
// middle one dead give #101, and no characters give just the mark.
std::string BattleLogics::convertToStringOfCharactersViableStatus(RefArray* characters) {
    std::string text = "#";
    for (BattleCharacter* c : charactersOf(characters)) text += c->isAlive() ? '1' : '0';
    return text;
}

// ===== Ordering and draws

RefArray* BattleLogics::sortByHPNet(RefArray* characters) {
    std::vector<BattleCharacter*> list = charactersOf(characters);
    // The stable sort keeps characters with equal HP in their incoming order, so the first of them
    // wins wherever a caller takes the first match. The sorted result is a new array and the input
    // keeps its order.
    std::stable_sort(list.begin(), list.end(),
                     [](BattleCharacter* a, BattleCharacter* b) { return a->getHP() < b->getHP(); });
    return arrayOf(list);
}

RefArray* BattleLogics::sortByHPRate(RefArray* characters) {
    auto share = [](BattleCharacter* c) {
        // HP of 0 or less is answered before the division. Zero divided by a zero maximum would be
        // NaN, which breaks the ordering the sort relies on.
        return c->getHP() <= 0 ? 0.0f : static_cast<float>(c->getHP()) / static_cast<float>(c->getHPMax()) * 100.0f;
    };
    std::vector<BattleCharacter*> list = charactersOf(characters);
    std::stable_sort(list.begin(), list.end(),
                     [&share](BattleCharacter* a, BattleCharacter* b) { return share(a) < share(b); });
    return arrayOf(list);
}

RefArray* BattleLogics::sortObjectsByWait(RefArray* characters) {
    std::vector<BattleCharacter*> list = charactersOf(characters);
    std::stable_sort(list.begin(), list.end(), BattleCharacter::compareMyDataPredicate);
    return arrayOf(list);
}

// Draws a key with a chance in proportion to its rate. The rates need not add up to 100, since the
// draw is scaled to their sum. An empty map gives 0.
int BattleLogics::randomChoiceFromRate(const std::map<int, float>& rates) {
    if (rates.empty()) return 0;
    float sum = 0.0f;
    for (const auto& entry : rates) sum += entry.second;
    // With rates of 30 and 70 the sum is 100. A draw of 0.25 gives 25, which the first entry
    // covers, while 0.5 gives 50 and needs the running total of 100, so the second key is
    // returned.
    float r = std::floor(1.0f + uniform() * (sum - 1.0f));
    float running = 0.0f;
    for (const auto& entry : rates) {
        running += entry.second;
        if (running >= r) return entry.first;
    }
    // Reached when rounding in the float sums leaves the running total just under r, in which case
    // the last key is taken.
    return rates.rbegin()->first;
}

std::map<int, float> BattleLogics::getRatesForUniform(RefArray* characters) {
    std::map<int, float> rates;
    std::vector<BattleCharacter*> list = charactersOf(characters);
    for (BattleCharacter* c : list) {
        // Four characters get 25 each. An empty list never enters the loop, so there is no
        // division by zero and the map stays empty.
        rates[static_cast<int>(c->getCharacterNumber())] = 100.0f / static_cast<float>(list.size());
    }
    return rates;
}

float BattleLogics::wait(float low, float high) { return BattleRandom::shared().between(low, high); }

void BattleLogics::shuffleVector(std::vector<int>* values) { shuffleWithClockSecond(values); }

void BattleLogics::shuffleVector(std::vector<float>* values) { shuffleWithClockSecond(values); }

RefArray* BattleLogics::shuffleObjects(RefArray* objects) {
    // A null input gives a new empty array and an empty one gives a copy, so callers receive an
    // array here too and need no null test.
    if (!objects || objects->empty()) return objects ? objects->shallowCopy() : RefArray::create();
    std::vector<int> order(objects->count());
    // The positions are shuffled instead of the objects, which lets the int version of
    // shuffleVector do the work. The input array is only read.
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    shuffleVector(&order);
    RefArray* shuffled = RefArray::createWithCapacity(order.size());
    for (int i : order) shuffled->append(objects->at(static_cast<size_t>(i)));
    return shuffled;
}

// ===== Offered, not called by the battle flow

std::vector<int> BattleLogics::getEnemyCommandRateByCost(int cost) {
    switch (cost) {
        case 1: return {80, 20, 0, 0};
        case 2: return {75, 5, 20, 0};
        case 3: return {75, 5, 3, 20};
        case 4: return {80, 2, 3, 15};
        case 5: return {90, 2, 3, 5};
        default: return {0, 0, 0, 0};
    }
}

std::map<int, int> BattleLogics::getEnemyAttackCostByBattleCharacter(BattleCharacter* character) {
    // Rows are chosen by attack cost and columns stand for the costs 1, 2 and so on. Each row adds
    // up to 100 and is as long as its cost, so no draw exceeds the attack cost. At cost 3 a
    // healthy character has 80 for cost 2 and 20 for cost 3, and a hurt one has 20 and 80.
    static const std::vector<int> kHealthy[] = {{100}, {60, 40}, {0, 80, 20}, {0, 40, 40, 20}, {0, 10, 70, 20, 0}};
    static const std::vector<int> kHurt[] = {{100}, {20, 80}, {0, 20, 80}, {0, 20, 20, 60}, {0, 0, 20, 40, 40}};
    std::map<int, int> rates;
    if (!character) return rates;
    int cost = character->getCharacterData()->getAttackCost1();
    // The tables cover costs 1 to 5 only. Anything else returns an empty map, which
    // choiceAttackCostForEnemy turns into 0.
    if (cost < 1 || cost > 5) return rates;
    const std::vector<int>& row = (hpShare(character) >= 0.5f ? kHealthy : kHurt)[cost - 1];
    for (size_t i = 0; i < row.size(); ++i) rates[static_cast<int>(i) + 1] = row[i];
    return rates;
}

int BattleLogics::choiceAttackCostForEnemy(BattleCharacter* character) {
    std::map<int, int> rates = getEnemyAttackCostByBattleCharacter(character);
    if (rates.empty()) return 0;
    // The roll starts at 1, so a leading entry with weight 0 can never match. With weights of 20
    // and 80, a roll of 20 gives cost 1 and 21 gives cost 2.
    int roll = static_cast<int>(1.0f + uniform() * 100.0f);
    int running = 0;
    for (const auto& entry : rates) {
        running += entry.second;
        if (roll <= running) return entry.first;
    }
    return rates.rbegin()->first;
}

// Rates a unit as a target for the actor, from 1 to 9: up to 4 points for low HP, 3 for attribute
// affinity and 2 for a negative effect sum. A unit at 40 percent HP with affinity 150 and effects
// of -60 scores 3 + 3 + 2 = 8.
int BattleLogics::calculateUEByCharacter(BattleCharacter* unit, BattleCharacter* actor) {
    if (!unit || !actor) return 0;
    float share = hpShare(unit);
    int score = share <= 0.1f ? 4 : share <= 0.5f ? 3 : share <= 0.75f ? 2 : 1;
    float affinity =
        getRateByAttributes(actor->getCharacterData()->getAttribute(), unit->getCharacterData()->getAttribute());
    // The rates are compared exactly, so any value other than 150, 100 or 50 adds no points.
    score += affinity == 150.0f ? 3 : affinity == 100.0f ? 2 : affinity == 50.0f ? 1 : 0;
    int buffs = 0;
    for (RefObject* o : engine::each(unit->getBuffEffects())) {
        buffs += static_cast<BattleStatusEffect*>(o)->getEffectValue();
    }
    score += buffs < -50 ? 2 : buffs <= 0 ? 1 : 0;
    return score;
}

float BattleLogics::calculateTEByTeam() {
    BattleDataManager* data = store();
    BattleActionData* head = data->getActionQueue()->getCurrentQueue();
    BattleCharacter* actor = head ? data->getCharacterByNumber(head->getActionCharaNumber()) : nullptr;
    std::vector<BattleCharacter*> living = charactersOf(data->getUnitsByAlive());
    if (!actor || living.empty()) return 0.0f;
    int sum = 0;
    for (BattleCharacter* unit : living) sum += calculateUEByCharacter(unit, actor);
    // 9 is the highest score calculateUEByCharacter can give, so this is the share of the possible
    // maximum. Two units scoring 8 and 4 give 12 of 18, about 67.
    return static_cast<float>(sum) / (9.0f * static_cast<float>(living.size())) * 100.0f;
}

std::map<int, float> BattleLogics::getRatesForCharacterPositionNum(RefArray* characters) {
    std::vector<BattleCharacter*> list = charactersOf(characters);
    // The first character decides the type for the whole list, so a list should not mix sides. An
    // empty list counts as units.
    int type = !list.empty() && !list.front()->isUnit() ? BattleCharacter::CHARACTER_TYPE_ENEMY
                                                       : BattleCharacter::CHARACTER_TYPE_UNIT;
    std::map<int, float> rates = store()->getRatesForCharacterNum(type);
    for (BattleCharacter* c : list) {
        // Overwrites the rates from the data manager for the listed characters only. Entries for
        // other numbers stay in the map.
        rates[static_cast<int>(c->getCharacterNumber())] = static_cast<float>(c->getTargetRate());
    }
    return rates;
}

std::vector<float> BattleLogics::createShuffledVector(float value, int count) {
    if (count <= 0) return {value};
    std::vector<float> values;
    // Even steps starting at 0, with the value itself not among them: 10 in 4 steps gives 0, 2.5,
    // 5 and 7.5 before shuffling.
    for (int i = 0; i < count; ++i) values.push_back(static_cast<float>(i) * value / static_cast<float>(count));
    shuffleVector(&values);
    return values;
}

// Despite the name there is no ordering by any property: the characters come back in clock-seeded
// random order.
RefArray* BattleLogics::sortStandByCharacters(RefArray* characters) { return shuffleObjects(characters); }
