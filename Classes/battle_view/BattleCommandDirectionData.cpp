/*
 * Turns a command's results and its direction file into a queue of presentation steps, each a list
 * holding one record per target. The results are first reduced to tables by target number: damage
 * pieces, critical flags and HP and MP drops, all read by the same index. The steps are then
 * walked in file order behind a generated opening step, and every damage block takes the next
 * unused piece of its target. Cursors that outlive a single step keep that place, so the order of
 * steps decides which piece appears where. Faulty steps or blocks are reported in development
 * builds and skipped, and the rest still plays.
 */
#include "battle_view/BattleCommandDirectionData.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleEnums.h"
#include "battle/BattleLogics.h"
#include "battle/BattleResultDropItemData.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "battle_view/DirectionData.h"
#include "engine/platform/Log.h"

namespace {

const char* const kLogTag = "BattleDirections";

// The longest int takes 11 characters, which makes 26 with the folder and extension, so the buffer
// always holds the whole name.
std::string directionFileName(int effectFileId) {
    char name[48];
    std::snprintf(name, sizeof name, "commands/%d.plist", effectFileId);
    return name;
}

// Step values are made as strings because applyStepKeys accepts flags such as "WaitFinish" only as
// a StringValue and ignores other types.
engine::StringValue* text(const char* value) { return engine::StringValue::create(value); }

// The step that opens every command: its name in a balloon (not waited for) up to level 2,
// a cut-in (waited for) from level 3.
engine::RefDict* openingStep(CharacterCommand* command, const std::string& name) {
    engine::RefDict* effect = engine::RefDict::create();
    engine::RefDict* step = engine::RefDict::create();
    // Levels 1 and 2 take the balloon and leave the wait flag at "no". From level 3 on the step
    // sets no "WaitFinish" key, so the record keeps its own default.
    if (command->getLevel() <= 2) {
        effect->set("Name", text("serif_character"));
        effect->set("CommandName", engine::StringValue::create(name.empty() ? "Attack!" : name));
        effect->set("Delay", text("0"));
        effect->set("Duration", text("2.0"));
        step->set("Effect", effect);
        step->set("WaitFinish", text("no"));
    } else {
        effect->set("Name", text("cutin_v3_character"));
        effect->set("CommandName", engine::StringValue::create(name.empty() ? "CutIn-V3" : name));
        effect->set("Delay", text("0"));
        step->set("Effect", effect);
    }
    // The step carries no "TargetID", so it is treated like a file step for the first target and
    // is dropped when the command has no targets.
    return step;
}

// Uses the rules of the running battle when there are some. Otherwise it makes a temporary rules
// object, held by the RefPtr until the division is done, so directions can also be built outside a
// battle.
std::vector<int> divide(int value, int parts) {
    BattleSystem* system = BattleSystem::existingSystem();
    if (system && system->getLogics()) return system->getLogics()->divideValueByCount(value, parts, true);
    engine::RefPtr<BattleLogics> rules = BattleLogics::create();
    return rules->divideValueByCount(value, parts, true);
}

}  // namespace

engine::RefDict* BattleCommandDirectionData::loadDirectionData(int effectFileId) {
    return ResourcesManager::loadPlist(directionFileName(effectFileId));
}

void BattleCommandDirectionData::problem(const std::string& what) const {
#ifdef VQ_DEV_TOOLS
    // One line per file and problem per battle: the same command plays many times.
    static unsigned generation = 0;
    // Both statics are shared by all instances, so two commands using the same file do not repeat
    // each other's lines. The set is emptied when the battle generation changes.
    static std::set<std::string> logged;
    if (generation != BattleSystem::currentGeneration()) {
        generation = BattleSystem::currentGeneration();
        logged.clear();
    }
    std::string line = directionFileName(fileId_) + ": " + what;
    // The second member of the insert result is true only for a line not yet in the set, so one
    // lookup both tests and remembers it.
    if (logged.insert(line).second) engine::Log::error(kLogTag, line);
#else
    (void)what;
#endif
}

// Lists target numbers in the order of the results, which is what a numeric "TargetID" indexes.
// Repeats are kept, except for a command on all targets: there 3, 1, 3 becomes 1, 3.
std::vector<unsigned> BattleCommandDirectionData::createDirectionTargets(CharacterCommand* command,
                                                                         engine::RefArray* results) {
    std::vector<unsigned> targets;
    for (engine::RefObject* o : engine::each(results)) {
        if (auto* result = dynamic_cast<BattleActionResultData*>(o)) targets.push_back(result->getTargetNumber());
    }
    if (command && command->getTarget() == COMMAND_TARGET_ALL) {
        // std::unique removes only neighbouring repeats, so the sort has to come first.
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    }
    return targets;
}

