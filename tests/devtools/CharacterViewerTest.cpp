#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneTestSupport.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/MotionID.h"
#include "devtools/DevToolsScenes.h"
#include "devtools/TestBattleCharacterLayer.h"
#include "devtools/TestBattleCharacterLayerFactory.h"
#include "devtools/TestBattleCharacterMainLayer.h"
#include "devtools/TestBattleUnit.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/Fixtures.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TableView.h"

namespace {

using Main = TestBattleCharacterMainLayer;

// Three master records as the server sends them (every value a text): a small land
// swordsman, a large flying axeman and one of an unknown move and size; ids out of order.
const char* const kMasterJson = R"({
  "205": {"id": "205", "name": "Harpy", "atk_type": "3", "rare": "4", "size": "2", "move": "2", "attribute": "2"},
  "101": {"id": "101", "name": "Knight", "atk_type": "1", "rare": "3", "size": "1", "move": "1", "attribute": "1"},
  "990": {"id": "990", "name": "Odd", "atk_type": "1", "rare": "1", "size": "3", "move": "3", "attribute": "1"}
})";

// The viewer on a running scene, its character staged by the real skeleton staging from
// the packaged skeleton files.
class CharacterViewerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // These files cover the land swordsman and the flying axeman of the master text. The
        // weapon file is staged under another name: sword.json or ax.json becomes attack.json in
        // the unit's folder, which is the name the viewer asks for.
        usePackagedAssets({"spine/character/motion/land/sword.json", "spine/character/motion/land/base.json",
                           "spine/character/motion/land/damage.json", "spine/character/motion/land/icon.json",
                           "spine/character/atlas/land/character.atlas", "spine/character/motion/fly/ax.json",
                           "spine/character/motion/fly/base.json", "spine/character/motion/fly/damage.json",
                           "spine/character/motion/fly/icon.json", "spine/character/atlas/fly/character.atlas"});
        // The pictures consist of a PNG header with a size, enough for controls that need
        // dimensions but whose pixels no test looks at.
        for (const char* picture : {"ex_button.png", "ex_button_hl.png", "ex_sliderProgress.png"})
            env.writeAsset(std::string("images/common/") + picture, engine::Fixtures::pngHeader(40, 20));
        env.writeAsset("images/common/ex_sliderTrack.png", engine::Fixtures::pngHeader(200, 20));
        env.writeAsset("images/common/ex_sliderThumb.png", engine::Fixtures::pngHeader(20, 20));
        // Staged files are found first, as the launch step sets it.
        engine::Files::shared().setSearchPaths({VQFileUtils::writablePathForApp()});
        BattleSkeletonStaging::installShared();
        ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();  // the test battle's data setting does it
        store()->setupAttackTypeConfigs();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        // The scene has to be running before a layer is added, because tests read the entered
        // state right after enter() without stepping a frame.
        engine::Director::shared().step(0);
    }

    static BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }
    // A failed ASSERT returns from this helper only, so the calling test carries on after the
    // failure is recorded.
    static void storeMaster(const char* json = kMasterJson) { ASSERT_TRUE(store()->saveCharacterMasterDataWithString(json)); }

    // Store the master first if the test needs characters; without it the layer enters with an
    // empty id list. A layer that could not be created comes back as null.
    Main* enter() {
        Main* layer = Main::create();
        if (layer) scene->addChild(layer);
        return layer;
    }
    static void frames(int n) {
        // Fifteen steps make 0.5 s, so 16 steps (about 0.53 s) are the shortest wait that is
        // surely past the rest before a load.
        for (int i = 0; i < n; ++i) engine::Director::shared().step(1.0f / 30);
    }
    // Ask again after each change of motion or animation: the viewer may have replaced the
    // skeleton, and an earlier pointer then no longer names the one shown.
    static engine::SkeletonNode* skeletonOf(Main* layer) {
        BattleCharacterMotion* motion = layer->getCharacterLayer()->getMotion();
        return motion ? motion->getSkeletonNode() : nullptr;
    }
    static int shownId(Main* layer) { return layer->getCharacter()->getCharacterData()->getMasterID(); }
    static engine::Button* button(Main* layer, int tag) {
        return dynamic_cast<engine::Button*>(layer->getControlLayer()->getChildByTag(tag));
    }
    // Calls the button's handler directly, so neither touch dispatch nor the button's place on
    // screen plays a part.
    static void press(Main* layer, int tag) {
        engine::Button* control = button(layer, tag);
        ASSERT_NE(control, nullptr) << "no button " << tag;
        layer->actionOfButton(control, engine::ControlEvent::TOUCH_UP_INSIDE);
    }
    static void touchRow(Main* layer, unsigned row) {
        engine::TableView* table = layer->getAnimationTableView();
        // The table gives cells for rows in view only, so tests keep to the first few rows.
        engine::TableViewCell* cell = table->cellAtIndex(row);
        ASSERT_NE(cell, nullptr) << "row " << row << " not in view";
        layer->tableCellTouched(table, cell);
    }
    // A row without a cell or label reads as empty text instead of stopping the test.
    static std::string rowText(Main* layer, unsigned row) {
        engine::TableViewCell* cell = layer->getAnimationTableView()->cellAtIndex(row);
        auto* label = cell ? dynamic_cast<engine::TextLabel*>(cell->getChildByTag(Main::TAG_CELL_LABEL)) : nullptr;
        return label ? label->getString() : "";
    }

    // A plain pointer that owns nothing; the director keeps the scene alive. enter() adds to
    // whatever scene it names, so a test that changes the running scene must set it again.
    engine::Scene* scene = nullptr;
};

}  // namespace

