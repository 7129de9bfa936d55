// One character's staging as the battle does it, the source pack's skeleton files copied
// into a staging folder and read back, and a save set written: into a data folder on the
// disk (tmpfs where the machine has it) beside the same folder held in memory with the
// asset pack fixed, as the battle simulator runs.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/data/VQFileUtils.h"
#include "engine/platform/Files.h"
#include "engine/testing/Journal.h"

namespace {

const char* const kSources[] = {
    "spine/character/motion/land/sword.json",     "spine/character/motion/land/base.json",
    "spine/character/motion/land/damage.json",    "spine/character/motion/land/icon.json",
    "spine/character/atlas/land/character.atlas", "images/character_skin/base/2.png",
    "images/character_skin/face/2.png",           "images/character_skin/effect/effect_1.png",
};
const char* const kStaged[] = {"attack.json", "base.json",       "damage.json", "icon.json",
                               "character.atlas", "base.png", "face.png",    "effect.png"};

// A data folder of its own, with the switches of the run; everything put back at the end.
class DataFolder {
public:
    explicit DataFolder(bool inMemory) {
        std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/bench-files-XXXXXX");
        dir_ = std::string(mkdtemp(&pattern[0])) + "/";
        engine::Journal::shared().setEnabled(false);
        engine::Files& files = engine::Files::shared();
        files.setAssetRoot(VQ_SOURCE_ASSETS);
        files.setUnsyncedFolder(dir_);
        if (inMemory) {
            files.setMemoryFolder(dir_);
            files.setAssetPackFixed(true);
        }
        VQFileUtils::createDirectory(dir_ + "spine");
        staging_ = dir_ + "spine/1/";
        VQFileUtils::createDirectory(staging_);
    }
    ~DataFolder() {
        engine::Files& files = engine::Files::shared();
        files.setMemoryFolder("");
        files.setAssetPackFixed(false);
        files.setUnsyncedFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& dir() const { return dir_; }
    const std::string& staging() const { return staging_; }

private:
    std::string dir_;
    std::string staging_;
};

void stageAndRead(benchmark::State& state) {
    DataFolder folder(state.range(0) == 1);
    engine::Files& files = engine::Files::shared();
    std::string bytes;
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(kSources); ++i) {
            const std::string to = folder.staging() + kStaged[i];
            VQFileUtils::replaceWithCopy(kSources[i], to);
            files.readBytes(to, bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetLabel(state.range(0) == 1 ? "memory folder, fixed pack" : "disk folder");
}
BENCHMARK(stageAndRead)->Name("BM_StageOneCharacter")->Arg(0)->Arg(1);

void writeSaveSet(benchmark::State& state) {
    DataFolder folder(state.range(0) == 1);
    const std::string stage(20000, 's');
    const std::string units(40000, 'u');
    const std::string battles(169000, 'b');
    const std::string command(3000, 'c');
    const std::vector<std::pair<std::string, std::string_view>> set = {
        {folder.dir() + "sv_battle_stage.plist", stage},
        {folder.dir() + "sv_battle_units.plist", units},
        {folder.dir() + "sv_battle_battles.plist", battles},
        {folder.dir() + "sv_command.plist", command},
    };
    for (auto _ : state) benchmark::DoNotOptimize(VQFileUtils::writeFilesAtomically(set, 0600));
    state.SetLabel(state.range(0) == 1 ? "memory folder" : "disk folder, unsynced");
}
BENCHMARK(writeSaveSet)->Name("BM_WriteSaveSet")->Arg(0)->Arg(1);

}  // namespace
