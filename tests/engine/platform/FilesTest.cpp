/*
 * Checks how asset names turn into paths, how files are read whole and how they are replaced
 * atomically. A name is looked up along the search paths, with the resolution directories tried
 * inside each, and finally under the asset root; a hit is cached, and a miss only on request.
 * Files planted through env bypass the file layer and its caches, while Files::writeAtomically
 * goes through it, and the cache tests rest on that difference.
 */
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "engine/platform/Files.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

class FilesTest : public EngineTest {
protected:
    // This instance shares its state with the static calls: the unsynced folder set through it
    // changes what Files::writeAtomically does in the last test.
    Files& files = Files::shared();
};

TEST_F(FilesTest, TestRootsAreTheEnvironmentsFolders) {
    EXPECT_EQ(files.writablePath(), env.writableRoot());
    EXPECT_EQ(files.assetRoot(), env.assetRoot());
    EXPECT_EQ(files.resolutionOrder(), std::vector<std::string>{""});

    // Folders gain a missing trailing slash, so names can be appended directly, and the resolution
    // order gains a final "" entry that keeps the plain path as a fallback.
    files.setWritablePath("/tmp/x");
    files.setSearchPaths({"/abs/AppData", "rel/"});
    files.setResolutionOrder({"resources-large"});
    EXPECT_EQ(files.writablePath(), "/tmp/x/");
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"/abs/AppData/", "rel/"}));
    EXPECT_EQ(files.resolutionOrder(), (std::vector<std::string>{"resources-large", ""}));
}

struct ResolveCase {
    const char* name;
    std::vector<const char*> present;  // "W:" under the writable root, "A:" under the asset root
    const char* expected;              // same prefixes; nullptr: unresolved
};

// The downloaded folder shadows the packaged assets, and inside each folder the
// resolution directory wins over the plain path.
TEST_F(FilesTest, NamesResolveBySearchPathThenResolutionThenAssets) {
    // Each row has its own file name, because files and cached hits from earlier rows are still
    // there. For d.png the two rules compete: the plain copy in AppData beats the resolution copy
    // in the assets, so the search path counts before the resolution.
    const ResolveCase cases[] = {
        {"a.png", {"A:a.png"}, "A:a.png"},
        {"b.png", {"A:b.png", "A:resources-large/b.png"}, "A:resources-large/b.png"},
        {"c.png", {"A:c.png", "W:AppData/c.png"}, "W:AppData/c.png"},
        {"d.png", {"A:resources-large/d.png", "W:AppData/d.png"}, "W:AppData/d.png"},
        {"e.png", {"W:AppData/e.png", "W:AppData/resources-large/e.png"}, "W:AppData/resources-large/e.png"},
        {"dir/f.plist", {"A:resources-large/dir/f.plist"}, "A:resources-large/dir/f.plist"},
        {"g.png", {"W:g.png"}, nullptr},  // the writable root itself is not searched
        {"missing.png", {}, nullptr},
    };
    // Turns "W:AppData/c.png" into the writable root plus "AppData/c.png". Both roots end in a
    // slash, so none is added.
    auto full = [&](const std::string& tagged) {
        std::string rest = tagged.substr(2);
        return (tagged[0] == 'W' ? env.writableRoot() : env.assetRoot()) + rest;
    };
    files.setSearchPaths({env.writableRoot() + "AppData/"});
    files.setResolutionOrder({"resources-large"});
    for (const auto& c : cases) {
        for (const char* p : c.present) {
            std::string tagged = p;
            if (tagged[0] == 'W') env.writeWritable(tagged.substr(2), "x");
            else env.writeAsset(tagged.substr(2), "x");
        }
        // An unresolved name comes back as it was given, so it takes exists to tell a miss from a
        // hit.
        std::string expected = c.expected ? full(c.expected) : c.name;
        EXPECT_EQ(files.resolve(c.name), expected) << c.name;
        EXPECT_EQ(files.exists(c.name), c.expected != nullptr) << c.name;
    }
    EXPECT_EQ(files.resolve("/no/such/file"), "/no/such/file");
}

TEST_F(FilesTest, RelativeSearchPathsAreTakenFromTheAssetRoot) {
    env.writeAsset("extra/only.txt", "x");
    files.setSearchPaths({"extra"});
    EXPECT_EQ(files.resolve("only.txt"), env.assetRoot() + "extra/only.txt");
}

