/*
 * Exercises the resource manager from choosing a picture directory by screen width to building
 * file names, folders, sprite sheets, skeleton caches and standard controls. A test installs a
 * view, asks the manager to work out its group, then passes the resulting directory name to the
 * file layer, which tries it before the plain path. The skeleton part replaces the real staging
 * with counting fakes and follows the cache from creation to release. The manager, director, file
 * layer and frame cache are shared objects, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/data/MultiResorutionManager.h"
#include "app/data/ResourcesManager.h"
#include "app/data/VQFileUtils.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/gfx/FrameCache.h"
#include "engine/platform/Files.h"
#include "engine/testing/Fixtures.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ResourcesManagerTest : public EngineTest {
protected:
    // Installs a fresh view with the given frame size. Callers follow it with the set-up call that
    // reads the width and picks the group.
    void useFrame(float width, float height) {
        View* view = View::create();
        view->setFrameSize(width, height);
        Director::shared().setView(view);
    }
    ResourcesManager* resources() { return ResourcesManager::sharedManager(); }
};

// One screen size together with the group size and directory it should lead to.
struct GroupCase {
    float frameWidth;
    float frameHeight;
    Size group;
    const char* directory;
};

// The border lies just above a width of 320: 320 and 240 use the small group, 321 already uses the
// large one. The group size is one of two fixed sizes, not the frame's own, so a 720 x 1280 frame
// gives 640 x 1136.
const GroupCase kGroups[] = {
    {320, 480, {320, 480}, "resources-small"},
    {321, 480, {640, 1136}, "resources-large"},
    {240, 320, {320, 480}, "resources-small"},
    {720, 1280, {640, 1136}, "resources-large"},
};

TEST_F(ResourcesManagerTest, GroupFollowsTheFrameWidth) {
    // Until a group is chosen, the size is zero and the directory name is empty.
    EXPECT_EQ(resources()->resorutionGroupSize(), Size());
    EXPECT_EQ(resources()->resourceDirectoryName(), "");
    for (const auto& c : kGroups) {
        useFrame(c.frameWidth, c.frameHeight);
        resources()->setResorutionGroupSize();
        EXPECT_EQ(resources()->resorutionGroupSize(), c.group) << c.frameWidth;
        EXPECT_EQ(resources()->resourceDirectoryName(), c.directory) << c.frameWidth;
    }
    resources()->cleanResorutionGroupSize();
    EXPECT_EQ(resources()->resourceDirectoryName(), "");
}

// ex_button.png exists in three places with different contents, so the bytes read tell which copy
// was found. only_plain.png has no copy in a group directory and must still be found at its plain
// path.
TEST_F(ResourcesManagerTest, PicturesResolveInTheGroupDirectoryFirst) {
    env.writeAsset("images/common/ex_button.png", "plain");
    env.writeAsset("resources-small/images/common/ex_button.png", "small");
    env.writeAsset("resources-large/images/common/ex_button.png", "large");
    env.writeAsset("images/common/only_plain.png", "plain");
    for (const auto& c : kGroups) {
        useFrame(c.frameWidth, c.frameHeight);
        resources()->setResorutionGroupSize();
        // The file layer is told the directory again after each change of group, so that the next
        // read looks in the new one first.
        Files::shared().setResolutionOrder({resources()->resourceDirectoryName()});
        const std::string name = ResourcesManager::makeFileUrl("images/common", "ex_button.png");
        EXPECT_EQ(Files::shared().readBytes(name), c.frameWidth > 320 ? "large" : "small") << c.frameWidth;
        EXPECT_EQ(Files::shared().readBytes("images/common/only_plain.png"), "plain");
    }
}

// A single call sets both sizes, and they differ: the design resolution is 640 x 960, while the
// picture group for a 720 wide frame is 640 x 1136. The view must receive the design size and the
// policy as well.
TEST_F(ResourcesManagerTest, StartUpSetsTheDesignResolutionThenTheGroup) {
    useFrame(720, 1280);
    MultiResorutionManager* multi = MultiResorutionManager::sharedManager();
    EXPECT_EQ(multi->designSize(), Size());
    multi->setupMultiResorutionParameters(ResolutionPolicy::ShowAll);
    EXPECT_EQ(multi->designSize(), Size(640, 960));
    EXPECT_EQ(Director::shared().view()->designSize(), Size(640, 960));
    EXPECT_EQ(Director::shared().view()->policy(), ResolutionPolicy::ShowAll);
    EXPECT_EQ(multi->resorutionGroupSize(), Size(640, 1136));
    EXPECT_EQ(multi->resourceDirectoryName(), "resources-large");
}

// Attributes 1, 4 and 6 keep their own number in the three file names. The values just outside, 0
// and 7, and the negative one use the pictures of attribute 1, so a bad value still names a
// picture.
TEST_F(ResourcesManagerTest, AttributePicturesFallBackToAttributeOne) {
    struct Case {
        int attribute;
        const char* frame;
        const char* mark;
        const char* gauge;
    } cases[] = {
        {1, "unit_frame-1.png", "attr_mark1.png", "gage1.png"},
        {4, "unit_frame-4.png", "attr_mark4.png", "gage4.png"},
        {6, "unit_frame-6.png", "attr_mark6.png", "gage6.png"},
        {0, "unit_frame-1.png", "attr_mark1.png", "gage1.png"},
        {7, "unit_frame-1.png", "attr_mark1.png", "gage1.png"},
        {-3, "unit_frame-1.png", "attr_mark1.png", "gage1.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourcesManager::getFrameFileNameByAttribute(c.attribute), c.frame) << c.attribute;
        EXPECT_EQ(ResourcesManager::getMarkFileNameByAttribute(c.attribute), c.mark) << c.attribute;
        EXPECT_EQ(ResourcesManager::getGaugeFileNameByAttribute(c.attribute), c.gauge) << c.attribute;
    }
}

TEST_F(ResourcesManagerTest, BackgroundHasThreeLayersInOrder) {
    RefDict* names = ResourcesManager::getBackGroundFileNameByID(12);
    // The order of the keys is part of the result, from the farthest layer to the floor. The file
    // numbers run the other way: background 12 uses 12-3.png at the very back and 12-1.png for the
    // floor.
    EXPECT_EQ(names->keys(), (std::vector<std::string>{"bg_most_back", "bg_back", "bg_floor"}));
    EXPECT_EQ(names->getAs<StringValue>("bg_most_back")->value(), "images/battle_bg/12-3.png");
    EXPECT_EQ(names->getAs<StringValue>("bg_back")->value(), "images/battle_bg/12-2.png");
    EXPECT_EQ(names->getAs<StringValue>("bg_floor")->value(), "images/battle_bg/12-1.png");
    EXPECT_EQ(ResourcesManager::makeSpriteFrameName("images/battle_pack", "hp.png"), "images/battle_pack/hp.png");
}

TEST_F(ResourcesManagerTest, BattleTempFoldersAreMadeUnderAppData) {
    resources()->createDirectoryOfBattleTemp();
    resources()->createDirectoryOfBattleTemp();  // existing folders stay
    const std::string spine = env.writableRoot() + "AppData/battle_tmp/spine/";
    // The numbered folders run from 1 to 11, with 999 as a separate one.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 999}) {
        struct stat st;
        EXPECT_EQ(::stat((spine + std::to_string(n)).c_str(), &st), 0) << n;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << n;
    }
    // The path ends in the number, without a slash, so callers add their own separator.
    EXPECT_EQ(ResourcesManager::battleTempFolderPath(3), spine + "3");
}

// The plist is asked for by its relative name and found among the assets. A missing file gives
// null instead of an empty dictionary, so callers have to check the result.
TEST_F(ResourcesManagerTest, PlistLoadsThroughTheSearchPaths) {
    env.writeAsset("texts/tips.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>a</key>"
                   "<array><string>tip</string></array></dict></plist>");
    RefDict* tips = ResourcesManager::loadPlist("texts/tips.plist");
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->has("a"));
    EXPECT_EQ(ResourcesManager::loadPlist("texts/missing.plist"), nullptr);
}

TEST_F(ResourcesManagerTest, SpriteSheetsLoadFromImagesOrTheGivenDirectory) {
    // One sheet text serves both directories because it names its picture without a path, and a
    // picture is placed beside each plist. It holds a single 8 x 8 frame, hp.png.
    const std::string sheet = Fixtures::sheetPlist({{"hp.png", "{{0,0},{8,8}}", false, "{0,0}", ""}}, "battle_pack.png");
    env.writeAsset("images/battle_pack.plist", sheet);
    env.writeAsset("images/battle_pack.png", Fixtures::pngHeader(16, 16));
    env.writeAsset("images/battle/battle_pack.plist", sheet);
    env.writeAsset("images/battle/battle_pack.png", Fixtures::pngHeader(16, 16));

    // A null directory means images/. The check after it makes sure that the sheet of the same
    // name in images/battle was not taken instead.
    ResourcesManager::addSpriteFrameCacheWithFile(nullptr, "battle_pack.plist");
    EXPECT_TRUE(FrameCache::shared().isLoaded("images/battle_pack.plist"));
    EXPECT_FALSE(FrameCache::shared().isLoaded("images/battle/battle_pack.plist"));
    ResourcesManager::addSpriteFrameCacheWithFile("images/battle", "battle_pack.plist");
    // Loading the same sheet again, and then passing a null file name, must leave the loaded
    // frames usable.
    ResourcesManager::addSpriteFrameCacheWithFile("images/battle", "battle_pack.plist");
    EXPECT_TRUE(FrameCache::shared().isLoaded("images/battle/battle_pack.plist"));
    ResourcesManager::addSpriteFrameCacheWithFile("images/battle", nullptr);
    EXPECT_NE(FrameCache::shared().frameByName("hp.png"), nullptr);
    // References waiting in the pool would still count as users of the frames. Draining it first
    // lets the clean-up see them as unused and bring the count to 0.
    AutoreleasePool::drainMain();
    ResourcesManager::removeSpriteFrameCachesByUnused();
    EXPECT_EQ(FrameCache::shared().count(), 0u);
}

// Stands in for the skeleton cache and counts how often its data is set up.
class FakeCache : public SkeletonCache {
public:
    void setupCharactersSpineData() override { ++setups; }
    int setups = 0;
};

// Counts the calls the manager passes on. A copy counts only when the list of characters is not
// null, so the totals also show that the argument arrived.
class FakeStaging : public SkeletonStaging {
public:
    SkeletonCache* createCache() override {
        ++created;
        // The cache is returned autoreleased, so the manager must hold a reference of its own to
        // keep it beyond the next drain.
        return autoreleased(new FakeCache());
    }
    void copyCharacterTextureFiles(RefArray* characters) override { textureCopies += characters ? 1 : 0; }
    void copyCharacterMotionFiles(RefArray* characters) override { motionCopies += characters ? 1 : 0; }
    int created = 0, textureCopies = 0, motionCopies = 0;
};

TEST_F(ResourcesManagerTest, SkeletonCacheLivesFromInitUntilClean) {
    resources()->initMotionResources();  // the manager itself is made on first use
    // Taken once the manager exists, so that its own creation does not disturb the comparison at
    // the end.
    const long before = RefObject::liveObjects();
    EXPECT_EQ(resources()->getMotionResources(), nullptr);  // nothing installed: no cache

    FakeStaging staging;
    resources()->setSkeletonStaging(&staging);
    resources()->setupMotionResources();  // no cache yet: nothing
    resources()->initMotionResources();
    auto* first = dynamic_cast<FakeCache*>(resources()->getMotionResources());
    ASSERT_NE(first, nullptr);
    resources()->setupMotionResources();
    // Exactly one set-up: the call made before there was a cache must not be caught up on later.
    EXPECT_EQ(first->setups, 1);
    resources()->initMotionResources();  // a new battle system: a fresh cache
    // The pool has not been drained yet, so the first cache is still alive and its address cannot
    // have been reused. A different pointer therefore means a different object.
    EXPECT_NE(resources()->getMotionResources(), first);
    EXPECT_EQ(staging.created, 2);

    RefArray* characters = RefArray::create();
    resources()->copyCharacterTextureFiles(characters);
    resources()->copyCharacterMotionFiles(characters);
    EXPECT_EQ(staging.textureCopies, 1);
    EXPECT_EQ(staging.motionCopies, 1);

    resources()->cleanMotionResources();
    // After cleaning, the manager gives up its cache, and the drain drops the pool's references.
    // The live count returns to its starting value only if both caches and the character list are
    // freed.
    EXPECT_EQ(resources()->getMotionResources(), nullptr);
    AutoreleasePool::drainMain();
    EXPECT_EQ(RefObject::liveObjects(), before);
}

}  // namespace

TEST_F(ResourcesManagerTest, StandardControlsUseTheCommonPictures) {
    PoolScope pool;
    // These calls come before the pictures are written: both controls give null without them. The
    // later calls succeed, so a failed attempt must not be remembered.
    EXPECT_EQ(ResourcesManager::createButton("OK", 3, 24), nullptr);  // pictures missing
    EXPECT_EQ(ResourcesManager::createSlider(0, 1, 4), nullptr);
    for (const char* name : {"ex_button.png", "ex_button_hl.png", "ex_sliderTrack.png", "ex_sliderProgress.png",
                             "ex_sliderThumb.png"})
        env.writeAsset(std::string("images/common/") + name, Fixtures::pngHeader(40, 20));

    // The second argument becomes the tag and the third the font size before scaling.
    Button* button = ResourcesManager::createButton("OK", 3, 24);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 3);
    auto* title = dynamic_cast<TextLabel*>(button->getTitleLabel());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontName(), "Helvetica-Bold");
    // The font size follows the window's width relative to 640: 24 stays 24 at a width of 640 and
    // would be 12 at 320.
    EXPECT_EQ(title->getFontSize(), 24.0f * Director::shared().windowSize().width / 640.0f);
    EXPECT_EQ(title->getColor(), colors::white);
    // The highlighted state needs its own sprite, or a press would not be visible.
    EXPECT_NE(button->getBackgroundSpriteForState(Control::State::HIGHLIGHTED),
              button->getBackgroundSpriteForState(Control::State::NORMAL));

    // The arguments are the minimum, the maximum and the tag, in that order.
    Slider* slider = ResourcesManager::createSlider(10, 90, 4);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getTag(), 4);
    EXPECT_EQ(slider->getMinimumValue(), 10.0f);
    EXPECT_EQ(slider->getMaximumValue(), 90.0f);
}
