/*
 * Shows the canned boss cases as table rows and turns a touched row into its case id. The title
 * row leaves the test at once; another row has its file paths handed to the test store, and the
 * owning scene is then moved to id 3 to start the battle. Row titles and row count both come from
 * testData_, so the table and the touch handler agree on what an index means.
 */
#include "devtools/TestBattleBossSettingLayer.h"

#include "app/data/GameSettings.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/platform/Loading.h"
#include "battle/BattleSystem.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/DevToolsControls.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/TableView.h"

namespace {

// The order here is the order of the rows. The last entry is a command, not a battle, and is told
// apart by its id.
const TestBattleBossSettingLayer::TestData kCases[] = {
    {210025, "Chapter 1 Boss"},
    {220015, "Chapter 2 Boss"},
    {210035, "Chapter 3 Boss"},
    {230055, "Chapter 4 Boss"},
    {990001, "Pattern attack"},
    {990005, "Appearance directing after clearing"},
    {990010, "Continue limit -3"},
    {990011, "Continue limit -none"},
    {990012, "Continue limit -default(-1)"},
    {990100, "Abnormal state -Sleep"},
    {990101, "Abnormal state -Paralyze"},
    {990102, "Abnormal state -Petrify"},
    {990103, "Abnormal state -Poison"},
    {990104, "Abnormal state -All"},
    {990105, "DeBuff -wait"},
    {990200, "End by turn -LOSE"},
    {990201, "End by turn -DRAW"},
    {990202, "End by turn -CLEAR"},
    {990203, "End by turn -Execute command"},
    {990210, "End by wait -LOSE"},
    {990211, "End by wait -DRAW"},
    {990212, "End by wait -CLEAR"},
    {990213, "End by wait -Execute command"},
    {990220, "End by time -CLEAR"},
    {990300, "Drain command"},
    {990310, "Transform command"},
    {991000, "PvP"},
    {999927, "Big Dragon"},
    {999928, "Big Head and Hand"},
    {TestBattleBossSettingLayer::BACK_TO_TITLE_ID, "Back to Title"},
};

// Even rows get 20 and odd rows 50 on the 0 to 255 scale, so neighbouring rows can be told apart.
unsigned char rowOpacity(unsigned index) { return index % 2 == 0 ? 20 : 50; }

}  // namespace

TestBattleBossSettingLayer* TestBattleBossSettingLayer::create() {
    return engine::createWith<TestBattleBossSettingLayer>();
}

bool TestBattleBossSettingLayer::init() {
    if (!VQLayer::init()) return false;
    // The cases are filled in first, because the table takes its row count from testData_.
    setupTestData();
    tableView_ = DevToolsControls::addTopDownTable(this, this, this, VQScene::getVisibleSize(), VQScene::getVisibleOrigin());
    return tableView_ != nullptr;
}

void TestBattleBossSettingLayer::setupTestData() { testData_.assign(std::begin(kCases), std::end(kCases)); }

std::string TestBattleBossSettingLayer::cellTitle(unsigned index) const {
    if (index >= testData_.size()) return "No Title";
    // Row 0 reads "Chapter 1 Boss" with "ID:210025" on the line below.
    return testData_[index].title + "\nID:" + std::to_string(testData_[index].id);
}

engine::RefArray* TestBattleBossSettingLayer::getCellTitles() const {
    engine::RefArray* titles = engine::RefArray::createWithCapacity(testData_.size());
    for (unsigned i = 0; i < testData_.size(); ++i) titles->append(engine::StringValue::create(cellTitle(i)));
    return titles;
}

void TestBattleBossSettingLayer::actionOfCellTouched(unsigned index) {
    if (index >= testData_.size()) return;
    const int id = testData_[index].id;
    // Tested before any path is built, since this id has no case files.
    if (id == BACK_TO_TITLE_ID) {
        SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE, scene_def::FADE_WHITE, 0.5f);
        return;
    }
    // Of the listed cases, 990010, 990011 and 990012 fall in this range. Setting the count to 0
    // does not lose the player's own value, because the boss scene noted it in init, before this
    // list existed.
    if (id >= CONTINUE_CASES_FIRST && id <= CONTINUE_CASES_LAST) {
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
        GameSettings::flush();
    }
    std::vector<std::string> paths = BattleDebugDataManager::bossCasePaths(id);
    // The store resolves the other three itself.
    paths[1] = engine::Files::shared().resolve(paths[1]);
    // The cast gives null when the battle system holds another kind of store. The scene then stays
    // on the list, with no loading indicator shown.
    auto* store = dynamic_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager());
    if (!store) {
        engine::Log::error("TestBattleBossSettingLayer", "no test battle store to give the case to");
        return;
    }
    // The paths must be in the store before the id changes, since id 3 is what asks for the
    // battle.
    store->setLoadPaths(paths);
    Loading::show();
    if (VQScene* scene = managedScene()) scene->changeRunningLayerId(3);
}

// --- Table

engine::Size TestBattleBossSettingLayer::tableCellSizeForIndex(engine::TableView* /*table*/, unsigned /*index*/) {
    return engine::Size(VQScene::getVisibleSize().width, kRowHeight);
}

unsigned TestBattleBossSettingLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return static_cast<unsigned>(testData_.size());
}

engine::TableViewCell* TestBattleBossSettingLayer::tableCellAtIndex(engine::TableView* table, unsigned index) {
    const std::string text = cellTitle(index);
    // A reused cell still carries the text and shade of its former row, so both are set again for
    // the new index.
    if (engine::TableViewCell* cell = table->dequeueCell()) {
        DevToolsControls::refillTitleCell(cell, text, rowOpacity(index));
        return cell;
    }
    return DevToolsControls::createTitleCell(tableCellSizeForIndex(table, index), text, engine::Rgba8{0, 0, 0, rowOpacity(index)});
}

void TestBattleBossSettingLayer::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    if (cell) actionOfCellTouched(cell->index());
}

void TestBattleBossSettingLayer::scrollViewDidScroll(engine::ScrollView* /*view*/) {}
void TestBattleBossSettingLayer::scrollViewDidZoom(engine::ScrollView* /*view*/) {}
