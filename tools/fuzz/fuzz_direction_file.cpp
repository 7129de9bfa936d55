// Any bytes as a command's direction file must build its records and their play
// dictionaries without failing or leaking. The first byte picks the command's shape.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "battle/BattleActionResultData.h"
#include "battle/BattleResultDropItemData.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleActionDirector.h"
#include "battle_view/BattleCommandDirectionData.h"
#include "battle_view/DirectionData.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"

namespace {

// Temporary folder used both as asset root and as writable path, stored with its closing slash.
// While it is empty, setUpOnce has not run yet.
std::string g_root;

// Once g_root is set, later calls return at once, so all inputs of one process share the same
// folder and overwrite the same direction file. If mkdtemp fails the root falls back to /tmp/, and
// a commands folder that already exists is simply used, since mkdir's result is not looked at.
void setUpOnce() {
    if (!g_root.empty()) return;
    char pattern[] = "/tmp/fuzz-direction-XXXXXX";
    const char* made = mkdtemp(pattern);
    g_root = std::string(made ? made : "/tmp") + "/";
    std::string commands = g_root + "commands";
    mkdir(commands.c_str(), 0755);
    engine::Files::shared().setAssetRoot(g_root);
    engine::Files::shared().setWritablePath(g_root);
    engine::Log::setEcho(false);
    engine::Journal::shared().setEnabled(false);
}

engine::IntValue* I(int v) { return engine::IntValue::create(v); }

// One result: value as damage to the target and a third of it, cut to a whole number, as recovery
// for the executor, so 120 gives 40 and 7 gives 2.
BattleActionResultData* result(unsigned target, int value, bool drops) {
    BattleActionResultData* r = BattleActionResultData::create();
    r->setTargetNumber(target);
    r->addDamageToTarget(value, BattleActionResultData::TYPE_DAMAGE);
    r->addDamageToExecutor(value / 3, BattleActionResultData::TYPE_RECOVERY);
    if (drops) {
        BattleResultDropItemData* hp = BattleResultDropItemData::create();
        hp->addReceiver(1, 3);
        r->setDropItemForHp(hp);
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    engine::Log::clear();  // the log keeps its lines; one input's are enough
    engine::PoolScope pool;
    uint8_t shape = size > 0 ? data[0] : 0;
    // An empty input has no shape byte, so shape is 0, the pointer stays where it is and the file
    // is written empty.
    std::string bytes(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
    {
        std::string path = g_root + "commands/1.plist";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    engine::RefDict* keys = engine::RefDict::create();
    keys->set("id", I(1));
    keys->set("effect_file_id", I(1));
    // The shape byte is folded into small ranges. For 0xB5 (181) type is 2, target 1, num 3 and lv
    // 3.
    keys->set("type", I(1 + shape % 3));
    keys->set("target", I(1 + (shape >> 2) % 3));
    keys->set("num", I((shape >> 4) % 4));
    keys->set("lv", I(1 + (shape >> 6)));
    keys->set("name", engine::StringValue::create("F#uzz"));
    CharacterCommand* command = CharacterCommand::create();
    command->setupWithData(keys);
    engine::RefArray* results = engine::RefArray::create();
    // The low three bits also pick the results: 0xB5 takes the first and the third, which share
    // target 7, while shape 0 leaves the list empty.
    if (shape & 1) results->append(result(7, 120, true));
    if (shape & 2) results->append(result(8, 7, false));
    if (shape & 4) results->append(result(7, 33, false));

    BattleSystem::sharedSystem();  // the rules that split the figures
    BattleCommandDirectionData* builder = BattleCommandDirectionData::create();
    builder->createDirections(command, results, 1);
    BattleActionDirector* director = BattleActionDirector::create();
    // The builder hands out its records list by list until it returns null, which ends the loop.
    while (engine::RefArray* list = builder->getExecutableDirections()) {
        for (engine::RefObject* o : *list) {
            if (auto* record = dynamic_cast<DirectionData*>(o)) director->createPlayData(record);
        }
    }
    return 0;
}
