/*
 * Checks the rules that keep file names and destinations within a folder. Names are judged as
 * text, paths are normalised without looking at the disk, and a destination is compared with its
 * folder after its dot segments are resolved.
 */
#include <gtest/gtest.h>

#include "app/data/ResourcePaths.h"

namespace {

struct NameCase {
    const char* name;
    bool safe;
};

TEST(ResourcePaths, OnlyPlainRelativeNamesAreSafe) {
    const NameCase cases[] = {
        {"images/character_skin/base/10011.png", true},
        {"battle_tmp/spine/3/attack.json", true},
        {"loading_12.png", true},
        {"a/./b.png", true},
        {"..hidden/file", true},  // a segment that merely starts with dots
        {"file..png", true},
        {"", false},
        {"/etc/passwd", false},
        {"\\windows\\system", false},
        {"C:/boot.ini", false},
        {"c:relative", false},
        {"../settings.plist", false},
        {"images/../../settings.plist", false},
        {"images/..", false},
        {"..", false},
        {"images\\face.png", false},
        {"tab\tname", false},
        {"new\nline", false},
        {"del\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSafeRelativeName(c.name), c.safe) << c.name;
    // The length is passed by hand (3 + 1 + 8 = 12) because a plain C string would end at the NUL
    // and test only "nul". That is also why this case is outside the table.
    EXPECT_FALSE(isSafeRelativeName(std::string("nul\0byte.png", 12)));
}

TEST(ResourcePaths, NormalisingAppliesDotSegmentsLexically) {
    // The doubled slash and the "." vanish, and ".." cancels "x". In the third case the first ".."
    // cancels "a", while the second has nothing left to cancel and stays, since the path is
    // relative.
    EXPECT_EQ(normalisedPath("/data//AppData/./x/../y.png"), "/data/AppData/y.png");
    EXPECT_EQ(normalisedPath("/../x"), "/x");
    EXPECT_EQ(normalisedPath("a/../../b"), "../b");
    EXPECT_EQ(normalisedPath("a/.."), ".");
    EXPECT_EQ(normalisedPath("/"), "/");
}

// The folder counts with or without its final slash, but it is not inside itself. "/w/AppDataX"
// shares the folder's leading characters and is still outside, so a bare prefix comparison would
// not do.
TEST(ResourcePaths, DestinationMustStayInsideTheFolder) {
    struct Case {
        const char* folder;
        const char* destination;
        bool inside;
    } cases[] = {
        {"/w/AppData/", "/w/AppData/images/a.png", true},
        {"/w/AppData", "/w/AppData/./images/../a.png", true},
        {"/w/AppData/", "/w/AppData/../settings.plist", false},
        {"/w/AppData/", "/w/AppData", false},
        {"/w/AppData/", "/w/AppDataX/a.png", false},
        {"/w/AppData/", "/elsewhere/a.png", false},
        {"/w/AppData/", "images/a.png", false},
        {"rel", "rel/x", true},
        {".", "x/y", true},
        {".", "../x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPathInsideFolder(c.folder, c.destination), c.inside) << c.folder << " " << c.destination;
}

}  // namespace