// --- The stage figure

TEST_F(CharacterViewerTest, TheFigureShowsItsCharacterMirroredAndSwitchesSkeletonFiles) {
    storeMaster();
    // The number 1 is the unit's place in the battle, not a master id. It also selects the
    // temporary folder its files are copied to.
    TestBattleUnit* unit = TestBattleUnit::createWithCharacterNumber(1);
    ASSERT_NE(unit, nullptr);
    // Reads the record back from the plist that storing the master wrote, so the unit is built
    // from the saved form and not from the JSON text.
    unit->setupWithData(TestBattleUnit::createDummyDataWithMasterData(
        SaveDataManager::create()->loadPlist(VQFileUtils::writablePathForUser() + "character_master.plist")
            ->getAs<engine::RefDict>("101")));
    // The copies come after setupWithData, which gives the unit its move and attack type, and
    // before setupForTest, which plays a skeleton at once and so needs the files in place.
    store()->copyCharacterAtlasFiles(unit);
    store()->copyCharacterMotionFiles(unit);

    TestBattleCharacterLayer* layer = TestBattleCharacterLayer::create();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(320, 700));
    EXPECT_EQ(layer->getContentSize(), engine::Size(120, 120));
    EXPECT_EQ(layer->getSkeletonLayer()->getContentSize(), engine::Size(120, 120));

    layer->setupForTest(unit);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(layer->isEnable());
    EXPECT_TRUE(layer->getSkeletonLayer()->isVisible());
    EXPECT_FALSE(layer->getTargetMark()->isVisible());
    EXPECT_EQ(layer->getCharacter(), unit);
    EXPECT_EQ(layer->getTargetCharacterNumber(), 1u);
    // A horizontal scale of -1 mirrors the figure. It sits on the skeleton layer, apart from the
    // scale that the size slider later sets on the skeleton node.
    EXPECT_FLOAT_EQ(layer->getSkeletonLayer()->getScaleX(), -1.0f);
    ASSERT_NE(layer->getMotion(), nullptr);
    EXPECT_EQ(layer->getMotion()->getID(), MOTION_ID_IDLING);
    EXPECT_TRUE(layer->getMotion()->getUpdateAtlasForce());
    ASSERT_NE(layer->getMotion()->getSkeletonNode(), nullptr);  // played at once
    EXPECT_EQ(layer->getAnimationNames(), layer->getMotion()->getSkeletonNode()->animationNames());

    // The first animation name tells the three files apart, so a switch that kept the old skeleton
    // would fail. The list ends with attack.json, and the checks after the loop work on that
    // skeleton.
    struct Case {
        const char* file;
        const char* firstAnimation;
    } const files[] = {{"damage.json", "damage"}, {"base.json", "idling"}, {"attack.json", "attack"}};
    for (const Case& c : files) {
        SCOPED_TRACE(c.file);
        layer->changeSkeleton(c.file);
        BattleCharacterMotion* motion = layer->getMotion();
        EXPECT_EQ(motion->getID(), MOTION_ID_PLAY);
        EXPECT_EQ(motion->getDataFilePath(), c.file);
        EXPECT_EQ(motion->getTextureAtlasPath(), "character.atlas");
        EXPECT_FALSE(motion->getLoop());
        EXPECT_FALSE(motion->getWaitFinish());
        ASSERT_NE(motion->getSkeletonNode(), nullptr);
        // Centred on the bottom edge of the 120 by 120 layer: half the width is 60.
        EXPECT_EQ(motion->getSkeletonNode()->getPosition(), engine::Vec2(60, 0));
        // The name list is refreshed by its own call after the switch, before the names are read.
        layer->updateAnimationNames();
        ASSERT_FALSE(layer->getAnimationNames().empty());
        EXPECT_EQ(layer->getAnimationNames().front(), c.firstAnimation);
    }
    BattleCharacterMotion* shown = layer->getMotion();
    layer->changeSkeleton("");
    EXPECT_EQ(layer->getMotion(), shown);

    layer->changeAnimation("dead", true);
    const engine::SkeletonTrackEntry* track = shown->getSkeletonNode()->getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animation, "dead");
    EXPECT_TRUE(track->loop);
    // Both updates act on the skeleton already shown and do not build a new one, so the pointer
    // taken earlier still sees them.
    layer->updateScaleOfSkeletonNode(2.5f);
    layer->updateTimeScaleOfSkeletonNode(0.3f);
    EXPECT_FLOAT_EQ(shown->getSkeletonNode()->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(shown->getSkeletonNode()->getTimeScale(), 0.3f);
}

