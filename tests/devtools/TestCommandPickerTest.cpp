/*
 * Tests the picker that lists command ids in a table and forces the chosen row's command on the
 * test characters of a debug battle. Where a test needs its own command master, it saves one as a
 * plist before building the picker, because the picker takes its ids and records from that file
 * and falls back to a built-in id list without one. Tests about forcing also set up the battle
 * before the picker, since building it already chooses the first row. From there they touch rows
 * through the table's delegate calls and read the result from the units, from the action data or
 * from the cells' child nodes.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/data/SaveDataManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleActionData.h"
#include "battle/BattleLogics.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/CustomTableViewCell.h"
#include "devtools/TestBattleEnemy.h"
#include "devtools/TestBattleUnit.h"
#include "devtools/TestCommandPicker.h"
#include "engine/action/ActionRunner.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/node/ColorLayer.h"
#include "engine/platform/Files.h"
#include "engine/testing/Fixtures.h"
#include "engine/ui/TableView.h"
#include "support/EngineTest.h"

using engine::RefDict;

namespace {

// Every value is text, numbers included, so the picker has to convert them: "1.5" is read back as
// the float 1.5 and "77" as the integer 77. Only name and type vary; the other fields are fixed so
// that one test can check how each key maps to a getter, such as num to getExeCount.
RefDict* record(const std::string& name, int type) {
    RefDict* r = RefDict::create();
    r->set("name", engine::StringValue::create(name));
    r->set("type", engine::StringValue::create(std::to_string(type)));
    r->set("wait", engine::StringValue::create("1.5"));
    r->set("num", engine::StringValue::create("3"));
    r->set("status", engine::StringValue::create("atk_up"));
    r->set("idling", engine::StringValue::create("idle2"));
    r->set("effect_file_id", engine::StringValue::create("77"));
    return r;
}

// Holds the factory and the plain unit as members because both are used through pointers
// elsewhere: the factory is installed globally by address, and tests compare the plain unit's
// command after the picker has run.
class CommandPicker : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BattleManagerFactory::install(&factory);
        // The font and the cursor image are what the rows draw with, so they must be in place
        // before a test builds a table.
        usePackagedAssets({"fonts/gsan-serif-std.fnt", "fonts/gsan-serif-std.png", "images/battle/cursor.png"});
    }
    // Runs in the reverse order of SetUp, so the factory is still installed while the base fixture
    // cleans up. It must be uninstalled before the fixture object goes, since the global pointer
    // refers to a member of it.
    void TearDown() override {
        EngineTest::TearDown();
        BattleManagerFactory::install(nullptr);
    }
    // Stored as the download stores it: a plist of id text -> record.
    static void storeMaster(RefDict* master) {
        // The enclosing helper returns void because ASSERT_TRUE can only be used in a function
        // that does.
        engine::RefPtr<SaveDataManager> writer = SaveDataManager::create();
        ASSERT_TRUE(writer->saveAsPlist(master, TestCommandPicker::commandMasterPath()));
    }
    // Mixes usable and unusable entries. Of the five keys, 5, 10000 and 30182 become rows; 1500 is
    // dropped for its four digits and abc for not being a number. 10000 keeps its row although its
    // value is no record, which gives the tests a row without a command.
    static RefDict* masterWithStrayEntries() {
        RefDict* master = RefDict::create();
        master->set("5", record("Slash", 1));
        master->set("1500", record("Four digits", 1));
        master->set("30182", record("Storm", 2));
        master->set("10000", engine::StringValue::create("not a record"));
        master->set("abc", record("Not an id", 1));
        return master;
    }
    // Reads the master while building, so storeMaster has to come first. The default height of 400
    // leaves a table 360 high.
    TestCommandPicker* picker(float height = 400) {
        TestCommandPicker* p = TestCommandPicker::create();
        p->setupTableView(engine::Size(640, height));
        return p;
    }
    static VQLabelBMFont* labelOf(engine::TableViewCell* cell) {
        return dynamic_cast<VQLabelBMFont*>(cell->getChildByTag(TestCommandPicker::TAG_LABEL));
    }
    // A row shows its highlight in three ways: a larger label, a visible cursor and one running
    // action on that cursor. The expectations require all three to agree, so a half-reset cell
    // fails here whatever the caller expects. The scale is compared exactly, so this expression
    // must give the same float as the picker's own.
    static bool highlighted(engine::TableViewCell* cell) {
        engine::Node* cursor = cell->getChildByTag(TestCommandPicker::TAG_CURSOR);
        const float selectedScale = engine::Director::shared().contentScaleFactor() * 30 / 32.0f;
        const bool big = labelOf(cell)->getScale() == selectedScale;
        EXPECT_EQ(big, cursor->isVisible()) << "row " << cell->index();
        EXPECT_EQ(cursor->numberOfRunningActions(), cursor->isVisible() ? 1u : 0u) << "row " << cell->index();
        return cursor->isVisible();
    }
    // The minimum offset puts row 0 at the top, and each row further down adds one row height.
    // With rows 80 high, row 10 is reached by adding 800.
    static void scrollTo(engine::TableView* table, unsigned row) {
        const float top = table->minContainerOffset().y;
        table->setContentOffset(engine::Vec2(0, top + TestCommandPicker::kRowHeight * static_cast<float>(row)));
    }
    // The command test's characters, with a plain unit among them.
    BattleDataManager* commandTestBattle() {
        // The stage, unit and battle files must be available before the debug store builds its
        // data from them.
        for (const char* name : {BattleDebugDataManager::TEST_STAGE_FILE, BattleDebugDataManager::TEST_UNITS_FILE,
                                 BattleDebugDataManager::TEST_BATTLES_FILE})
            usePackagedAssets({name});
        BattleSystem::sharedSystem()->changeManagerToDebug();
        // The cast fits only after the switch to the debug manager above, and the debug type has
        // to be set before the settingBattleData calls that depend on it.
        auto* store = dynamic_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager());
        store->setDebugType(BattleDebugDataManager::DEBUG_TYPE_COMMAND);
        for (int i = 0; i < 4; ++i) store->settingBattleData();
        plain = BattleUnit::createWithCharacterNumber(6);
        plain->setupWithData(TestBattleUnit::createDummyData(6));
        store->getUnits()->append(plain.get());
        return store;
    }
    BattleViewManagerFactory factory;
    engine::RefPtr<BattleUnit> plain;
};

// Rows sort by number, not by text: as text 10000 and 30182 would come before 5. There are three
// rows but only two records, so Storm is row 2 yet second among the records. A lookup by row
// position would go wrong there, which is why commands are found by id.
TEST_F(CommandPicker, MasterKeysBecomeSortedRowsOfTheirOwnRecords) {
    storeMaster(masterWithStrayEntries());
    EXPECT_EQ(TestCommandPicker::createCommandIDs(), (std::vector<int>{5, 10000, 30182}));
    TestCommandPicker* p = picker();
    ASSERT_EQ(p->getDataSources().size(), 2u) << "the entry that is not a record adds nothing";
    CharacterCommand* storm = p->getCommandByID(30182);
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->getName(), "Storm") << "a missing record shifts nothing";
    EXPECT_EQ(storm->getID(), 30182);
    EXPECT_EQ(storm->getType(), 2);
    EXPECT_FLOAT_EQ(storm->getWait(), 1.5f);
    EXPECT_EQ(storm->getExeCount(), 3);
    EXPECT_EQ(storm->getStatusEffect(), "atk_up");
    EXPECT_EQ(storm->getIdling(), "idle2");
    EXPECT_EQ(storm->getEffectFileID(), 77);
    EXPECT_EQ(p->getCommandByID(1500), nullptr);
    EXPECT_EQ(p->textOfRow(0), "Slash [5]");
    EXPECT_EQ(p->textOfRow(1), "<no command> [10000]");
    EXPECT_EQ(p->textOfRow(2), "Storm [30182]");
    EXPECT_EQ(labelOf(p->getTableView()->cellAtIndex(2))->getString(), "Storm [30182]");
}

// The built-in ids keep their listed order, so the last one, 511, is smaller than the one at index
// 45. With no records behind them, a touch still moves the selection but leaves each unit's
// command alone.
TEST_F(CommandPicker, WithoutAMasterTheBuiltInIdsForceNothing) {
    BattleDataManager* store = commandTestBattle();
    auto* unit = store->getUnits()->atAs<TestBattleUnit>(0);
    // Taken before the picker exists, because building it selects row 0 and could already have
    // changed the command.
    CharacterCommand* before = unit->getSelectedCommand();
    TestCommandPicker* p = picker();
    const std::vector<int> ids = p->getCommandIDs();
    ASSERT_EQ(ids.size(), 75u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids[45], 301850);
    EXPECT_EQ(ids.back(), 511);
    EXPECT_TRUE(p->getDataSources().empty());
    EXPECT_EQ(p->textOfRow(74), "<no command> [511]");
    EXPECT_EQ(p->getSelectedRowIndex(), 0);
    EXPECT_EQ(p->getSelectedCommandID(), 1);
    p->tableCellTouched(p->getTableView(), p->getTableView()->cellAtIndex(3));
    EXPECT_EQ(p->getSelectedCommandID(), 10023);
    EXPECT_EQ(unit->getSelectedCommand(), before);
    // Valid rows are 0 to 74, so 75 is the first index past the end and yields empty text.
    EXPECT_EQ(p->textOfRow(75), "");
}

TEST_F(CommandPicker, ChoosingARowForcesItsCommandOnTestCharactersOnly) {
    storeMaster(masterWithStrayEntries());
    BattleDataManager* store = commandTestBattle();
    CharacterCommand* plainCommand = plain->getSelectedCommand();
    TestCommandPicker* p = picker();
    CharacterCommand* slash = p->getCommandByID(5);
    ASSERT_NE(slash, nullptr);
    // The first row is chosen as the picker is built.
    int tested = 0;
    // The plain unit sits in the same list, so units are filtered by type here, while the stage's
    // enemies below must all be test enemies.
    for (engine::RefObject* o : engine::each(store->getUnits()))
        if (auto* unit = dynamic_cast<TestBattleUnit*>(o)) {
            EXPECT_EQ(unit->getSelectedCommand(), slash);
            ++tested;
        }
    for (engine::RefObject* o : engine::each(store->getEnemiesOfStage())) {
        ASSERT_NE(dynamic_cast<TestBattleEnemy*>(o), nullptr);
        EXPECT_EQ(static_cast<TestBattleEnemy*>(o)->getSelectedCommand(), slash);
        ++tested;
    }
    // Counts test units and enemies together, without the plain unit. The fixed total keeps the
    // loops from passing on empty lists.
    EXPECT_EQ(tested, 9);
    EXPECT_EQ(plain->getSelectedCommand(), plainCommand);

    p->tableCellTouched(p->getTableView(), p->getTableView()->cellAtIndex(2));
    EXPECT_EQ(store->getUnits()->atAs<TestBattleUnit>(0)->getSelectedCommand(), p->getCommandByID(30182));
    p->tableCellTouched(p->getTableView(), p->getTableView()->cellAtIndex(1));  // no record
    EXPECT_EQ(p->getSelectedCommandID(), 10000);
    // Row 1 has an id but no record, so the selection moves to 10000 while the units keep Storm
    // from the touch before.
    EXPECT_EQ(store->getUnits()->atAs<TestBattleUnit>(0)->getSelectedCommand(), p->getCommandByID(30182));
    EXPECT_EQ(plain->getSelectedCommand(), plainCommand);
}

// An action takes over the unit's selected command when it is filled. A later choice changes the
// unit, so the first action keeps Slash and only the second one, filled after the touch, gets
// Storm.
TEST_F(CommandPicker, AChoiceReachesOnlyActionsNotYetMade) {
    storeMaster(masterWithStrayEntries());
    BattleDataManager* store = commandTestBattle();
    TestCommandPicker* p = picker();
    auto* unit = store->getUnits()->atAs<TestBattleUnit>(0);
    ASSERT_NE(unit, nullptr);
    BattleLogics* logics = BattleSystem::sharedSystem()->getLogics();
    ASSERT_NE(logics, nullptr);
    engine::RefPtr<BattleActionData> acting = BattleActionData::create();
    logics->setExecuteCommandsToActionData(acting.get(), unit);
    // Collects the command pointers without their keys, so that a comparison checks both the
    // identity of the command and that there is exactly one.
    auto commandsOf = [](const BattleActionData* action) {
        std::vector<CharacterCommand*> out;
        for (const auto& entry : action->getCommands()) out.push_back(entry.second);
        return out;
    };
    ASSERT_EQ(commandsOf(acting.get()), std::vector<CharacterCommand*>{p->getCommandByID(5)});

    p->tableCellTouched(p->getTableView(), p->getTableView()->cellAtIndex(2));
    EXPECT_EQ(commandsOf(acting.get()), std::vector<CharacterCommand*>{p->getCommandByID(5)}) << "the running action";
    engine::RefPtr<BattleActionData> next = BattleActionData::create();
    logics->setExecuteCommandsToActionData(next.get(), unit);
    EXPECT_EQ(commandsOf(next.get()), std::vector<CharacterCommand*>{p->getCommandByID(30182)});
}

// No master is stored, so the table has the 75 built-in rows, enough to scroll far away from the
// chosen one.
TEST_F(CommandPicker, HighlightFollowsTheChosenRowThroughCellReuse) {
    TestCommandPicker* p = picker(400);  // 360 high: five rows in view
    engine::TableView* table = p->getTableView();
    EXPECT_TRUE(highlighted(table->cellAtIndex(0)));
    for (unsigned row = 1; row < 5; ++row) EXPECT_FALSE(highlighted(table->cellAtIndex(row)));

    p->tableCellTouched(table, table->cellAtIndex(2));
    EXPECT_FALSE(highlighted(table->cellAtIndex(0)));
    EXPECT_TRUE(highlighted(table->cellAtIndex(2)));
    engine::Node* cursor = table->cellAtIndex(2)->getChildByTag(TestCommandPicker::TAG_CURSOR);
    // Half of the row height of 80, so the cursor is centred vertically.
    EXPECT_FLOAT_EQ(cursor->getPosition().y, 40);

    // Row 2's cell goes back to the free list and returns as another row, and back again.
    for (unsigned top : {10u, 40u, 70u, 0u, 20u, 1u}) {
        scrollTo(table, top);
        // A view of 360 holds four and a half rows of 80, so only the four that are fully in view
        // are checked. Row 2 falls among them for tops 0 and 1; for the other tops no row may be
        // highlighted.
        for (unsigned row = top; row < top + 4 && row < 75; ++row) {
            engine::TableViewCell* cell = table->cellAtIndex(row);
            ASSERT_NE(cell, nullptr) << row;
            EXPECT_EQ(highlighted(cell), row == 2) << "top " << top << " row " << row;
        }
    }
    EXPECT_EQ(p->getSelectedRowIndex(), 2);
}

TEST_F(CommandPicker, ShadeTableAndCellsTakeTheirSizesAndLooks) {
    TestCommandPicker* p = picker(400);
    auto* shade = dynamic_cast<engine::ColorLayer*>(p->getChildByTag(123));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getRgba(), (engine::Rgba8{0, 0, 0, 128}));
    EXPECT_FLOAT_EQ(shade->getContentSize().width, 640);
    EXPECT_FLOAT_EQ(shade->getContentSize().height, 400);
    engine::TableView* table = p->getTableView();
    EXPECT_FLOAT_EQ(table->getViewSize().width, 640);
    EXPECT_FLOAT_EQ(table->getViewSize().height, 360);
    EXPECT_FLOAT_EQ(table->getPosition().x, 0);
    // The table is 40 shorter than the shade and starts 20 up, which leaves a margin of 20 at both
    // ends.
    EXPECT_FLOAT_EQ(table->getPosition().y, 20);
    EXPECT_FLOAT_EQ(p->tableCellSizeForIndex(table, 3).width, 640);
    EXPECT_FLOAT_EQ(p->tableCellSizeForIndex(table, 3).height, 80);
    for (unsigned row : {0u, 1u}) {
        SCOPED_TRACE(row);
        engine::TableViewCell* cell = table->cellAtIndex(row);
        ASSERT_NE(dynamic_cast<CustomTableViewCell*>(cell), nullptr);
        VQLabelBMFont* label = labelOf(cell);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor(), (engine::Rgb8{30, 220, 30}));
        EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(label->getPosition().x, 320);
        EXPECT_FLOAT_EQ(label->getPosition().y, 40);
        auto* cursor = dynamic_cast<engine::Sprite*>(cell->getChildByTag(TestCommandPicker::TAG_CURSOR));
        ASSERT_NE(cursor, nullptr);
        EXPECT_FLOAT_EQ(cursor->getScaleX(), 1.5f);
        ASSERT_NE(cursor->getTexture(), nullptr);
        EXPECT_NE(cursor->getTexture()->path().find("images/battle/cursor.png"), std::string::npos);
        EXPECT_FLOAT_EQ(cursor->getPosition().y, 40);
        EXPECT_EQ(cursor->isVisible(), row == 0) << "only the chosen row shows it";
    }
    // The chosen row's cursor swings 6 to the right over 0.2 s and comes back.
    engine::Node* cursor = table->cellAtIndex(0)->getChildByTag(TestCommandPicker::TAG_CURSOR);
    // The swing is measured from wherever the cursor rests, so the check does not depend on the
    // width of the label text.
    const float x = cursor->getPosition().x;
    engine::ActionRunner::shared().resumeTarget(cursor);  // off stage here
    // A tick of zero length starts the action, so the two ticks after it cover exactly the way out
    // and the way back.
    engine::ActionRunner::shared().tick(0);
    engine::ActionRunner::shared().tick(0.2f);
    EXPECT_NEAR(cursor->getPosition().x, x + 6, 1e-3);
    engine::ActionRunner::shared().tick(0.2f);
    EXPECT_NEAR(cursor->getPosition().x, x, 1e-3);
}

// A master that can be read but has no usable key gives an empty list, not the built-in ids. The
// selection is then kNoRow, since there is no row 0 to choose.
TEST_F(CommandPicker, AnEmptyListChoosesNothing) {
    RefDict* master = RefDict::create();
    master->set("abc", record("Not an id", 1));
    master->set("1001", record("Four digits", 1));
    storeMaster(master);
    TestCommandPicker* p = picker();
    EXPECT_TRUE(p->getCommandIDs().empty());
    EXPECT_EQ(p->getTableView()->numberOfCells(), 0u);
    EXPECT_EQ(p->getSelectedRowIndex(), TestCommandPicker::kNoRow);
    EXPECT_EQ(p->getCommandByID(0), nullptr);
}

TEST_F(CommandPicker, ABrokenMasterFileCountsAsNone) {
    // Written directly as cut-off text, because saving through a dictionary would give a complete
    // plist. Unlike a readable master without usable ids, this one brings back the 75 built-in
    // ids.
    ASSERT_TRUE(engine::Files::writeAtomically(TestCommandPicker::commandMasterPath(), "<plist><dict><key>5"));
    EXPECT_EQ(TestCommandPicker::createCommandIDs().size(), 75u);
    EXPECT_TRUE(TestCommandPicker::createDataSources().empty());
}

// Neighbouring number arguments differ, so swapping two of them would show in a getter. The effect
// file id is not passed in: it takes the command id, 104. Level, idling, special flag, percentage
// and fixed damage are likewise filled in by the function.
TEST_F(CommandPicker, DemoCommandsAreLevelOneOfTheirOwnEffect) {
    CharacterCommand* c = TestCommandPicker::createDemoCommand(104, 1, 2, 3, "Demo", 0.5f, 0.25f, 2, 300, 150, 10, 3,
                                                               "poison", 4, 12);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getID(), 104);
    EXPECT_EQ(c->getLevel(), 1);
    EXPECT_EQ(c->getTarget(), 2);
    EXPECT_EQ(c->getKind(), 3);
    EXPECT_EQ(c->getIdling(), "idling");
    EXPECT_EQ(c->getSpecialFlag(), 0);
    EXPECT_FLOAT_EQ(c->getPercentage(), 0);
    EXPECT_EQ(c->getFixedDamage(), 0);
    EXPECT_EQ(c->getEffectFileID(), 104);
    EXPECT_FLOAT_EQ(c->getWaitBack(), 0.25f);
    EXPECT_EQ(c->getAttack(), 300);
    EXPECT_EQ(c->getAttackOfOne(), 150);
    EXPECT_EQ(c->getValue(), 10);
    EXPECT_EQ(c->getTurn(), 3);
    EXPECT_EQ(c->getAttribute(), 4);
    EXPECT_EQ(c->getCost(), 12);
}

}  // namespace

#endif  // VQ_DEV_TOOLS
