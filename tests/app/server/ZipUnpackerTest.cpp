/*
 * Packs small archives, unpacks them below a temporary writable root and compares the result and
 * the directory tree with what should be there. Successful runs check contents and counts; the
 * others check that a bad name, size, checksum or link fails the archive and leaves nothing where
 * it must not be. Some archives are changed byte by byte after packing, because the fault they
 * need lies in the stored bytes. The fixture's two paths are shared by the tests, and a test that
 * unpacks several times clears the target where leftovers would mislead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>

#include "app/ZipFixture.h"
#include "app/server/ZipUnpacker.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

class ZipUnpackerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        archive = env.writableRoot() + "in.zip";
        target = env.writableRoot() + "out/";
    }

    // Every path below the writable root, relative to it.
    std::set<std::string> everything() const {
        // Links are listed but not entered, since the iterator does not follow directory symlinks
        // by default. A stray file anywhere below the root therefore shows up, not just one inside
        // the target.
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(env.writableRoot()))
            found.insert(fs::relative(entry.path(), env.writableRoot()).string());
        return found;
    }

    ZipUnpacker::Result unpack() { return ZipUnpacker::unpack(archive, target); }

    std::string archive;
    std::string target;
};

TEST_F(ZipUnpackerTest, WritesFilesAndDirectoriesBelowTheTarget) {
    // The leading "/" of the first name is dropped, so the file lands inside the target. The
    // parents "images" and "texts/deep" have no entries of their own and must be created on the
    // way.
    ASSERT_TRUE(writeZip(archive, {{"/images/a.png", "picture"}, {"dir/", ""}, {"texts/deep/b.txt", "bee"}}));
    const ZipUnpacker::Result result = unpack();
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, 2u);
    // Counts the explicit "dir/" entry alone; directories made as parents of files are not
    // included.
    EXPECT_EQ(result.directories, 1u);
    EXPECT_EQ(readWholeFile(target + "images/a.png"), "picture");
    EXPECT_EQ(readWholeFile(target + "texts/deep/b.txt"), "bee");
    EXPECT_TRUE(fs::is_directory(target + "dir"));
    // A target without its final "/" gets one.
    const ZipUnpacker::Result again = ZipUnpacker::unpack(archive, env.writableRoot() + "plain");
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(readWholeFile(env.writableRoot() + "plain/images/a.png"), "picture");
}

TEST_F(ZipUnpackerTest, LargeEntriesComeThroughWhole) {
    std::string big;
    // The bytes repeat every 251 positions, a prime length that does not line up with power-of-two
    // buffers, so a lost or repeated block would change the content. The largest product, 299999 *
    // 7919 = 2375692081, still fits 32 unsigned bits.
    for (unsigned i = 0; i < 300000; ++i) big += static_cast<char>((i * 7919u) % 251u);
    ASSERT_TRUE(writeZip(archive, {{"big.bin", big}}));
    ASSERT_TRUE(unpack().ok);
    const std::string written = readWholeFile(target + "big.bin");
    EXPECT_EQ(written.size(), big.size());
    // A plain comparison keeps a failure from printing 300000 bytes of binary data.
    EXPECT_TRUE(written == big);
}

TEST_F(ZipUnpackerTest, AnArchiveWithoutEntriesIsDone) {
    ASSERT_TRUE(writeZip(archive, {}));
    const ZipUnpacker::Result result = unpack();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, 0u);
}

struct HostileCase {
    const char* label;
    std::string name;
    // Unix file mode for the entry. 0120777 is a symbolic link with full permissions, whose entry
    // data is the link's destination; the other cases pass 0.
    unsigned long mode;
};

TEST_F(ZipUnpackerTest, HostileEntriesFailTheArchiveBeforeAByteIsWritten) {
    const HostileCase cases[] = {
        {"parent", "../x", 0},
        {"climbing", "a/../../x", 0},
        {"double slash", "//x", 0},
        {"backslash", "a\\b", 0},
        {"drive", "C:x", 0},
        {"control character", std::string("a\x01" "b"), 0},
        {"600 bytes", std::string(600, 'n'), 0},
        {"symbolic link", "link", 0120777},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(target);
        // The hostile entry comes last, behind two good ones. An unpacker that checked each name
        // just before writing it would already have left "good.txt" behind.
        ASSERT_TRUE(writeZip(archive, {{"good.txt", "fine"}, {"images/ok.png", "fine"}, {c.name, "../../../etc", c.mode}}));
        const ZipUnpacker::Result result = unpack();
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        // The empty target directory may exist after a refusal, but nothing inside it and nothing
        // beside it.
        EXPECT_EQ(everything(), (std::set<std::string>{"in.zip", "out"}));
    }
}

TEST_F(ZipUnpackerTest, ANameWithAnEmbeddedNulIsRefused) {
    ASSERT_TRUE(writeZip(archive, {{"good.txt", "fine"}, {"evilQ/../../x", "x"}}));
    // The name is stored twice, in the local header and in the central directory, hence two
    // replacements. The new text has the same five bytes so that lengths and offsets stay valid,
    // and it needs the explicit length because a plain literal would end at the NUL.
    ASSERT_EQ(patchFile(archive, "evilQ", std::string("evil\0", 5)), 2);
    const ZipUnpacker::Result result = unpack();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("NUL"), std::string::npos) << result.error;
    EXPECT_EQ(everything(), (std::set<std::string>{"in.zip", "out"}));
}

TEST_F(ZipUnpackerTest, ACrcMismatchFailsAndLeavesNoIncompleteFile) {
    ASSERT_TRUE(writeZip(archive, {{"first.txt", "first"}, {"data.bin", "PAYLOAD-PAYLOAD", 0, true}}));
    // One match shows that the payload lies in the archive as plain bytes. Changing its last
    // letter keeps the size right, so the checksum alone can reveal the damage.
    ASSERT_EQ(patchFile(archive, "PAYLOAD-PAYLOAD", "PAYLOAD-PAYLOAX"), 1);
    const ZipUnpacker::Result result = unpack();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("CRC"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(target + "data.bin"));
}

TEST_F(ZipUnpackerTest, AFileOrLinkWhereADirectoryMustGoFails) {
    // "a" is written as a file first, so the directory that "a/b.txt" needs cannot be made. The
    // earlier file must survive the failure.
    ASSERT_TRUE(writeZip(archive, {{"a", "a file"}, {"a/b.txt", "below"}}));
    EXPECT_FALSE(unpack().ok);
    EXPECT_TRUE(fs::is_regular_file(target + "a"));

    // A link planted in the target is not followed.
    fs::remove_all(target);
    fs::create_directories(target);
    fs::create_directories(env.writableRoot() + "elsewhere");
    fs::create_directory_symlink(env.writableRoot() + "elsewhere", target + "images");
    ASSERT_TRUE(writeZip(archive, {{"images/a.png", "picture"}}));
    EXPECT_FALSE(unpack().ok);
    fs::remove(target + "images");
    // The link points to a file that does not exist yet. Writing through it would create that
    // file, which the final check of "elsewhere" would notice.
    fs::create_symlink(env.writableRoot() + "elsewhere/file", target + "top.txt");
    ASSERT_TRUE(writeZip(archive, {{"top.txt", "text"}}));
    EXPECT_FALSE(unpack().ok);
    EXPECT_TRUE(fs::is_empty(env.writableRoot() + "elsewhere"));
}

TEST_F(ZipUnpackerTest, NotAnArchiveFailsClearly) {
    writeWholeFile(archive, "<html>not found</html>");
    const ZipUnpacker::Result result = unpack();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "not a zip archive");
    EXPECT_FALSE(ZipUnpacker::unpack(env.writableRoot() + "missing.zip", target).ok);
}

TEST_F(ZipUnpackerTest, LimitsBoundEntriesAndSizes) {
    ASSERT_TRUE(writeZip(archive, {{"a.txt", std::string(1000, 'a')}, {"b.txt", std::string(1000, 'b')}}));
    ZipUnpacker::Limits few;
    few.maxEntries = 1;
    EXPECT_FALSE(ZipUnpacker::unpack(archive, target, nullptr, few).ok);
    ZipUnpacker::Limits small;
    // Each entry has 1000 bytes and fits alone; together they make 2000 and exceed 1500. Since
    // "a.txt" must not exist afterwards, the sum has to be judged before the first file is
    // written.
    small.maxTotalBytes = 1500;
    EXPECT_FALSE(ZipUnpacker::unpack(archive, target, nullptr, small).ok);
    EXPECT_FALSE(fs::exists(target + "a.txt"));
}

TEST_F(ZipUnpackerTest, ACancelStopsBetweenReads) {
    ASSERT_TRUE(writeZip(archive, {{"a.txt", std::string(100000, 'a')}}));
    // Set before the call, so the result does not depend on the timing of a second thread. The
    // cancelled flag tells this apart from a broken archive.
    std::atomic<bool> cancel{true};
    const ZipUnpacker::Result result = ZipUnpacker::unpack(archive, target, &cancel);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(fs::exists(target + "a.txt"));
}

}  // namespace