// A multi-target command is not divided: each of its results stays one piece, and a target hit by
// three results still ends up with three. Other commands split each result by their execution
// count.
int BattleCommandDirectionData::getDamageDivideCountByCommand(CharacterCommand* command) {
    if (!command) return 1;
    return command->getTarget() == COMMAND_TARGET_MULTI ? 1 : command->getExeCount();
}

std::vector<int> BattleCommandDirectionData::calculateDirectionDamages(int value, int divideCount) {
    return divide(value, divideCount);
}

// Pieces of several results for one target are appended in result order, so the list covers all
// hits on that target. With a count of 1, results of 90 and 60 give the pieces 90, 60.
std::map<unsigned, BattleCommandDirectionData::DamageData>
BattleCommandDirectionData::createDirectionDamagesForTargets(engine::RefArray* results, int divideCount) {
    std::map<unsigned, DamageData> damages;
    for (engine::RefObject* o : engine::each(results)) {
        auto* result = dynamic_cast<BattleActionResultData*>(o);
        if (!result) continue;
        BattleActionResultData::DamageData total =
            result->createTotalDamageDataByType(BattleActionResultData::TARGET_TYPE_TARGET);
        // The map reference creates the entry on the first result and finds it again on later
        // ones. The kind is overwritten each time, so the last result for a target sets it for all
        // its pieces.
        DamageData& damage = damages[result->getTargetNumber()];
        damage.kind = total.kind;
        damage.targetType = BattleActionResultData::TARGET_TYPE_TARGET;
        for (int piece : calculateDirectionDamages(total.value, divideCount)) damage.pieces.push_back(piece);
    }
    return damages;
}

// Builds one flag per piece so that the index matches the damage list. Only the first piece of a
// critical result is marked: with a count of 3 it gives true, false, false.
std::map<unsigned, std::vector<bool>> BattleCommandDirectionData::createDirectionCriticalsForTargets(
    engine::RefArray* results, int divideCount) {
    std::map<unsigned, std::vector<bool>> criticals;
    for (engine::RefObject* o : engine::each(results)) {
        auto* result = dynamic_cast<BattleActionResultData*>(o);
        if (!result) continue;
        std::vector<bool>& flags = criticals[result->getTargetNumber()];
        // A count below 1 still yields one flag for the result.
        for (int i = 0; i < std::max(divideCount, 1); ++i) flags.push_back(i == 0 && result->isCritical());
    }
    return criticals;
}

// Serves both drop kinds, with hp choosing between them. Commands that are not attacks give an
// empty map, and applyStepKeys then passes 0 for every piece.
std::map<unsigned, std::vector<int>> BattleCommandDirectionData::createDropItemsForTargets(CharacterCommand* command,
                                                                                          engine::RefArray* results,
                                                                                          int divideCount, bool hp) {
    std::map<unsigned, std::vector<int>> drops;
    if (!command || command->getType() != COMMAND_TYPE_ATTACK) return drops;
    for (engine::RefObject* o : engine::each(results)) {
        auto* result = dynamic_cast<BattleActionResultData*>(o);
        if (!result || !result->isDropData()) continue;
        BattleResultDropItemData* item = hp ? result->getDropItemForHp() : result->getDropItemForMp();
        std::vector<int>& pieces = drops[result->getTargetNumber()];
        // A result that drops only one of the two kinds has no item for the other; that counts as
        // 0 and is divided like any other amount.
        for (int piece : calculateDirectionDamages(item ? item->getAllDropCount() : 0, divideCount)) {
            pieces.push_back(piece);
        }
    }
    return drops;
}

std::map<unsigned, std::vector<int>> BattleCommandDirectionData::createDirectionHpDropItemsForTargets(
    CharacterCommand* command, engine::RefArray* results, int divideCount) {
    return createDropItemsForTargets(command, results, divideCount, true);
}

std::map<unsigned, std::vector<int>> BattleCommandDirectionData::createDirectionMpDropItemsForTargets(
    CharacterCommand* command, engine::RefArray* results, int divideCount) {
    return createDropItemsForTargets(command, results, divideCount, false);
}

