/*
 * Checks that the texture cache turns a file name into one shared texture, reports failures, and
 * lets go of textures when told to. Names are resolved to a full path first, so different names
 * for one file meet in a single entry. The "texture" entries of the journal show whether a request
 * was a hit or a miss. Tests about unused textures drain the autorelease pool beforehand, since a
 * reference waiting there counts as a user.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

class TextureCacheTest : public EngineTest {
protected:
    TextureCache& cache = TextureCache::shared();
    // Reduces the journal to the operation names in the order they were recorded, so a test can
    // compare a whole sequence at once.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& e : Journal::shared().ofCategory("texture")) out.push_back(e.op);
        return out;
    }
};

// Content size is pixels divided by the scale: 200 by 100 at 0.5 gives 400 by 200, and 64 by 32 at
// 2 gives 32 by 16. The first picture is requested at two scales and has to answer for the one in
// force.
TEST_F(TextureCacheTest, SizeComesFromTheHeaderAndContentScale) {
    env.writeAsset("images/a.png", Fixtures::pngHeader(200, 100));
    env.writeAsset("images/b.jpg", Fixtures::jpegHeader(64, 32));
    const struct {
        float scale;
        const char* file;
        Size content;
    } cases[] = {
        {1.0f, "images/a.png", Size(200, 100)},
        {0.5f, "images/a.png", Size(400, 200)},
        {2.0f, "images/b.jpg", Size(32, 16)},
    };
    for (const auto& c : cases) {
        Director::shared().setContentScaleFactor(c.scale);
        Texture* t = cache.addImage(c.file);
        ASSERT_NE(t, nullptr) << c.file;
        EXPECT_EQ(t->contentSize(), c.content) << c.file << " at " << c.scale;
        EXPECT_EQ(t->path(), env.assetRoot() + c.file);
    }
    EXPECT_EQ(cache.addImage("images/a.png")->format(), ImageFormat::PNG);
    // Still 64 with the scale left at 2, because pixel sizes don't depend on it.
    EXPECT_EQ(cache.addImage("images/b.jpg")->pixelsWide(), 64);
}

TEST_F(TextureCacheTest, MissingAndUndecodablePicturesAnswerNull) {
    env.writeAsset("images/text.png", "not a picture");
    env.writeAsset("images/empty.png", "");
    for (const char* name : {"images/none.png", "images/text.png", "images/empty.png", ""}) {
        // Cleared on each round, so a message from an earlier name can't satisfy the check for
        // this one.
        Log::clear();
        EXPECT_EQ(cache.addImage(name), nullptr) << name;
        if (*name) {
            EXPECT_GT(Log::count(), 0u) << name;
        }
    }
    // Failures aren't cached, yet each of the four requests leaves its own journal entry, in the
    // order of the names above.
    EXPECT_EQ(cache.count(), 0u);
    auto fails = Journal::shared().find("texture", "fail");
    ASSERT_EQ(fails.size(), 4u);
    EXPECT_EQ(fails[0].field("reason"), "missing");
    EXPECT_EQ(fails[1].field("reason"), "undecodable");
}

TEST_F(TextureCacheTest, NamesResolvingToOneFileShareOneTexture) {
    env.writeAsset("resources-large/images/a.png", Fixtures::pngHeader(10, 10));
    Files::shared().setResolutionOrder({"resources-large"});
    Texture* first = cache.addImage("images/a.png");
    // The short name resolves through the resolution order to this same full path, so the second
    // request is a hit and nothing is loaded again.
    Texture* second = cache.addImage(env.assetRoot() + "resources-large/images/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(ops(), (std::vector<std::string>{"request", "miss", "load", "request", "hit"}));
    EXPECT_EQ(cache.textureForKey("images/a.png"), first);
}

TEST_F(TextureCacheTest, RemovalsDropOnlyWhatTheyName) {
    env.writeAsset("a.png", Fixtures::pngHeader(1, 1));
    env.writeAsset("b.png", Fixtures::pngHeader(2, 2));
    env.writeAsset("c.png", Fixtures::pngHeader(3, 3));
    // The RefPtr makes this texture count as used; the other two have no holder beyond the cache
    // once the pool is drained.
    RefPtr<Texture> held = cache.addImage("a.png");
    cache.addImage("b.png");
    cache.addImage("c.png");
    AutoreleasePool::drainMain();

    cache.removeTextureForKey("c.png");
    EXPECT_EQ(cache.textureForKey("c.png"), nullptr);
    EXPECT_EQ(cache.count(), 2u);

    cache.removeUnusedTextures();  // b is held by nobody else
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.textureForKey("a.png"), held.get());

    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(held->pixelsWide(), 1);  // a holder keeps its texture alive
    // A removed picture loads afresh, so a replaced file is seen.
    env.writeAsset("a.png", Fixtures::pngHeader(5, 5));
    EXPECT_EQ(cache.addImage("a.png")->pixelsWide(), 5);
}

TEST_F(TextureCacheTest, DirectorPurgeDropsUnusedTextures) {
    env.writeAsset("a.png", Fixtures::pngHeader(1, 1));
    cache.addImage("a.png");
    // Without the drain the pool could still hold the new texture, and the purge would leave it in
    // the cache.
    AutoreleasePool::drainMain();
    Director::shared().purgeCachedData();
    EXPECT_EQ(cache.count(), 0u);
}
