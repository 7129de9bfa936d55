/*
 * Checks the developer list of boss cases: the text and look of its rows, and what touching a row
 * sets off. SetUp switches the battle system to the debug store and pushes the list onto a scene.
 * The tests read the rows and table cells, or call actionOfCellTouched() and look for its effects
 * elsewhere: file paths in the store, a layer requested from the scene, the continue counter in
 * the settings, or a request for the title scene.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneTestSupport.h"
#include "app/data/GameSettings.h"
#include "app/framework/SceneDef.h"
#include "app/framework/VQScene.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleBossSettingLayer.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/ColorLayer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/TableView.h"

namespace {

class BossCaseList : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The factory has to be installed before the switch to debug, since the debug manager is
        // created through it.
        BattleManagerFactory::install(&factory);
        BattleSystem::sharedSystem()->changeManagerToDebug();
        scene = VQScene::create();
        // Paired with the release in TearDown, so the scene lives through the whole test. The list
        // is held by the scene, and its pointer here is borrowed.
        scene->retain();
        list = TestBattleBossSettingLayer::create();
        scene->pushContentsLayer(list);
    }
    void TearDown() override {
        scene->release();
        // The battle system goes while the factory is still installed; the factory pointer is
        // cleared last, before the member itself is destroyed.
        BattleSystem::Destroy();
        SceneTest::TearDown();
        BattleManagerFactory::install(nullptr);
    }
    BattleDebugDataManager* store() const {
        return dynamic_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager());
    }
    // Finds a row by its case id, so tests do not depend on the order of the list. An unknown id
    // records a failure and returns 0, and the test then continues with the first row.
    unsigned rowOf(int id) const {
        const auto& rows = list->getTestData();
        for (unsigned i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) return i;
        ADD_FAILURE() << "no row " << id;
        return 0;
    }
    BattleViewManagerFactory factory;
    VQScene* scene = nullptr;
    TestBattleBossSettingLayer* list = nullptr;
};

TEST_F(BossCaseList, ThirtyRowsOfTitleAndId) {
    engine::RefArray* titles = list->getCellTitles();
    ASSERT_EQ(titles->count(), 30u);
    EXPECT_EQ(titles->atAs<engine::StringValue>(0)->value(), "Chapter 1 Boss\nID:210025");
    EXPECT_EQ(titles->atAs<engine::StringValue>(17)->value(), "End by turn -CLEAR\nID:990202");
    EXPECT_EQ(titles->atAs<engine::StringValue>(29)->value(), "Back to Title\nID:999999");
    engine::TableView* table = list->getTableView();
    EXPECT_EQ(table->numberOfCells(), 30u);
    auto* label = dynamic_cast<engine::TextLabel*>(
        table->cellAtIndex(1)->getChildByTag(TestBattleBossSettingLayer::TAG_TEXT));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Chapter 2 Boss\nID:220015");
    // Index 30 is one past the last row. The list must still return a cell, with placeholder text,
    // and not null.
    engine::TableViewCell* past = list->tableCellAtIndex(table, 30);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(static_cast<engine::TextLabel*>(past->getChildByTag(TestBattleBossSettingLayer::TAG_TEXT))->getString(),
              "No Title");
}

TEST_F(BossCaseList, RowsAlternateTheirShadeAndKeepItThroughCellReuse) {
    engine::TableView* table = list->getTableView();
    const engine::Size visible = VQScene::getVisibleSize();
    EXPECT_FLOAT_EQ(table->getViewSize().width, visible.width);
    EXPECT_FLOAT_EQ(table->getViewSize().height, visible.height);
    // The font size follows the window width against 640: a width of 1280 gives scale 2 and a size
    // of 64. The row height of 120 and the stroke size of 2 are not scaled.
    const float scale = engine::Director::shared().windowSize().width / 640;
    // A failed ASSERT leaves this lambda only, so the remaining rows are still checked, and the
    // trace names the row that failed.
    auto check = [&](unsigned row) {
        SCOPED_TRACE(row);
        engine::TableViewCell* cell = table->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        auto* shade = dynamic_cast<engine::ColorLayer*>(cell->getChildByTag(TestBattleBossSettingLayer::TAG_BACKGROUND));
        ASSERT_NE(shade, nullptr);
        // Even rows have alpha 20 and odd rows 50, so row 0 is lighter than row 1.
        EXPECT_EQ(shade->getRgba().a, row % 2 == 0 ? 20 : 50);
        EXPECT_EQ(shade->getRgba().r, 0);
        EXPECT_FLOAT_EQ(shade->getContentSize().width, visible.width);
        EXPECT_FLOAT_EQ(shade->getContentSize().height, 120);
        auto* label = dynamic_cast<engine::TextLabel*>(cell->getChildByTag(TestBattleBossSettingLayer::TAG_TEXT));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), list->getTestData()[row].title + "\nID:" + std::to_string(list->getTestData()[row].id));
        EXPECT_EQ(label->getFontName(), "Helvetica-Bold");
        EXPECT_FLOAT_EQ(label->getFontSize(), 32 * scale);
        EXPECT_EQ(label->getFontFillColor(), (engine::Rgb8{200, 200, 200}));
        EXPECT_EQ(label->getStrokeColor(), engine::colors::black);
        EXPECT_FLOAT_EQ(label->getStrokeSize(), 2);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    };
    EXPECT_FLOAT_EQ(list->tableCellSizeForIndex(table, 0).height, 120);
    for (unsigned row : {0u, 1u, 2u}) check(row);
    // Scrolled down, the cells of the rows above come back for the rows below.
    for (unsigned top : {12u, 21u, 3u}) {
        // The minimum offset shows row 0 at the top, and each 120 added moves the list by one row.
        // For top 12 that is 1440 above the minimum.
        table->setContentOffset(engine::Vec2(0, table->minContainerOffset().y + 120 * static_cast<float>(top)));
        for (unsigned row = top; row < top + 3; ++row) check(row);
    }
}

TEST_F(BossCaseList, ACaseGivesItsFourFilesAndAsksForTheBattle) {
    // The command file has to be present, because the list resolves its name to a full path. The
    // other three paths are passed on as relative names.
    usePackagedAssets({"save/990202_sv_command.plist"});
    list->actionOfCellTouched(rowOf(990202));
    const std::vector<std::string> paths = store()->getLoadPaths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], "save/990202_sv_battle_stage.plist");
    EXPECT_EQ(paths[1], engine::Files::shared().resolve("save/990202_sv_command.plist"));
    EXPECT_NE(paths[1], "save/990202_sv_command.plist") << "the command file goes by its full path";
    EXPECT_EQ(paths[2], "save/990202_sv_battle_units.plist");
    EXPECT_EQ(paths[3], "save/990202_sv_battle_battles.plist");
    EXPECT_TRUE(progress);
    EXPECT_EQ(scene->getRequestedLayerId(), 3);
}

TEST_F(BossCaseList, OnlyTheContinueCasesStartWithNoContinueUsed) {
    for (int id : {990010, 990011, 990012, 990005, 990200, 210025}) {
        SCOPED_TRACE(id);
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
        // Flushed before the touch, so that the check for unflushed changes below concerns only
        // what the touch wrote: a case that resets the counter must also flush it.
        GameSettings::flush();
        list->actionOfCellTouched(rowOf(id));
        // The range 990010 to 990014 resets the counter. Of the ids tried, 990010, 990011 and
        // 990012 must give 0, while 990005, 990200 and 210025 must keep the 2.
        const bool reset = id >= 990010 && id <= 990014;
        EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), reset ? 0 : 2);
        EXPECT_FALSE(engine::Settings::shared().hasUnflushedChanges());
    }
}

TEST_F(BossCaseList, BackToTitleReplacesTheSceneAndTouchesNothingElse) {
    // Row 29 is the last one, the way back to the title. It must leave the store without paths and
    // request no layer, so the id stays 0.
    list->actionOfCellTouched(29);
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    EXPECT_TRUE(store()->getLoadPaths().empty());
    EXPECT_FALSE(progress);
    EXPECT_EQ(scene->getRequestedLayerId(), 0);
    list->actionOfCellTouched(30);  // past the end: nothing
    EXPECT_TRUE(store()->getLoadPaths().empty());
}

}  // namespace

#endif  // VQ_DEV_TOOLS
