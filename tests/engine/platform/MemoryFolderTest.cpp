/*
 * Checks that a folder the file layer holds in memory answers as a real folder on the disk does,
 * and that a fixed asset pack is served from memory. The main test plays one table of steps on
 * both kinds of folder and compares the answers as text. The others cover the folder's edge,
 * search paths, threads, resets and the bound on remembered bytes. Two probes recur: the file
 * layer's count of disk operations, and a look at the real directory, which must stay empty.
 * Everything goes through one shared file object, so settings made in a test reach the static
 * calls too.
 */
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Gives each test the shared file object and a way to place a memory folder under the writable
// root. The static Files::writeAtomically takes no object, yet it writes into the folder set here,
// because the setting belongs to the shared object.
class MemoryFolderTest : public EngineTest {
protected:
    Files& files = Files::shared();

    // A folder on the disk that the file layer holds in memory, as the simulator's is.
    std::string memoryFolder() {
        // The trailing slash matters: tests build paths by appending a name straight to it. The
        // directory is also made on the real disk, because std::filesystem::is_empty throws on a
        // missing path and the tests end by asking it.
        const std::string folder = env.writableRoot() + "memory/";
        std::filesystem::create_directories(folder);
        files.setMemoryFolder(folder);
        return folder;
    }
};

// Goes round the file layer on purpose, so it sees what really reached the disk and not what the
// memory folder reports.
bool emptyOnDisk(const std::string& folder) { return std::filesystem::is_empty(folder); }

// Errors are compared as words, so a mismatch between the two folders reads as two messages and
// not as two numbers.
std::string errorName(int error) { return error == 0 ? "ok" : std::strerror(error); }

// Paths are relative to whichever base folder the step runs on, so one table serves both runs. The
// steps build on each other: moving or removing one changes what later ones find.
struct Step {
    const char* op;
    const char* a;
    // The bytes to store for write, exclusive and atomic, a second relative path for rename and
    // copy, and null for steps with one operand.
    const char* b;
};

// One sequence, run on a folder of the disk and on a memory folder: the answers must match.
const Step kSteps[] = {
    {"write", "a.txt", "one"},
    {"read", "a.txt", nullptr},
    {"exclusive", "a.txt", "two"},  // O_EXCL on an existing file
    {"read", "a.txt", nullptr},
    {"write", "a.txt", "three"},  // truncated and written over
    {"stat", "a.txt", nullptr},
    {"stat", "a.txt/", nullptr},  // a file asked as a folder
    {"write", "no/b.txt", "x"},   // into a missing folder
    {"write", "a.txt/b.txt", "x"},
    {"mkdir", "d", nullptr},
    {"mkdir", "d", nullptr},  // there already
    {"mkdir", "d/", nullptr},
    {"mkdir", "e/f", nullptr},  // its parent is missing
    {"mkdir", "a.txt", nullptr},
    {"mkdir", "a.txt/x", nullptr},
    {"folders", "e/f/g", nullptr},
    {"folders", "e/f/g", nullptr},
    {"folders", "a.txt/x", nullptr},
    {"stat", "e/f", nullptr},
    {"stat", "./e//f/../f/", nullptr},
    {"write", "d/c.txt", "c"},
    {"write", "d", "x"},     // a folder is not a file
    {"remove", "d", nullptr},  // not empty
    {"remove", "missing", nullptr},
    {"remove", "no/missing", nullptr},
    {"remove", "a.txt/", nullptr},
    {"rename", "d/c.txt", "d/c2.txt"},
    {"read", "d/c.txt", nullptr},
    {"read", "d/c2.txt", nullptr},
    {"rename", "a.txt", "d"},  // a file over a folder
    {"rename", "d", "a.txt"},  // a folder over a file
    {"rename", "d", "e/f/g"},  // a folder over an empty one, with what it holds
    {"read", "e/f/g/c2.txt", nullptr},
    {"stat", "d", nullptr},
    {"rename", "nothing", "x"},
    {"rename", "a.txt", "no/a.txt"},
    {"rename", "e", "e/f/h"},  // into itself
    {"rename", "e/f", "e"},    // over a folder that holds it
    {"copy", "a.txt", "copy.txt"},
    {"read", "copy.txt", nullptr},
    {"remove", "e/f/g/c2.txt", nullptr},
    {"remove", "e/f/g", nullptr},  // an empty folder goes as remove(3) removes it
    {"stat", "e/f/g", nullptr},
    {"read", "e", nullptr},
    {"exists", "a.txt", nullptr},
    {"exists", "e", nullptr},
    {"atomic", "s.plist", "first"},
    {"atomic", "s.plist", "second"},
    {"read", "s.plist.tmp", nullptr},  // nothing left behind
    {"mkdir", "s.plist.tmp", nullptr},
    {"write", "s.plist.tmp/in", "y"},
    {"atomic", "s.plist", "third"},  // its temporary name is taken by a folder
    {"read", "s.plist", nullptr},    // the old bytes
    {"atomic", "no/s.plist", "x"},
    {"copy", "missing", "copy2.txt"},
    {"stat", "copy2.txt", nullptr},
    {"write", "empty", ""},
    {"copy", "empty", "copy3.txt"},  // nothing to copy
    {"stat", "copy3.txt", nullptr},
};