// The executor gets a single figure, the undivided sum over all results: 10, 20 and 30 give one
// piece of 60. Without results there is no piece at all, which differs from a piece of 0, because
// an "ExecutorDamage" block is then reported and skipped.
BattleCommandDirectionData::DamageData BattleCommandDirectionData::createDirectionDamagesForExecutor(
    engine::RefArray* results) {
    DamageData damage;
    damage.targetType = BattleActionResultData::TARGET_TYPE_EXECUTOR;
    int sum = 0;
    bool any = false;
    for (engine::RefObject* o : engine::each(results)) {
        auto* result = dynamic_cast<BattleActionResultData*>(o);
        if (!result) continue;
        BattleActionResultData::DamageData total =
            result->createTotalDamageDataByType(BattleActionResultData::TARGET_TYPE_EXECUTOR);
        damage.kind = total.kind;
        sum += total.value;
        any = true;
    }
    if (any) damage.pieces.push_back(sum);
    return damage;
}

// A file that cannot be loaded is passed on as null; the command then still gets its opening step,
// provided it has a target.
void BattleCommandDirectionData::createDirections(CharacterCommand* command, engine::RefArray* results,
                                                  unsigned executorNumber) {
    if (!command) return;
    createDirectionsWithFileData(command, results, executorNumber, loadDirectionData(command->getEffectFileID()));
}

void BattleCommandDirectionData::createDirectionsWithFileData(CharacterCommand* command, engine::RefArray* results,
                                                              unsigned executorNumber, engine::RefDict* file) {
    if (!command) return;
    // Set before anything can fail, because problem puts this id into its message.
    fileId_ = command->getEffectFileID();
    engine::RefArray* steps = nullptr;
    if (!file) {
        problem("missing or not a dictionary; played as no directions");
    } else {
        setDuration(DataConverter::toFloat(file->get("Duration")));
        steps = file->getAs<engine::RefArray>("Directions");
        if (!steps) problem("\"Directions\" is not an array; played as none");
    }
    std::string name = command->getName();
    // Drops every '#', so "Fire#Bolt" becomes "FireBolt". A name of nothing but '#' ends up empty,
    // and the opening step then shows its fallback text.
    name.erase(std::remove(name.begin(), name.end(), '#'), name.end());
    setName(name);
    setDamageCount(1);

    engine::RefArray* all = engine::RefArray::create();
    // The opening step goes in first and then runs through the same loop as the file's steps, so
    // it gets its targets and records in the same way.
    all->append(openingStep(command, name));
    for (engine::RefObject* o : engine::each(steps)) all->append(o);

    // Targets and tables have to be complete before the loop, since applyStepKeys reads them for
    // each record. All four target tables use the same divide count, which keeps their indexes
    // together.
    std::vector<unsigned> targets = createDirectionTargets(command, results);
    int divideCount = getDamageDivideCountByCommand(command);
    damages_ = createDirectionDamagesForTargets(results, divideCount);
    criticals_ = createDirectionCriticalsForTargets(results, divideCount);
    hpDrops_ = createDirectionHpDropItemsForTargets(command, results, divideCount);
    mpDrops_ = createDirectionMpDropItemsForTargets(command, results, divideCount);
    executorDamage_ = createDirectionDamagesForExecutor(results);
    // The cursors start at zero once per command, not per step: a second step with a "Damage"
    // block continues with the piece after the one the first step used.
    cursors_.clear();
    executorCursor_ = 0;

    for (engine::RefObject* o : *all) {
        auto* step = dynamic_cast<engine::RefDict*>(o);
        if (!step) {
            problem("a step that is not a dictionary");
            continue;
        }
        std::vector<unsigned> stepTargets;
        std::string targetId = DataConverter::toString(step->get("TargetID"));
        if (targetId == "all") {
            stepTargets = targets;  // none: an empty list, which ends the command's presentation
        } else if (targetId.empty()) {
            // An empty "TargetID" means the first target. Without any target the step is skipped,
            // whereas "all" would still queue an empty list.
            if (targets.empty()) {
                problem("a step for the first target of a command without targets");
                continue;
            }
            stepTargets.push_back(targets.front());
        } else {
            int index = DataConverter::toInt(step->get("TargetID"));
            // The id is a position in the target list, not a target number: with targets 4 and 7,
            // "1" means 7 and "2" is reported and skipped. The negative case is tested before the
            // cast to an unsigned type.
            if (index < 0 || static_cast<size_t>(index) >= targets.size()) {
                problem("a \"TargetID\" names no target");
                continue;
            }
            stepTargets.push_back(targets[static_cast<size_t>(index)]);
        }
        // All records of a step share one list and so one queue entry. A target listed twice gets
        // two records, and each takes its own damage piece.
        engine::RefArray* list = engine::RefArray::create();
        for (unsigned target : stepTargets) {
            DirectionData* record = DirectionData::create();
            record->setExecutorNumber(executorNumber);
            record->setTargetNumber(target);
            record->setAllTargetCount(static_cast<int>(targets.size()));
            record->setCommandId(command->getID());
            record->setCommandType(command->getType());
            record->setTargetType(command->getTarget());
            applyStepKeys(record, step, target);
            list->append(record);
        }
        queue()->enqueue(list);
    }
    // The finished records carry what they need, so the tables by target are emptied here. The
    // executor's figure and cursor are set anew at the start of the next call.
    damages_.clear();
    criticals_.clear();
    hpDrops_.clear();
    mpDrops_.clear();
    cursors_.clear();
}

