#pragma once

#include <string>
#include <vector>

#include "app/framework/VQLayer.h"
#include "devtools/DevToolsControls.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {
class RefArray;
class TableView;
}  // namespace engine

// The boss case test's list: 29 canned battles and "Back to Title". A touched case gives
// its four packaged files to the test battles' store and asks the scene for the battle.
class TestBattleBossSettingLayer : public VQLayer,
                                   public engine::TableViewDataSource,
                                   public engine::TableViewDelegate {
public:
    struct TestData {
        int id = 0;
        std::string title;
    };
    static constexpr int BACK_TO_TITLE_ID = 999999;
    // The continue-limit cases, 990010 up to 4 above it: they start with no continue used.
    static constexpr int CONTINUE_CASES_FIRST = 990010;
    static constexpr int CONTINUE_CASES_LAST = 990014;
    static constexpr int TAG_BACKGROUND = DevToolsControls::TAG_CELL_BACKGROUND;
    static constexpr int TAG_TEXT = DevToolsControls::TAG_CELL_TEXT;
    static constexpr float kRowHeight = 120;

    static TestBattleBossSettingLayer* create();
    bool init() override;

    void setupTestData();
    const std::vector<TestData>& getTestData() const { return testData_; }
    // A new array of "<title>\nID:<id>" texts (StringValues), one per row.
    engine::RefArray* getCellTitles() const;
    engine::TableView* getTableView() const { return tableView_; }

    void actionOfCellTouched(unsigned index);

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

private:
    std::string cellTitle(unsigned index) const;

    std::vector<TestData> testData_;
    engine::TableView* tableView_ = nullptr;  // a child
};