TEST_F(FilesTest, UnresolvedNamesAreNeverOpenedInTheWorkingDirectory) {
    std::string cwd = std::filesystem::current_path();
    std::filesystem::create_directories(env.writableRoot() + "cwd");
    env.writeWritable("cwd/stray.txt", "stray");
    ASSERT_EQ(chdir((env.writableRoot() + "cwd").c_str()), 0);
    // Filled beforehand to show that a failed read empties the output. The results stay in locals
    // until the old working directory is back, since it belongs to the whole process and an
    // assertion that returned early would leave later code in the wrong folder.
    std::string bytes = "unchanged";
    bool read = files.readBytes("stray.txt", bytes);
    bool exists = files.exists("stray.txt");
    std::string resolved = files.resolve("stray.txt");
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    EXPECT_FALSE(read);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(exists);
    EXPECT_EQ(resolved, "stray.txt");
}

TEST_F(FilesTest, HitsAreCachedUntilPurgedAndMissesAreNot) {
    files.setSearchPaths({env.writableRoot() + "AppData/"});
    env.writeAsset("x.png", "packaged");
    EXPECT_EQ(files.resolve("x.png"), env.assetRoot() + "x.png");
    // AppData comes before the assets, so this copy would win, but the cached hit hides it until
    // the purge.
    env.writeWritable("AppData/x.png", "downloaded");
    EXPECT_EQ(files.resolve("x.png"), env.assetRoot() + "x.png");  // cached
    files.purgeCache();
    EXPECT_EQ(files.resolve("x.png"), env.writableRoot() + "AppData/x.png");

    EXPECT_EQ(files.resolve("late.png"), "late.png");
    env.writeAsset("late.png", "x");
    EXPECT_EQ(files.resolve("late.png"), env.assetRoot() + "late.png");

    auto lookups = Files::lookups();
    // All five calls are listed, the cached one too: three for x.png, then the miss and the hit
    // for late.png at 3 and 4.
    ASSERT_EQ(lookups.size(), 5u);
    EXPECT_EQ(lookups[3].name, "late.png");
    EXPECT_FALSE(lookups[3].found);
    EXPECT_EQ(lookups[3].path, "late.png");
    EXPECT_TRUE(lookups[4].found);
    auto resolves = Journal::shared().find("files", "resolve");
    EXPECT_EQ(resolves[1].field("cached"), "1");
    EXPECT_EQ(Journal::shared().find("files", "purge").size(), 1u);
}

TEST_F(FilesTest, CachedMissesLastUntilTheFileLayerWritesAFileThatAnswersThem) {
    files.setSearchPaths({env.writableRoot() + "AppData/"});
    files.setMissesCached(true);
    EXPECT_EQ(files.resolve("sounds/se/dec.mp3"), "sounds/se/dec.mp3");
    EXPECT_EQ(files.resolve("sounds/dec.mp3"), "sounds/dec.mp3");
    env.writeAsset("sounds/se/dec.mp3", "outside the file layer");
    EXPECT_EQ(files.resolve("sounds/se/dec.mp3"), "sounds/se/dec.mp3");  // still the remembered miss
    auto resolves = Journal::shared().find("files", "resolve");
    ASSERT_EQ(resolves.size(), 3u);
    EXPECT_EQ(resolves[2].field("cached"), "1");
    EXPECT_EQ(resolves[2].field("found"), "0");

    // A write through the file layer forgets the misses that the new file answers, only those.
    std::filesystem::create_directories(env.writableRoot() + "AppData/sounds/se");
    // The new path is a search path plus the missed name, so that miss is dropped. The folder must
    // exist already, as the write does not create it.
    ASSERT_TRUE(Files::writeAtomically(env.writableRoot() + "AppData/sounds/se/dec.mp3", "written"));
    EXPECT_EQ(files.resolve("sounds/se/dec.mp3"), env.writableRoot() + "AppData/sounds/se/dec.mp3");
    env.writeAsset("sounds/dec.mp3", "x");
    EXPECT_EQ(files.resolve("sounds/dec.mp3"), "sounds/dec.mp3");  // "se/dec.mp3" does not answer it
    files.purgeCache();
    EXPECT_EQ(files.resolve("sounds/dec.mp3"), env.assetRoot() + "sounds/dec.mp3");

    // Switched off (the default), a miss is looked up again every time.
    files.setMissesCached(false);
    EXPECT_EQ(files.resolve("late.png"), "late.png");
    env.writeAsset("late.png", "x");
    EXPECT_EQ(files.resolve("late.png"), env.assetRoot() + "late.png");
}