// Copies the keys of one step into one record. A value of the wrong type is passed over without a
// message.
void BattleCommandDirectionData::applyStepKeys(DirectionData* record, engine::RefDict* step, unsigned target) {
    std::vector<std::string> keys = step->keys();
    // Sorting gives a fixed order whatever order the dictionary returns, so "Damage" is applied
    // before "Effect" and "ExecutorDamage" on every run.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        engine::RefObject* value = step->get(key);
        auto* block = dynamic_cast<engine::RefDict*>(value);
        auto* flag = dynamic_cast<engine::StringValue*>(value);
        if (key == "ExecutorMotion" || key == "TargetMotion") {
            if (block) setCharacterMotion(record, block, key);
        } else if (key == "Damage") {
            if (!block) continue;
            // Indexing the map adds an empty entry for a target without results; its piece list is
            // then empty and the size test below catches it.
            const DamageData& damage = damages_[target];
            // A reference into the map, so the increment at the end of this branch is kept for the
            // next record or step with the same target.
            size_t& i = cursors_[target];
            if (i >= damage.pieces.size()) {
                problem("more \"Damage\" blocks than pieces for a target");
                continue;
            }
            // The figures go into a copy, because the same block is used again for each further
            // target of the step and must not carry the values of the one before.
            engine::RefDict* filled = DataConverter::copyDictionary(block);
            filled->set("DamageTargetType", engine::IntValue::create(BattleActionResultData::TARGET_TYPE_TARGET));
            filled->set("DamageType", engine::IntValue::create(damage.kind));
            const std::vector<bool>& flags = criticals_[target];
            // The flag and drop lists can be shorter than the damage list, so each is checked
            // against the index and falls back to false or 0.
            setDamageData(record, filled, static_cast<int>(i), damage.pieces[i], i < flags.size() && flags[i]);
            const std::vector<int>& hp = hpDrops_[target];
            const std::vector<int>& mp = mpDrops_[target];
            setHpDropItemData(record, filled, i < hp.size() ? hp[i] : 0);
            setMpDropItemData(record, filled, i < mp.size() ? mp[i] : 0);
            ++i;
        } else if (key == "ExecutorDamage") {
            if (!block) continue;
            // The cursor belongs to the command, not to a target. In a step for three targets only
            // the first record gets the figure, and the other two are reported.
            if (executorCursor_ >= executorDamage_.pieces.size()) {
                problem("an \"ExecutorDamage\" block beyond the executor's one figure");
                continue;
            }
            engine::RefDict* filled = DataConverter::copyDictionary(block);
            filled->set("DamageTargetType", engine::IntValue::create(executorDamage_.targetType));
            filled->set("DamageType", engine::IntValue::create(executorDamage_.kind));
            setDamageData(record, filled, static_cast<int>(executorCursor_), executorDamage_.pieces[executorCursor_],
                          false);
            ++executorCursor_;
        } else if (key == "Effect") {
            if (block) setEffectData(record, block);
        } else if (key == "Serif") {
            if (block) setSerifData(record, block);
        } else if (key == "WaitFinish") {
            if (flag) setWaitFinishFlag(record, flag->value());
        } else if (key == "Spectrum") {
            if (flag) setSpectrumFlag(record, flag->value());
        } else if (key == "Transform") {
            // The presence of the key is enough; its value is not looked at.
            setTransformationData(record);
        }
    }
}
