/*
 * Runs the file helpers against real files and checks both the returned result and what is left on
 * disk. Sources go under the asset root through the fixture's env and destinations under its
 * writable root, and the small readers below inspect the outcome without using the helpers being
 * tested. The copy tests build on each other: a plain copy writes its destination, a replacing
 * copy must leave a new inode or nothing, and a repeated copy may be skipped while neither side
 * has changed. That skipping is a process-wide switch with a memory of past copies, so the order
 * of calls inside its test matters.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/FileSizeLimit.h"
#include "app/data/VQFileUtils.h"
#include "engine/platform/Files.h"
#include "support/EngineTest.h"

namespace {

// A file that cannot be opened reads as empty text, so an empty result alone does not prove that
// the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Since stat follows links, a link to a folder counts as a folder; a path that cannot be examined
// counts as none.
bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class VQFileUtilsTest : public EngineTest {};

TEST(VQFileUtilsNames, FileNameIsTheLastPathPart) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/data/AppData/sv_command.plist", "sv_command.plist"},
        {"sv_command.plist", "sv_command.plist"},
        {"C:\\saves\\post.plist", "post.plist"},
        {"a\\b/c.png", "c.png"},  // a slash wins over a backslash
        {"dir/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VQFileUtils::getFileNameFromPath(c.path), c.name) << c.path;
}

TEST_F(VQFileUtilsTest, WritableDirectoriesAreMadeOnEveryCall) {
    EXPECT_EQ(VQFileUtils::writablePathForUser(), env.writableRoot());
    EXPECT_EQ(VQFileUtils::writablePathForApp(), env.writableRoot() + "AppData/");
    EXPECT_TRUE(isDirectory(env.writableRoot() + "AppData"));
    // Removing the folder between two calls shows that the helper makes it again and does not rely
    // on having made it once. This remove works on a folder only while it is empty.
    std::filesystem::remove(env.writableRoot() + "AppData");
    VQFileUtils::writablePathForApp();
    EXPECT_TRUE(isDirectory(env.writableRoot() + "AppData"));
    EXPECT_EQ(VQFileUtils::writablePathForAppDebug(), env.writableRoot() + "AppDataDebug/");
    EXPECT_TRUE(isDirectory(env.writableRoot() + "AppDataDebug"));
}

TEST_F(VQFileUtilsTest, DirectoriesAreMadeWithMode0755) {
    // With the mask cleared, the mode on disk is exactly the one the helper asked for. Under a
    // common mask of 022 a request for 0777 would also end up as 0755 and hide a wrong mode. The
    // old mask is put back before the first assertion, because a failed ASSERT returns early and
    // would leave the process with no mask.
    const mode_t previous = ::umask(0);
    const std::string dir = env.writableRoot() + "battle_tmp";
    const bool made = VQFileUtils::createDirectory(dir);
    const bool again = VQFileUtils::createDirectory(dir);
    ::umask(previous);
    EXPECT_TRUE(made);
    // A folder that is already there counts as success, but a plain file in its place does not,
    // and missing parents are not created.
    EXPECT_TRUE(again);
    struct stat st;
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    env.writeWritable("plainfile", "x");
    EXPECT_FALSE(VQFileUtils::createDirectory(env.writableRoot() + "plainfile"));
    EXPECT_FALSE(VQFileUtils::createDirectory(env.writableRoot() + "no/such/parent"));
}

TEST_F(VQFileUtilsTest, WriteDataReportsShortWritesAndOpenFailures) {
    const std::string path = env.writableRoot() + "out.bin";
    const std::string bytes(100000, 'z');
    EXPECT_TRUE(VQFileUtils::writeData(path, bytes.data(), bytes.size()));
    EXPECT_EQ(readFile(path), bytes);
    // A null pointer is accepted with length zero, and the call still truncates: the 100000 bytes
    // from before must be gone.
    EXPECT_TRUE(VQFileUtils::writeData(path, nullptr, 0));
    EXPECT_EQ(readFile(path), "");
    {
        // 100000 bytes cannot fit under a limit of 1024, so the write stops short and must be
        // reported. The inner scope ends the limit before the next check.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(VQFileUtils::writeData(path, bytes.data(), bytes.size()));
    }
    EXPECT_FALSE(VQFileUtils::writeData(env.writableRoot() + "missing/dir/out.bin", "x", 1));
}

TEST_F(VQFileUtilsTest, CopyReadsThroughTheSearchPaths) {
    env.writeAsset("images/common/ex_button.png", "PNGDATA");
    env.writeAsset("empty.txt", "");
    const std::string to = env.writableRoot() + "copy.png";
    EXPECT_TRUE(VQFileUtils::copyFiles("images/common/ex_button.png", to));
    EXPECT_EQ(readFile(to), "PNGDATA");
    // The source has to be found before the destination is opened, otherwise a failed copy would
    // leave an empty none.png behind.
    EXPECT_FALSE(VQFileUtils::copyFiles("images/common/missing.png", env.writableRoot() + "none.png"));
    EXPECT_FALSE(std::filesystem::exists(env.writableRoot() + "none.png"));
    // An empty source is refused just like a missing one, although the file exists.
    EXPECT_FALSE(VQFileUtils::copyFiles("empty.txt", env.writableRoot() + "empty.txt"));
    EXPECT_TRUE(VQFileUtils::deleteFile(to));
    // Deleting reports whether a file was removed, so the second call on the same path is false.
    EXPECT_FALSE(VQFileUtils::deleteFile(to));
}

TEST_F(VQFileUtilsTest, CopyIsExactOverALongerFileAndLeavesNoPartOfAFailedOne) {
    std::string big;
    // The pattern repeats every 23 bytes, which divides no power of two, so a block that is
    // dropped, repeated or misplaced at a usual buffer size changes the text.
    for (int i = 0; i < 300000; ++i) big += static_cast<char>('a' + i % 23);
    env.writeAsset("spine/big.json", big);
    const std::string to = env.writableRoot() + "staged.json";
    {
        // The destination starts at 600000 bytes, twice the source. A copy that overwrote without
        // truncating would leave the last 300000 bytes in place. The scope closes the stream, so
        // everything is on disk before the copy starts.
        std::ofstream longer(to, std::ios::binary);
        longer << big << big;
    }
    EXPECT_TRUE(VQFileUtils::copyFiles("spine/big.json", to));
    EXPECT_EQ(readFile(to), big);
    env.writeAsset("spine/small.json", "{}");
    EXPECT_TRUE(VQFileUtils::copyFiles("spine/small.json", to));
    EXPECT_EQ(readFile(to), "{}");
    // A folder is not a file to copy, and a destination that cannot be made is a failure.
    EXPECT_FALSE(VQFileUtils::copyFiles(env.writableRoot(), env.writableRoot() + "dir.copy"));
    EXPECT_FALSE(std::filesystem::exists(env.writableRoot() + "dir.copy"));
    EXPECT_FALSE(VQFileUtils::copyFiles("spine/small.json", env.writableRoot() + "missing/dir/x.json"));
}

// The inode at the path against the one an open descriptor holds: a replaced file is a new
// inode while the old one is still open, so the numbers cannot coincide.
bool sameFileAs(int fd, const std::string& path) {
    struct stat open;
    struct stat now;
    // The device is compared too, because inode numbers are unique only within one file system. If
    // either call fails the answer is false, so a path that has vanished counts as a different
    // file.
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &now) == 0 && open.st_ino == now.st_ino &&
           open.st_dev == now.st_dev;
}

TEST_F(VQFileUtilsTest, ReplacingWithACopyMakesANewFileAndLeavesNothingWhenThereIsNoSource) {
    env.writeAsset("spine/base.json", "{\"base\":1}");
    env.writeAsset("empty.json", "");
    const std::string to = env.writableRoot() + "base.json";
    env.writeWritable("base.json", "an older, longer staged file");
    const int before = ::open(to.c_str(), O_RDONLY);
    ASSERT_GE(before, 0);
    EXPECT_TRUE(VQFileUtils::replaceWithCopy("spine/base.json", to));
    EXPECT_EQ(readFile(to), "{\"base\":1}");
    EXPECT_FALSE(sameFileAs(before, to)) << "removed and made anew, not written through";
    ::close(before);
    // A link planted at the destination is replaced, not followed.
    env.writeWritable("victim.txt", "keep");
    // The path has to be free first, since creating a link fails where a file already exists.
    std::filesystem::remove(to);
    std::filesystem::create_symlink(env.writableRoot() + "victim.txt", to);
    EXPECT_TRUE(VQFileUtils::replaceWithCopy("spine/base.json", to));
    EXPECT_EQ(readFile(env.writableRoot() + "victim.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(to));
    struct Case {
        const char* source;
        const char* why;
    } gone[] = {{"spine/missing.json", "missing"}, {"empty.json", "empty"}, {"spine", "a folder"}};
    for (const auto& c : gone) {
        // An old destination is written again for each case, so its absence afterwards proves that
        // the failed call removed it. A stale copy must not pass for the requested one.
        env.writeWritable("base.json", "old");
        EXPECT_FALSE(VQFileUtils::replaceWithCopy(c.source, to)) << c.why;
        EXPECT_FALSE(std::filesystem::exists(to)) << c.why;
    }
}

TEST_F(VQFileUtilsTest, ARepeatedCopyIsSkippedOnlyWhileSourceAndCopyAreUnchanged) {
    const std::string to = env.writableRoot() + "attack.json";
    // Tells a skipped copy from a real one by the inode. It holds the present copy open across the
    // call, then answers true only if the call succeeded and the same file is still at the path.
    // With no copy there at the start the descriptor is -1 and the answer is false.
    auto copyIsKept = [&](const char* from) {
        const int fd = ::open(to.c_str(), O_RDONLY);
        const bool copied = VQFileUtils::replaceWithCopy(from, to);
        const bool kept = fd >= 0 && sameFileAs(fd, to);
        if (fd >= 0) ::close(fd);
        return copied && kept;
    };
    env.writeAsset("spine/sword.json", "sword");
    env.writeAsset("spine/spear.json", "spear");
    EXPECT_TRUE(VQFileUtils::replaceWithCopy("spine/sword.json", to));
    EXPECT_FALSE(copyIsKept("spine/sword.json")) << "off by default";
    VQFileUtils::setRepeatedCopiesSkipped(true);
    EXPECT_FALSE(copyIsKept("spine/sword.json")) << "switching forgets the copies made before";
    // The call just before made a fresh copy and remembered it, so this is the first one that may
    // be skipped.
    EXPECT_TRUE(copyIsKept("spine/sword.json"));
    // Both texts are five bytes long, so size alone could not tell them apart; the source path has
    // to be part of what is remembered.
    EXPECT_FALSE(copyIsKept("spine/spear.json")) << "another source";
    EXPECT_EQ(readFile(to), "spear");
    EXPECT_TRUE(copyIsKept("spine/spear.json"));
    env.writeAsset("spine/spear.json", "a longer spear");
    EXPECT_FALSE(copyIsKept("spine/spear.json")) << "the source changed";
    EXPECT_EQ(readFile(to), "a longer spear");
    {
        // One appended byte makes the copy 15 bytes against the source's 14, so it no longer
        // matches what was recorded and has to be made again.
        std::ofstream edited(to, std::ios::binary | std::ios::app);
        edited << "!";
    }
    EXPECT_FALSE(copyIsKept("spine/spear.json")) << "the copy changed";
    EXPECT_EQ(readFile(to), "a longer spear");
    std::filesystem::remove(to);
    // Called directly because copyIsKept would be false here whatever happened, having no file to
    // open beforehand.
    EXPECT_TRUE(VQFileUtils::replaceWithCopy("spine/spear.json", to)) << "the copy is gone";
    EXPECT_EQ(readFile(to), "a longer spear");
    // Rewritten in place through the file layer, same size, within one tick of the file times.
    ASSERT_TRUE(VQFileUtils::writeData(to, "a longer SPEAR", 14));
    // Size and time may both match the record here, so the write itself has to drop it.
    EXPECT_FALSE(copyIsKept("spine/spear.json"));
    EXPECT_EQ(readFile(to), "a longer spear");
    // The line above left a valid record with both files unchanged, so only forgetting it can
    // explain the new copy.
    VQFileUtils::forgetCopies();
    EXPECT_FALSE(copyIsKept("spine/spear.json"));
    std::filesystem::remove(env.assetRoot() + "spine/spear.json");
    // Purged so that no lookup cached while the asset existed can still answer for it.
    engine::Files::shared().purgeCache();
    EXPECT_FALSE(VQFileUtils::replaceWithCopy("spine/spear.json", to));
    EXPECT_FALSE(std::filesystem::exists(to));
}

TEST_F(VQFileUtilsTest, DownloadCountsAsDoneWhenAllThreeMarkersResolve) {
    const char* markers[] = {"images/character_skin/base/10011.png", "ccbi/tutorial/BattleTutoLayer.ccbi",
                             "sounds/mapping.plist"};
    EXPECT_FALSE(VQFileUtils::isDownloadFilesExist());
    env.writeAsset(markers[0], "x");
    env.writeAsset(markers[1], "x");
    // Two of the three markers are not enough; adding the last one is what turns the answer.
    EXPECT_FALSE(VQFileUtils::isDownloadFilesExist());
    env.writeAsset(markers[2], "x");
    EXPECT_TRUE(VQFileUtils::isDownloadFilesExist());
}

TEST_F(VQFileUtilsTest, AtomicWriteUsesTheModeAndLeavesNoTemporaryFile) {
    const std::string path = env.writableRoot() + "token.bin";
    // A leftover temporary file with a wider mode is the hard case: the mode given to open applies
    // only to a file it creates, so reusing this one as it stands would carry 0666 over to the
    // final file.
    env.writeWritable("token.bin.tmp", "stale from a crash");
    ::chmod((path + ".tmp").c_str(), 0666);
    ASSERT_TRUE(VQFileUtils::writeFileAtomically(path, "secret", 0600));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(path), "secret");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(VQFileUtilsTest, FilesWrittenTogetherFailAlone) {
    const std::string root = env.writableRoot();
    env.writeWritable("a.plist", "old a");
    env.writeWritable("c.plist", "old c");
    // A folder where b's temporary file belongs: b cannot be written, a and c still are.
    std::filesystem::create_directories(root + "b.plist.tmp/x");
    // The results come back in the order of the input, one flag per file, and a failure in the
    // middle does not stop the files after it.
    const std::vector<bool> written = VQFileUtils::writeFilesAtomically(
        {{root + "a.plist", "new a"}, {root + "b.plist", "new b"}, {root + "c.plist", "new c"}}, 0600);
    EXPECT_EQ(written, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(readFile(root + "a.plist"), "new a");
    // The failed entry leaves nothing under its final name, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(root + "b.plist"));
    EXPECT_EQ(readFile(root + "c.plist"), "new c");
    EXPECT_FALSE(std::filesystem::exists(root + "a.plist.tmp"));
    EXPECT_FALSE(std::filesystem::exists(root + "c.plist.tmp"));
}

}  // namespace