// --- The viewer

TEST_F(CharacterViewerTest, EnteringShowsTheLowestIdWithTheAttackMotionAndLoadsNothingLater) {
    storeMaster();
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    // The ids are sorted by number, though the stored text begins with 205. Index 0 is therefore
    // the lowest id.
    EXPECT_EQ(layer->getCharacterIds(), (std::vector<int>{101, 205, 990}));
    EXPECT_EQ(layer->getCurrentCharacterIndex(), 0);
    EXPECT_EQ(shownId(layer), 101);
    EXPECT_EQ(layer->getCharacterIDLabel()->getString(), "Character ID : 101");
    EXPECT_EQ(layer->getInfoLabel()->getString(), " Name: Knight\n AType: sword[1]\n Move: land(1)\n Size: small(1)");
    EXPECT_EQ(layer->getSelectedMotionName(), "attack.json");
    EXPECT_EQ(layer->getSelectedCategoryName(), "[Attack]");
    // The starting animation is a fixed choice for the motion, not the first row of the table: the
    // first animation in attack.json is named attack.
    EXPECT_EQ(layer->getSelectedAnimationName(), "[idling]");
    EXPECT_EQ(layer->getActionLabel()->getString(), "[Attack] : [idling] : Loop - OFF");
    EXPECT_FALSE(layer->getLoopFlag());
    EXPECT_FLOAT_EQ(layer->getIdSlider()->getMinimumValue(), 0);
    // The slider runs over indexes, not ids: three characters give the range 0 to 2.
    EXPECT_FLOAT_EQ(layer->getIdSlider()->getMaximumValue(), 2);
    EXPECT_FLOAT_EQ(layer->getIdSlider()->getValue(), 0);
    EXPECT_FLOAT_EQ(layer->getSizeSlider()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(layer->getTimeScaleSlider()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(layer->getBGColorSlider()->getValue(), 255);
    EXPECT_EQ(layer->getCharacterSizeLabel()->getString(), "Character scale : x 1.0");
    EXPECT_EQ(layer->getTimeScaleLabel()->getString(), "Time scale : x 1.0");
    EXPECT_EQ(layer->getBGLayer()->getColor(), (engine::Rgb8{255, 255, 255}));
    EXPECT_EQ(layer->getControlLayer()->getContentSize().height, 650);
    EXPECT_EQ(layer->getCharacterLayer()->getDefaultPosition(),
              engine::Vec2(layer->getContentSize().width / 2, layer->getContentSize().height - 280));

    BattleCharacterMotion* motion = layer->getCharacterLayer()->getMotion();
    ASSERT_NE(skeletonOf(layer), nullptr);
    EXPECT_EQ(motion->getDataFilePath(), "attack.json");
    // Entering alone has staged the files for unit 1; this test copied nothing itself.
    EXPECT_TRUE(engine::Files::shared().exists(ResourcesManager::battleTempFolderPath(1) + "/attack.json"));
    const std::vector<std::string> names = skeletonOf(layer)->animationNames();
    // The table has one row for each animation of the skeleton, in the same order, so a row number
    // can serve as an index into the names.
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->getAnimationTableView()), names.size());
    EXPECT_EQ(rowText(layer, 0), names[0]);
    EXPECT_EQ(layer->tableCellSizeForIndex(layer->getAnimationTableView(), 0),
              engine::Size(layer->getAnimationTableView()->getViewSize().width, 60));
    // Neighbouring rows carry different shades so they can be told apart: opacity 60 for row 0 and
    // 100 for row 1.
    auto* shade0 = dynamic_cast<engine::ColorLayer*>(
        layer->getAnimationTableView()->cellAtIndex(0)->getChildByTag(Main::TAG_CELL_BACKGROUND));
    auto* shade1 = dynamic_cast<engine::ColorLayer*>(
        layer->getAnimationTableView()->cellAtIndex(1)->getChildByTag(Main::TAG_CELL_BACKGROUND));
    ASSERT_TRUE(shade0 && shade1);
    EXPECT_EQ(shade0->getOpacity(), 60);
    EXPECT_EQ(shade1->getOpacity(), 100);

    // Setting the slider's start value and range is the screen's own doing: nothing waits to load.
    EXPECT_EQ(layer->getActionByTag(Main::kChangeCharacterActionTag), nullptr);
    // Thirty frames are a full second, twice the rest. The same motion object afterwards shows
    // that no late load replaced it.
    frames(30);
    EXPECT_EQ(layer->getCharacterLayer()->getMotion(), motion);
}