// Plays one step and boils its outcome down to text. The base folder is never part of that text,
// so equal behaviour in two different folders gives equal strings.
std::string run(Files& files, const std::string& base, const Step& step) {
    const std::string op = step.op;
    const std::string a = base + step.a;
    // A std::string must not be built from a null pointer, so a missing operand becomes an empty
    // one.
    const std::string b = step.b ? step.b : "";
    if (op == "write" || op == "exclusive") {
        // The write reports its reason through errno, while the stat, mkdir, remove and rename
        // calls return the error number. No other call may come between the write and this reading
        // of errno.
        const auto result =
            files.writeFileAt(a, b, 0644, op == "exclusive" ? Files::kExclusive : Files::kTruncate);
        return result == Files::WriteResult::kWritten ? "written" : "not written: " + errorName(errno);
    }
    if (op == "read") {
        std::string bytes;
        // The prefix keeps an empty file, which gives "bytes ", apart from one that cannot be
        // read.
        return files.readFileAt(a, bytes) ? "bytes " + bytes : "unreadable";
    }
    if (op == "stat") {
        struct stat st;
        const int error = files.statAt(a, &st);
        if (error) return errorName(error);
        // The size is told for files only, since a directory's size depends on the file system.
        // After "three" is written over a.txt the answer is "file of 5".
        return S_ISDIR(st.st_mode) ? "folder" : "file of " + std::to_string(st.st_size);
    }
    if (op == "mkdir") return errorName(files.makeFolderAt(a));
    // This call answers only yes or no, so there is no error name to compare as there is for
    // mkdir.
    if (op == "folders") return files.makeFoldersAt(a) ? "made" : "not made";
    if (op == "remove") return errorName(files.removeAt(a));
    if (op == "rename") return errorName(files.renameAt(a, base + b));
    if (op == "exists") return files.exists(a) ? "exists" : "does not exist";
    if (op == "atomic") return Files::writeAtomically(a, b) ? "stored" : "not stored";
    if (op == "copy") {
        // An exclusive copy refuses an existing target, which is why the copy steps in the table
        // each name a new one.
        const auto result = files.copyFileAt(a, base + b, Files::kExclusive);
        return result == Files::CopyResult::kCopied ? "copied" : "not copied";
    }
    return "unknown step " + op;
}

// The disk run comes first and its answers are the expected values. The table therefore needs no
// column of results, and the memory folder is held to whatever the platform running the test does.
TEST_F(MemoryFolderTest, EveryOperationAnswersAsTheDiskDoes) {
    const std::string disk = env.writableRoot() + "disk/";
    std::filesystem::create_directories(disk);
    std::vector<std::string> onDisk;
    for (const Step& step : kSteps) onDisk.push_back(run(files, disk, step));

    const std::string memory = memoryFolder();
    // Taken after the folder is created and set, so only the steps themselves are measured.
    const uint64_t before = files.diskOperations();
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        EXPECT_EQ(run(files, memory, kSteps[i]), onDisk[i])
            << "step " << i << ": " << kSteps[i].op << " " << kSteps[i].a << " " << (kSteps[i].b ? kSteps[i].b : "");
    }
    EXPECT_EQ(files.diskOperations(), before) << "nothing of it went to the disk";
    EXPECT_TRUE(emptyOnDisk(memory));
    // The folder's own answers, and a path that leaves it.
    EXPECT_TRUE(files.isFolderAt(memory));
    // The same folder asked without its trailing slash must still be recognised.
    EXPECT_TRUE(files.isFolderAt(memory.substr(0, memory.size() - 1)));
    // The text begins with the memory folder's path but climbs out of it, so a plain prefix
    // comparison would claim it wrongly. The file a.txt is still in the disk folder after the last
    // step, which lets the next check show that the disk answers.
    EXPECT_FALSE(files.inMemoryFolder(memory + "../disk/a.txt"));
    EXPECT_TRUE(files.isRegularFileAt(memory + "../disk/a.txt"));
    EXPECT_FALSE(files.inMemoryFolder(env.writableRoot() + "memory-other/a.txt")) << "a sibling sharing the prefix";
}

