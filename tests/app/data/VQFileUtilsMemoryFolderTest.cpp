/*
 * Compares the game's file operations on the real disk with the same operations on a folder held
 * in memory. A table of steps is run once against each, and each answer, as text, must be equal.
 * Two further tests count disk operations to show that asking for the writable folders and
 * repeating an unchanged copy cost none. Tests switch the memory folder on through the shared file
 * layer, which then serves paths below it without touching the disk, while std::filesystem still
 * looks at the real one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data/VQFileUtils.h"
#include "engine/platform/Files.h"
#include "support/EngineTest.h"

namespace {

class VQFileUtilsMemoryFolderTest : public EngineTest {
protected:
    engine::Files& files = engine::Files::shared();
};

// One operation and its arguments. The first is a path; the second is a path for the copies and
// for the paired write, the contents for the single writes, and null where the operation takes one
// argument.
struct Step {
    const char* op;
    const char* a;
    const char* b;
};

// The game's file operations in one sequence, run in a folder of the disk and in a memory
// folder: the answers must match. "@" names a packaged asset, resolved through the search paths.
const Step kSteps[] = {
    {"createDirectory", "battle_tmp", nullptr},
    {"createDirectory", "battle_tmp", nullptr},  // there already
    {"createDirectory", "no/parent", nullptr},
    {"makeNewDirectory", "battle_tmp/spine", nullptr},
    {"makeNewDirectory", "battle_tmp/spine", nullptr},  // only a new one counts
    {"makeNewDirectory", "battle_tmp/spine/1", nullptr},
    {"writeData", "plain", "x"},
    {"createDirectory", "plain", nullptr},  // a file is in the way
    {"writeData", "plain/x", "x"},
    {"writeData", "no/dir/out.bin", "x"},
    {"read", "plain", nullptr},
    {"replaceWithCopy", "@spine/base.json", "battle_tmp/spine/1/base.json"},
    {"read", "battle_tmp/spine/1/base.json", nullptr},
    {"replaceWithCopy", "@spine/attack.json", "battle_tmp/spine/1/base.json"},  // another source over it
    {"read", "battle_tmp/spine/1/base.json", nullptr},
    {"replaceWithCopy", "@spine/missing.json", "battle_tmp/spine/1/base.json"},  // nothing left of the old
    {"read", "battle_tmp/spine/1/base.json", nullptr},
    {"replaceWithCopy", "@spine/base.json", "battle_tmp/spine/2/base.json"},  // no folder for it
    {"copyFiles", "@spine/attack.json", "battle_tmp/attack.json"},
    {"copyFiles", "@spine/base.json", "battle_tmp/attack.json"},  // over a longer file
    {"read", "battle_tmp/attack.json", nullptr},
    {"copyFiles", "@empty.json", "battle_tmp/empty.json"},
    {"read", "battle_tmp/empty.json", nullptr},
    {"deleteFile", "battle_tmp/attack.json", nullptr},
    {"deleteFile", "battle_tmp/attack.json", nullptr},  // gone already
    {"deleteFile", "battle_tmp", nullptr},             // a folder that holds files
    {"writeFileAtomically", "sv_battle_stage.plist", "stage"},
    {"writeFileAtomically", "no/sv_battle_stage.plist", "stage"},
    {"writeFilesAtomically", "sv_battle_units.plist", "sv_battle_battles.plist"},
    {"read", "sv_battle_units.plist", nullptr},
    {"read", "sv_battle_units.plist.tmp", nullptr},
    {"makeNewDirectory", "sv_command.plist.tmp", nullptr},
    {"makeNewDirectory", "sv_command.plist.tmp/x", nullptr},
    {"writeFilesAtomically", "sv_command.plist", "sv_battle_stage.plist"},  // the first one cannot be written
    {"read", "sv_command.plist", nullptr},
    {"read", "sv_battle_stage.plist", nullptr},
    {"killedWrite", "sv_battle_stage.plist", "killed"},  // killed before its rename
    {"read", "sv_battle_stage.plist", nullptr},
    {"read", "sv_battle_stage.plist.tmp", nullptr},
    {"writeFileAtomically", "sv_battle_stage.plist", "after"},
    {"read", "sv_battle_stage.plist.tmp", nullptr},
    {"read", "sv_battle_stage.plist", nullptr},
};

// Carries out one step below the given base and returns its outcome as text, so that results of
// different kinds can be compared in the same way.
std::string run(const std::string& base, const Step& step) {
    const std::string op = step.op;
    // "@spine/base.json" becomes the bare asset name "spine/base.json", while "battle_tmp" gets
    // the base in front. Only the latter differs between the two runs.
    auto path = [&base](const char* name) {
        return name[0] == '@' ? std::string(name + 1) : base + name;
    };
    auto answer = [](bool ok) { return std::string(ok ? "true" : "false"); };
    // The first argument is a path in each step, so it is resolved here. The second may be null or
    // hold contents, so it is resolved only in the branches that use it as a path.
    const std::string a = path(step.a);
    if (op == "createDirectory") return answer(VQFileUtils::createDirectory(a));
    if (op == "makeNewDirectory") return answer(VQFileUtils::makeNewDirectory(a));
    if (op == "deleteFile") return answer(VQFileUtils::deleteFile(a));
    if (op == "writeData") return answer(VQFileUtils::writeData(a, step.b, std::string(step.b).size()));
    if (op == "replaceWithCopy") return answer(VQFileUtils::replaceWithCopy(a, path(step.b)));
    if (op == "copyFiles") return answer(VQFileUtils::copyFiles(a, path(step.b)));
    if (op == "writeFileAtomically") return answer(VQFileUtils::writeFileAtomically(a, step.b, 0600));
    if (op == "writeFilesAtomically") {
        const std::vector<bool> written =
            VQFileUtils::writeFilesAtomically({{a, "first"}, {path(step.b), "second"}}, 0600);
        // One result per file, in the order given. A failure of the first file must not be hidden
        // by the second, so both are part of the answer.
        return answer(written[0]) + " " + answer(written[1]);
    }
    if (op == "killedWrite") {
        // The hook agrees to stop whichever write comes next, after the temporary file is written
        // and before it replaces the target. It is removed straight afterwards, or later atomic
        // writes would stop there too.
        VQFileUtils::setKillBeforeRenameForTests([](const std::string&) { return true; });
        const bool written = VQFileUtils::writeFileAtomically(a, step.b, 0600);
        VQFileUtils::setKillBeforeRenameForTests(nullptr);
        return answer(written);
    }
    if (op == "read") {
        std::string bytes;
        // The "bytes " prefix keeps an empty file apart from one that cannot be read.
        return engine::Files::shared().readFileAt(a, bytes) ? "bytes " + bytes : "unreadable";
    }
    return "unknown step " + op;
}

TEST_F(VQFileUtilsMemoryFolderTest, TheGamesFileOperationsAnswerInMemoryAsOnTheDisk) {
    env.writeAsset("spine/base.json", "{\"base\":1}");
    // Longer than base.json on purpose: copying the short file over this one shows whether old
    // bytes remain at the end.
    env.writeAsset("spine/attack.json", "{\"attack\":\"longer\"}");
    env.writeAsset("empty.json", "");
    const std::string disk = env.writableRoot() + "disk/";
    std::filesystem::create_directories(disk);
    std::vector<std::string> onDisk;
    // The steps build on each other, since a read shows what earlier writes and deletions left, so
    // they must run in the order of the table.
    for (const Step& step : kSteps) onDisk.push_back(run(disk, step));

    const std::string memory = env.writableRoot() + "memory/";
    // The real folder is created too, so that it can be inspected at the end; it has to stay
    // empty.
    std::filesystem::create_directories(memory);
    // From here on, paths below this folder are kept in memory. The disk run is finished, so its
    // answers can serve as the expected ones.
    files.setMemoryFolder(memory);
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        // After a first mismatch the two states may have drifted apart, so the earliest reported
        // step is the one to look at.
        EXPECT_EQ(run(memory, kSteps[i]), onDisk[i]) << "step " << i << ": " << kSteps[i].op << " " << kSteps[i].a;
    }
    EXPECT_TRUE(std::filesystem::is_empty(memory)) << "nothing written to the disk";
}

// The writable folders asked for on every call are a look-up in memory.
TEST_F(VQFileUtilsMemoryFolderTest, WritableFoldersInsideTheMemoryFolderCostNoSystemCall) {
    files.setWritablePath(env.writableRoot());
    files.setMemoryFolder(env.writableRoot());
    // The first request also creates the folder. That is why the counter is read only after both
    // folders have been asked for once.
    EXPECT_EQ(VQFileUtils::writablePathForApp(), env.writableRoot() + "AppData/");
    EXPECT_EQ(VQFileUtils::writablePathForAppDebug(), env.writableRoot() + "AppDataDebug/");
    const uint64_t before = files.diskOperations();
    for (int i = 0; i < 5; ++i) VQFileUtils::writablePathForApp();
    EXPECT_EQ(files.diskOperations(), before);
    // The file layer knows the folder, while std::filesystem, which asks the disk directly, does
    // not.
    EXPECT_TRUE(files.isFolderAt(env.writableRoot() + "AppData"));
    EXPECT_TRUE(files.isFolderAt(env.writableRoot() + "AppDataDebug"));
    EXPECT_FALSE(std::filesystem::exists(env.writableRoot() + "AppData"));
    // An empty path switches the memory folder off, and what it held is gone.
    files.setMemoryFolder("");
    EXPECT_FALSE(files.isFolderAt(env.writableRoot() + "AppData")) << "forgotten with the folder";
}

// Staging from a fixed pack into the memory folder: a repeated copy of an unchanged source
// is told apart without a single system call.
TEST_F(VQFileUtilsMemoryFolderTest, ARepeatedStagingCopyFromAFixedPackCostsNoSystemCall) {
    env.writeAsset("spine/base.json", "{\"base\":1}");
    env.writeAsset("spine/other.json", "{\"other\":1}");
    const std::string memory = env.writableRoot() + "memory/";
    std::filesystem::create_directories(memory);
    files.setMemoryFolder(memory);
    // The skip is switched on for this test together with the promise that the packaged files do
    // not change, which is what lets a source count as unchanged without a look at the disk.
    files.setAssetPackFixed(true);
    VQFileUtils::setRepeatedCopiesSkipped(true);
    const std::string to = memory + "base.json";
    ASSERT_TRUE(VQFileUtils::replaceWithCopy("spine/base.json", to));
    // Kept from the first copy, to be compared with the state after the second.
    struct stat first;
    ASSERT_EQ(files.statAt(to, &first), 0);
    const uint64_t before = files.diskOperations();
    ASSERT_TRUE(VQFileUtils::replaceWithCopy("spine/base.json", to));
    EXPECT_EQ(files.diskOperations(), before);
    struct stat again;
    ASSERT_EQ(files.statAt(to, &again), 0);
    // A file that was deleted and copied again would be expected to get a new inode number. The
    // same number and the same time show that the destination was not touched.
    EXPECT_EQ(again.st_ino, first.st_ino) << "left as it was";
    EXPECT_EQ(again.st_mtim.tv_sec, first.st_mtim.tv_sec);
    // Written since: copied again.
    ASSERT_TRUE(VQFileUtils::writeData(to, "edited", 6));
    // The destination was edited in between, so remembering the source alone is not enough: the
    // copy must be made again.
    ASSERT_TRUE(VQFileUtils::replaceWithCopy("spine/base.json", to));
    EXPECT_EQ(files.readBytes(to), "{\"base\":1}");
    // Same destination, different source: this must not pass for a repeat of the last copy.
    ASSERT_TRUE(VQFileUtils::replaceWithCopy("spine/other.json", to));
    EXPECT_EQ(files.readBytes(to), "{\"other\":1}");
    EXPECT_TRUE(std::filesystem::is_empty(memory));
}

}  // namespace