TEST_F(CharacterViewerTest, InformationLabelNamesMoveAndSizeAndLeavesOtherValuesWordless) {
    storeMaster();
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    // The third record has move 3 and size 3. The move is shown as fly(2) after bounding, while
    // the size keeps its number and loses only its word, giving (3).
    struct Case {
        int index;
        const char* info;
    } const cases[] = {
        {0, " Name: Knight\n AType: sword[1]\n Move: land(1)\n Size: small(1)"},
        {1, " Name: Harpy\n AType: ax[3]\n Move: fly(2)\n Size: large(2)"},
        {2, " Name: Odd\n AType: sword[1]\n Move: fly(2)\n Size: (3)"},  // the model bounds a move to 1..2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Takes an index, not an id, and loads at once; the half second wait belongs to the slider
        // and the step buttons.
        layer->changeCharacterID(c.index);
        EXPECT_EQ(layer->getInfoLabel()->getString(), c.info);
    }
}

TEST_F(CharacterViewerTest, ChangingTheIdWrapsWhileTheStepButtonsStopAtTheEnds) {
    storeMaster();
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    // With three characters, -1 wraps to index 2 and 3 wraps to index 0.
    layer->changeCharacterID(-1);
    EXPECT_EQ(layer->getCurrentCharacterIndex(), 2);
    EXPECT_EQ(shownId(layer), 990);
    layer->changeCharacterID(3);
    EXPECT_EQ(layer->getCurrentCharacterIndex(), 0);
    EXPECT_EQ(shownId(layer), 101);

    // Each row starts where the one before ended. From 0 both steps back stay at 0, one step
    // forward gives 1, 50 forward would be 51 and stops at 2, 10 forward stays at 2, and 10 back
    // would be -8 and stops at 0.
    struct Step {
        int tag;
        int index;  // after the rest
    } const steps[] = {{Main::TAG_PREV_50, 0}, {Main::TAG_PREV_ID, 0}, {Main::TAG_NEXT_ID, 1},
                       {Main::TAG_NEXT_50, 2}, {Main::TAG_NEXT_10, 2}, {Main::TAG_PREV_10, 0}};
    const int ids[] = {101, 205, 990};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tag);
        press(layer, s.tag);
        frames(16);  // just past 0.5 s
        EXPECT_EQ(layer->getCurrentCharacterIndex(), s.index);
        EXPECT_EQ(shownId(layer), ids[s.index]);
        EXPECT_EQ(layer->getCharacterIDLabel()->getString(), "Character ID : " + std::to_string(ids[s.index]));
    }
}