// A rename cannot join two stores in one step, so it must give EXDEV, the error rename(2) gives
// between mounted file systems.
TEST_F(MemoryFolderTest, MovesAcrossTheFolderEdgeFailAsAcrossFileSystems) {
    const std::string memory = memoryFolder();
    env.writeWritable("outside.txt", "x");
    ASSERT_EQ(files.writeFileAt(memory + "inside.txt", "y", 0644, Files::kTruncate), Files::WriteResult::kWritten);
    // A refused rename must leave its source where it was: the copies below read inside.txt and
    // outside.txt again.
    EXPECT_EQ(files.renameAt(memory + "inside.txt", env.writableRoot() + "moved.txt"), EXDEV);
    EXPECT_EQ(files.renameAt(env.writableRoot() + "outside.txt", memory + "moved.txt"), EXDEV);
    // A copy crosses it either way.
    EXPECT_EQ(files.copyFileAt(env.writableRoot() + "outside.txt", memory + "in.txt", Files::kExclusive),
              Files::CopyResult::kCopied);
    EXPECT_EQ(files.copyFileAt(memory + "inside.txt", env.writableRoot() + "out.txt", Files::kExclusive),
              Files::CopyResult::kCopied);
    EXPECT_EQ(files.readBytes(memory + "in.txt"), "x");
    EXPECT_EQ(files.readBytes(env.writableRoot() + "out.txt"), "y");
    EXPECT_TRUE(emptyOnDisk(memory));
}

// The downloaded-data folder as the first search path, held in memory, shadows the assets.
TEST_F(MemoryFolderTest, NamesResolveThroughAMemorySearchPath) {
    const std::string memory = memoryFolder();
    // One name exists in both places and one only among the assets, so the lookups below show both
    // the shadowing and the fallback.
    env.writeAsset("images/a.png", "packaged");
    env.writeAsset("images/b.png", "packaged b");
    ASSERT_EQ(files.makeFolderAt(memory + "AppData"), 0);
    ASSERT_TRUE(files.makeFoldersAt(memory + "AppData/images"));
    ASSERT_TRUE(Files::writeAtomically(memory + "AppData/images/a.png", "downloaded"));
    // The search path is tried before the asset root. images/a.png is found in memory, while
    // images/b.png is missing there and falls through to the packaged file.
    files.setSearchPaths({memory + "AppData/"});
    EXPECT_EQ(files.resolve("images/a.png"), memory + "AppData/images/a.png");
    EXPECT_EQ(files.resolve("images/b.png"), env.assetRoot() + "images/b.png");
    EXPECT_TRUE(files.exists("images/a.png"));
    EXPECT_EQ(files.readBytes("images/a.png"), "downloaded");
    EXPECT_FALSE(files.exists("images/c.png"));
    EXPECT_TRUE(emptyOnDisk(memory));
}