TEST_F(FilesTest, ReadBytesAnswersWholeFilesAndNothingElse) {
    // The length 6 is needed because the text holds a NUL, which would otherwise end it after "a".
    // The NUL, the 0xff byte and the line ending must come back unchanged.
    std::string binary("a\0b\xff\r\n", 6);
    env.writeAsset("data/blob.bin", binary);
    std::filesystem::create_directories(env.assetRoot() + "folder.bin");
    EXPECT_EQ(files.readBytes("data/blob.bin"), binary);
    std::string out = "old";
    EXPECT_FALSE(files.readBytes("missing.bin", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(files.readBytes(env.assetRoot() + "folder.bin", out));
    EXPECT_FALSE(files.exists(env.assetRoot() + "folder.bin"));
    // An empty file is a successful read of no bytes, so only the return value separates it from
    // the failures above.
    env.writeAsset("empty.bin", "");
    EXPECT_TRUE(files.readBytes("empty.bin", out));
    EXPECT_TRUE(out.empty());
    // Past one read's buffer, and a file that tells no size but has bytes.
    std::string big;
    for (int i = 0; i < 200000; ++i) big += static_cast<char>('a' + i % 26);
    env.writeAsset("data/big.json", big);
    EXPECT_EQ(files.readBytes("data/big.json"), big);
    // Files under /proc report a size of 0, so the reader has to go on until the end of the file
    // instead of relying on the size.
    EXPECT_TRUE(files.readBytes("/proc/self/stat", out));
    EXPECT_FALSE(out.empty());
}

TEST_F(FilesTest, AWriteKilledBeforeItsRenameLeavesOneCopyThatTheNextWriteRemoves) {
    std::string path = env.writableRoot() + "settings.plist";
    // What a killed write leaves: the full temporary copy, readable by others.
    env.writeWritable("settings.plist.tmp", "an older copy with the token");
    ::chmod((path + ".tmp").c_str(), 0644);
    // The leftover copy has mode 0644 and this write asks for 0600, so the mode check below also
    // shows that the old permissions are not carried over.
    ASSERT_TRUE(Files::writeAtomically(path, "new", 0600));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(env.writableRoot())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"settings.plist"});
    EXPECT_EQ(files.readBytes(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilesTest, AbsolutePathsAreThoseFromTheRoot) {
    EXPECT_TRUE(Files::isAbsolutePath("/a"));
    EXPECT_FALSE(Files::isAbsolutePath("a/b"));
    EXPECT_FALSE(Files::isAbsolutePath(""));
    EXPECT_FALSE(Files::isAbsolutePath("./a"));
}

TEST_F(FilesTest, AtomicWriteReplacesWholeFileOrLeavesTheOldOne) {
    std::string path = env.writableRoot() + "save.bin";
    ASSERT_TRUE(Files::writeAtomically(path, "first"));
    ASSERT_TRUE(Files::writeAtomically(path, "second, longer"));
    EXPECT_EQ(files.readBytes(path), "second, longer");

    EXPECT_FALSE(Files::writeAtomically(env.writableRoot() + "no/such/dir/f", "x"));

    // A short write: the file-size limit stops the temporary file half way.
    bool ok;
    {
        // 4096 bytes against a limit of 64 make the write fail part way. The result is checked
        // after the block, once the limit is lifted, because the cap covers every file the process
        // writes, redirected test output included.
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        ok = Files::writeAtomically(path, std::string(4096, 'z'));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(files.readBytes(path), "second, longer");

    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(env.writableRoot())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "no temporary file left behind";
}

// Only a throwaway folder's files skip the flush to disk; everything else keeps syncing.
TEST_F(FilesTest, WritesSkipTheFlushOnlyInsideTheUnsyncedFolder) {
    const std::string throwaway = env.writableRoot() + "scratch";
    std::filesystem::create_directories(throwaway);
    EXPECT_EQ(files.unsyncedFolder(), "") << "every write syncs by default";
    files.setUnsyncedFolder(throwaway);
    // The added slash is what keeps scratch-other.plist out: it starts with "scratch" but not with
    // "scratch/".
    EXPECT_EQ(files.unsyncedFolder(), throwaway + "/");

    const std::pair<std::string, const char*> cases[] = {
        {throwaway + "/save.plist", "0"},
        {env.writableRoot() + "settings.plist", "1"},
        {env.writableRoot() + "scratch-other.plist", "1"},  // a sibling sharing the prefix
    };
    for (const auto& c : cases) {
        // Clearing per row leaves just this write's entry. A skipped flush is recorded too, with
        // "0", so one entry is expected in every row.
        Journal::shared().clear();
        ASSERT_TRUE(Files::writeAtomically(c.first, "bytes")) << c.first;
        EXPECT_EQ(files.readBytes(c.first), "bytes") << c.first;
        auto syncs = Journal::shared().find("files", "sync");
        ASSERT_EQ(syncs.size(), 1u) << c.first;
        EXPECT_EQ(syncs[0].field("flushed"), c.second) << c.first;
    }
    files.setUnsyncedFolder("");
    Journal::shared().clear();
    ASSERT_TRUE(Files::writeAtomically(throwaway + "/save.plist", "again"));
    EXPECT_EQ(Journal::shared().find("files", "sync").at(0).field("flushed"), "1");
}