TEST_F(CharacterViewerTest, DraggingTheIdSliderLoadsOnlyTheIdItRestsOnForHalfASecond) {
    storeMaster();
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    BattleCharacterMotion* first = layer->getCharacterLayer()->getMotion();
    // Each pause lasts 10 frames, about 0.33 s, and each new value starts the wait again. Nothing
    // loads although the whole drag takes over 1.6 s.
    for (float value : {1.0f, 2.0f, 1.0f, 2.4f, 1.7f}) {
        layer->getIdSlider()->setValue(value);
        frames(10);  // a third of a second each
        EXPECT_EQ(layer->getCurrentCharacterIndex(), 0);
        EXPECT_EQ(layer->getCharacterLayer()->getMotion(), first) << "loaded while moving";
    }
    // The label follows at once; the load waits for the rest.
    EXPECT_EQ(layer->getCharacterIDLabel()->getString(), "Character ID : 205");
    // While the wait runs, label and character differ on purpose. The last value, 1.7, is cut to
    // index 1 and so names 205; rounding would have given 2 and 990.
    EXPECT_EQ(shownId(layer), 101);
    // Six more frames make 16 since the last move, about 0.53 s, which is just past the rest.
    frames(6);
    EXPECT_EQ(layer->getCurrentCharacterIndex(), 1);
    EXPECT_EQ(shownId(layer), 205);
    EXPECT_NE(layer->getCharacterLayer()->getMotion(), first);
    // The wait is a one-time action and is gone once it has fired, so it cannot load the same
    // character again.
    EXPECT_EQ(layer->getActionByTag(Main::kChangeCharacterActionTag), nullptr);
}

TEST_F(CharacterViewerTest, LoopAppliesToTheNextAnimationChosen) {
    storeMaster();
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    const std::string name = rowText(layer, 2);
    // The loop flag is read at the moment a row is chosen. It is still off here, so the animation
    // plays once.
    touchRow(layer, 2);
    engine::SkeletonNode* once = skeletonOf(layer);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(once->getCurrent(0), nullptr);
    EXPECT_EQ(once->getCurrent(0)->animation, name);
    EXPECT_FALSE(once->getCurrent(0)->loop);
    EXPECT_EQ(layer->getSelectedAnimationName(), "[" + name + "]");
    EXPECT_EQ(layer->getActionLabel()->getString(), "[Attack] : [" + name + "] : Loop - OFF");

    // The button changes the flag and the label and leaves the skeleton untouched, as the
    // unchanged pointer shows.
    press(layer, Main::TAG_LOOP);
    EXPECT_TRUE(layer->getLoopFlag());
    EXPECT_EQ(layer->getActionLabel()->getString(), "[Attack] : [" + name + "] : Loop - ON");
    EXPECT_EQ(skeletonOf(layer), once);
    EXPECT_FALSE(once->getCurrent(0)->loop);  // the animation already playing stays as it is

    touchRow(layer, 3);
    engine::SkeletonNode* looping = skeletonOf(layer);
    ASSERT_NE(looping, nullptr);
    EXPECT_NE(looping, once);  // a fresh skeleton: the animation starts from its beginning
    EXPECT_EQ(looping->getCurrent(0)->animation, rowText(layer, 3));
    EXPECT_TRUE(looping->getCurrent(0)->loop);
}