// Follows one path through an atomic write, a folder standing in its place, and a rewrite,
// checking the journal and the stat fields on the way.
TEST_F(MemoryFolderTest, WritesInsideNeedNoFlushAndFailedOnesKeepTheOldBytes) {
    const std::string memory = memoryFolder();
    const std::string path = memory + "post.plist";
    // Emptied first so that the single sync entry expected below can only come from this write.
    Journal::shared().clear();
    ASSERT_TRUE(Files::writeAtomically(path, "old", 0600));
    auto syncs = Journal::shared().find("files", "sync");
    ASSERT_EQ(syncs.size(), 1u);
    // The sync is still journalled, but with no flush, since bytes held in memory have no disk to
    // be flushed to.
    EXPECT_EQ(syncs[0].field("flushed"), "0");
    struct stat st;
    ASSERT_EQ(files.statAt(path, &st), 0);
    // The mask drops the file type bits and leaves the permissions that were passed to the write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A folder where the file belongs: the write fails and nothing of it is left.
    ASSERT_EQ(files.removeAt(path), 0);
    ASSERT_EQ(files.makeFolderAt(path), 0);
    EXPECT_FALSE(Files::writeAtomically(path, "new"));
    EXPECT_TRUE(files.isFolderAt(path));
    // The temporary name is the target plus ".tmp", and it must not outlive a failed write.
    EXPECT_FALSE(files.isRegularFileAt(path + ".tmp"));
    // A rewrite is never mistaken for the file it replaced.
    ASSERT_EQ(files.removeAt(path), 0);
    ASSERT_TRUE(Files::writeAtomically(path, "one"));
    struct stat first;
    struct stat second;
    ASSERT_EQ(files.statAt(path, &first), 0);
    ASSERT_EQ(files.writeFileAt(path, "two", 0644, Files::kTruncate), Files::WriteResult::kWritten);
    ASSERT_EQ(files.statAt(path, &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino) << "written through, as on the disk";
    // Both writes can fall within the same second of the clock, so this holds only if a rewrite
    // moves the whole seconds on. With the inode unchanged, the time is what tells the two
    // contents apart.
    EXPECT_NE(first.st_mtim.tv_sec, second.st_mtim.tv_sec);
    EXPECT_TRUE(emptyOnDisk(memory));
}

// Each thread keeps to its own folder, so the contents are predictable while the store behind them
// is shared by all four.
TEST_F(MemoryFolderTest, ThreadsWriteAndReadItTogether) {
    const std::string memory = memoryFolder();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The loop counter is captured by value because it moves on while the thread runs; the
        // rest outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            const std::string folder = memory + "t" + std::to_string(t);
            files.makeFolderAt(folder);
            for (int i = 0; i < 200; ++i) {
                // Seven names are reused over 200 rounds, so files are created, replaced and
                // removed again and again.
                const std::string path = folder + "/f" + std::to_string(i % 7);
                Files::writeAtomically(path, std::to_string(i));
                std::string bytes;
                files.readFileAt(path, bytes);
                if (i % 3 == 0) files.removeAt(path);
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int t = 0; t < 4; ++t) {
        // The last round is 199, and 199 % 7 is 3, so it writes f3. As 199 % 3 is 1, that round
        // does not remove the file, and "199" must remain.
        EXPECT_EQ(files.readBytes(memory + "t" + std::to_string(t) + "/f3"), "199");
    }
    EXPECT_TRUE(emptyOnDisk(memory));
}

TEST_F(MemoryFolderTest, SwitchesAreOffByDefaultAndForgottenOnReset) {
    EXPECT_EQ(files.memoryFolder(), "");
    EXPECT_FALSE(files.assetPackFixed());
    const std::string memory = memoryFolder();
    EXPECT_EQ(files.memoryFolder(), memory);
    ASSERT_EQ(files.writeFileAt(memory + "a", "x", 0644, Files::kTruncate), Files::WriteResult::kWritten);
    files.setAssetPackFixed(true);
    env.writeAsset("a.png", "x");
    EXPECT_EQ(files.readBytes("a.png"), "x");
    // The read above left the one byte of a.png remembered.
    EXPECT_EQ(files.rememberedAssetBytes(), 1u);
    files.setMemoryFolder(memory);
    EXPECT_FALSE(files.isRegularFileAt(memory + "a")) << "setting it again starts it empty";
    // Written again so that the reset below has something to drop.
    ASSERT_EQ(files.writeFileAt(memory + "a", "x", 0644, Files::kTruncate), Files::WriteResult::kWritten);
    files.resetForTests();
    EXPECT_EQ(files.memoryFolder(), "");
    EXPECT_FALSE(files.assetPackFixed());
    EXPECT_EQ(files.rememberedAssetBytes(), 0u);
    // With no memory folder set, the path now means the real disk, where the file never was.
    EXPECT_FALSE(files.isRegularFileAt(memory + "a"));
}

// ===== The fixed asset pack

TEST_F(MemoryFolderTest, AFixedPackAnswersRepeatedLooksAndReadsFromMemory) {
    env.writeAsset("ccbi/a.ccbi", "scene");
    env.writeAsset("spine/b.json", "skeleton");
    // Measures work as the difference of the disk counter before and after it, so earlier
    // operations do not count.
    auto costOf = [&](auto&& work) {
        const uint64_t before = files.diskOperations();
        work();
        return files.diskOperations() - before;
    };
    // One look, two reads and one miss. The missing file is included because a fixed pack must
    // remember absence too.
    auto readAll = [&] {
        EXPECT_TRUE(files.exists("ccbi/a.ccbi"));
        EXPECT_EQ(files.readBytes("ccbi/a.ccbi"), "scene");
        EXPECT_EQ(files.readBytes(env.assetRoot() + "spine/b.json"), "skeleton");
        EXPECT_FALSE(files.isRegularFileAt(env.assetRoot() + "missing.png"));
    };
    readAll();
    EXPECT_GE(costOf(readAll), 4u) << "off: every look and read goes to the disk";
    files.setAssetPackFixed(true);
    // Three different paths are touched, so at least three disk operations are needed; the look at
    // a.ccbi and its read may share one.
    EXPECT_GE(costOf(readAll), 3u) << "the first time";
    EXPECT_EQ(costOf(readAll), 0u) << "then from memory";
    EXPECT_EQ(files.rememberedAssetBytes(), std::string("sceneskeleton").size());
    // A write through the file layer under the root forgets that file.
    ASSERT_TRUE(Files::writeAtomically(env.assetRoot() + "ccbi/a.ccbi", "other"));
    EXPECT_EQ(files.readBytes("ccbi/a.ccbi"), "other");
    // "scene" and "other" are both five bytes, so the total stays 13. It would be 18 if the
    // replaced bytes were still counted.
    EXPECT_EQ(files.rememberedAssetBytes(), std::string("otherskeleton").size());
    // Switching forgets everything remembered.
    files.setAssetPackFixed(false);
    EXPECT_EQ(files.rememberedAssetBytes(), 0u);
    env.writeAsset("spine/b.json", "changed");
    EXPECT_EQ(files.readBytes("spine/b.json"), "changed");
}

TEST_F(MemoryFolderTest, AFixedPackHoldsBytesOnlyUpToItsBound) {
    env.writeAsset("a.bin", std::string(8, 'a'));
    env.writeAsset("b.bin", std::string(5, 'b'));
    // The bound is 10 bytes: the first file takes 8, and 5 more would make 13, so the second is
    // read but not kept.
    files.setAssetPackFixed(true, 10);
    EXPECT_EQ(files.readBytes("a.bin").size(), 8u);
    EXPECT_EQ(files.readBytes("b.bin").size(), 5u);
    EXPECT_EQ(files.rememberedAssetBytes(), 8u) << "the second would pass the bound";
    const uint64_t before = files.diskOperations();
    EXPECT_EQ(files.readBytes("a.bin").size(), 8u);
    EXPECT_EQ(files.diskOperations(), before);
    EXPECT_EQ(files.readBytes("b.bin").size(), 5u);
    // Exactly one operation: being over the bound costs a fresh read each time but changes no
    // answer.
    EXPECT_EQ(files.diskOperations(), before + 1) << "read from the disk again";
}

// A staging copy from the fixed pack into the memory folder shares the pack's bytes.
TEST_F(MemoryFolderTest, CopiesFromAFixedPackIntoMemoryShareTheBytes) {
    const std::string memory = memoryFolder();
    env.writeAsset("spine/base.json", "skeleton bytes");
    files.setAssetPackFixed(true);
    const std::string source = env.assetRoot() + "spine/base.json";
    struct stat from;
    struct stat copy;
    // The two optional results describe the source and the new file; both must show the 14 bytes
    // of "skeleton bytes".
    ASSERT_EQ(files.copyFileAt(source, memory + "base.json", Files::kExclusive, &from, &copy),
              Files::CopyResult::kCopied);
    EXPECT_EQ(from.st_size, 14);
    EXPECT_EQ(copy.st_size, 14);
    const uint64_t before = files.diskOperations();
    ASSERT_EQ(files.copyFileAt(source, memory + "again.json", Files::kExclusive), Files::CopyResult::kCopied);
    // The first copy already brought the source into memory, so a second one needs no disk at all.
    EXPECT_EQ(files.diskOperations(), before);
    // Compares addresses, not contents: both paths must hand out the very same buffer.
    EXPECT_EQ(files.sharedFileAt(memory + "base.json").get(), files.sharedFileAt(source).get());
    EXPECT_EQ(files.readBytes(memory + "again.json"), "skeleton bytes");
    // An existing target has its own result, so a caller can tell it from a copy that failed.
    EXPECT_EQ(files.copyFileAt(source, memory + "again.json", Files::kExclusive), Files::CopyResult::kTargetExists);
    EXPECT_TRUE(emptyOnDisk(memory));
}

}  // namespace