TEST_F(CharacterViewerTest, MotionSwitchesAndCharacterChangesKeepScaleAndPlaySpeed) {
    storeMaster();
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    // Set before the motions change, because each switch brings a new skeleton and the viewer has
    // to carry the slider values over to it.
    layer->getSizeSlider()->setValue(2.5f);
    layer->getTimeScaleSlider()->setValue(0.5f);
    EXPECT_EQ(layer->getCharacterSizeLabel()->getString(), "Character scale : x 2.5");
    EXPECT_EQ(layer->getTimeScaleLabel()->getString(), "Time scale : x 0.5");

    // Each motion has its own starting animation. For base.json that is walk, although the first
    // animation in the file is idling.
    struct Case {
        int tag;
        const char* file;
        const char* category;
        const char* animation;
    } const cases[] = {{Main::TAG_DAMAGE, "damage.json", "[Danage]", "[damage]"},
                       {Main::TAG_BASE, "base.json", "[Base]", "[walk]"},
                       {Main::TAG_ICON, "base.json", "[Base]", "[walk]"},  // no action
                       {Main::TAG_ATTACK, "attack.json", "[Attack]", "[idling]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        press(layer, c.tag);
        EXPECT_EQ(layer->getSelectedMotionName(), c.file);
        EXPECT_EQ(layer->getSelectedCategoryName(), c.category);
        EXPECT_EQ(layer->getSelectedAnimationName(), c.animation);
        EXPECT_EQ(layer->getActionLabel()->getString(), std::string(c.category) + " : " + c.animation + " : Loop - OFF");
        EXPECT_EQ(layer->getCharacterLayer()->getMotion()->getDataFilePath(), c.file);
        // The skeleton is fetched anew for each case, as the press may just have replaced it.
        ASSERT_NE(skeletonOf(layer), nullptr);
        EXPECT_FLOAT_EQ(skeletonOf(layer)->getScaleX(), 2.5f);
        EXPECT_FLOAT_EQ(skeletonOf(layer)->getTimeScale(), 0.5f);
        EXPECT_EQ(layer->numberOfCellsInTableView(layer->getAnimationTableView()),
                  skeletonOf(layer)->animationNames().size());
    }
    // Index 1 is the flying axeman, whose skeleton comes from other files than the swordsman's, so
    // scale and speed must survive a full reload too.
    layer->changeCharacterID(1);
    ASSERT_NE(skeletonOf(layer), nullptr);
    EXPECT_FLOAT_EQ(skeletonOf(layer)->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(skeletonOf(layer)->getTimeScale(), 0.5f);
}

TEST_F(CharacterViewerTest, BoneDebugReachesTheSkeletonAndTheGreyFollowsItsSlider) {
    storeMaster();
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(skeletonOf(layer), nullptr);
    EXPECT_FALSE(skeletonOf(layer)->getDebugBones());
    // The button is a toggle, so the second press has to bring the bones back to hidden on the
    // same skeleton.
    press(layer, Main::TAG_BONE_DEBUG);
    EXPECT_TRUE(skeletonOf(layer)->getDebugBones());
    press(layer, Main::TAG_BONE_DEBUG);
    EXPECT_FALSE(skeletonOf(layer)->getDebugBones());

    // The value is cut to a whole number and used for all three channels: 100.7 gives 100, where
    // rounding would give 101.
    layer->getBGColorSlider()->setValue(100.7f);
    EXPECT_EQ(layer->getBGLayer()->getColor(), (engine::Rgb8{100, 100, 100}));
}

TEST_F(CharacterViewerTest, WithoutAStoredMasterTheViewerSaysSoAndItsIdControlsDoNothing) {
    // No master is stored here, so the layer enters with an empty id list.
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getCharacterIds().empty());
    EXPECT_EQ(layer->getInfoLabel()->getString(), Main::kNoMasterText);
    // With no ids the range shrinks to 0 to 0 instead of ending at the index -1.
    EXPECT_FLOAT_EQ(layer->getIdSlider()->getMaximumValue(), 0);
    EXPECT_FLOAT_EQ(layer->getIdSlider()->getValue(), 0);
    // A character object exists even without a master. Its id is noted here to show that the
    // controls below leave it alone.
    const int before = shownId(layer);
    for (int tag : {Main::TAG_NEXT_ID, Main::TAG_NEXT_50, Main::TAG_PREV_ID})
        press(layer, tag);
    // A slider event without any ids must not start the wait, because there would be nothing to
    // load at its end.
    layer->getIdSlider()->setValue(0.5f);
    EXPECT_EQ(layer->getActionByTag(Main::kChangeCharacterActionTag), nullptr);
    // An empty list has no index to wrap to, so even a direct call with 0 has to return without a
    // change.
    layer->changeCharacterID(0);
    // Twenty frames, about 0.67 s, outlast the rest, so a load that had been queued by mistake
    // would show.
    frames(20);
    EXPECT_EQ(layer->getCurrentCharacterIndex(), 0);
    EXPECT_EQ(shownId(layer), before);
    EXPECT_EQ(layer->getInfoLabel()->getString(), Main::kNoMasterText);
    EXPECT_EQ(layer->getCharacterIDLabel()->getString(), "character id");

    // A table row, were there one, changes nothing either.
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // The cell is made by hand and never added to the table; the handler needs only its index.
    cell->setIndex(0);
    BattleCharacterMotion* motion = layer->getCharacterLayer()->getMotion();
    layer->tableCellTouched(layer->getAnimationTableView(), cell);
    EXPECT_EQ(layer->getCharacterLayer()->getMotion(), motion);
}

TEST_F(CharacterViewerTest, BackToMenuPopsTheScene) {
    storeMaster();
    engine::Scene* below = engine::Scene::create();
    // The fixture's scene gives way to this one, and the zero step lets the change take effect
    // before another scene is pushed on top.
    engine::Director::shared().replaceScene(below);
    engine::Director::shared().step(0);
    // The viewer goes into the pushed scene, so that popping it has a scene to return to.
    scene = engine::Scene::create();
    engine::Director::shared().pushScene(scene);
    engine::Director::shared().step(0);
    Main* layer = enter();
    ASSERT_NE(layer, nullptr);
    press(layer, Main::TAG_BACK_TO_MENU);
    // The pop takes effect when the director next steps, so the running scene is checked one frame
    // later.
    frames(1);
    EXPECT_EQ(engine::Director::shared().runningScene(), below);
}

TEST_F(CharacterViewerTest, TheDeveloperScenesInstallTheViewerAsTheTestBattlesMainLayer) {
    // Removes a factory left by an earlier test, so the one found after registering can only come
    // from registerScenes.
    TestBattleCharacterLayerFactory::install(nullptr);
    DevToolsScenes::registerScenes(SceneManager::sharedManager());
    ASSERT_NE(TestBattleCharacterLayerFactory::installed(), nullptr);
    engine::Node* layer = TestBattleCharacterLayerFactory::installed()->createMainLayer();
    // Nothing adds this layer to a scene, so the guard holds it until the test ends.
    engine::RetainGuard keep(layer);
    EXPECT_NE(dynamic_cast<Main*>(layer), nullptr);
    // The installed factory is shared by the whole process and has to be taken out again for the
    // tests that follow.
    TestBattleCharacterLayerFactory::install(nullptr);
}

#endif  // VQ_DEV_TOOLS
