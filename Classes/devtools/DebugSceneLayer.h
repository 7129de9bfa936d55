#pragma once

#include "app/framework/VQLayer.h"
#include "devtools/DevToolsControls.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {
class RefArray;
class TableView;
}  // namespace engine

// The developer menu scene's table: seven test scenes, one entry without action, three
// resets and back to the title.
class DebugSceneLayer : public VQLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int ROW_ALL_DATA_RESET = 8;
    static constexpr int ROW_BATTLE_DATA_RESET = 9;
    static constexpr int ROW_DATA_VERSION_RESET = 10;
    static constexpr int TAG_BACKGROUND = DevToolsControls::TAG_CELL_BACKGROUND;
    static constexpr int TAG_TEXT = DevToolsControls::TAG_CELL_TEXT;
    static constexpr float kRowHeight = 120;

    static DebugSceneLayer* create();
    bool init() override;

    // A new list of the twelve entries (StringValues) on each call.
    static engine::RefArray* debugTitles();
    engine::TableView* getTableView() const { return tableView_; }

    // Indexes above the last entry go back to the title.
    void debugActionByIndex(int index);

    // --- The three resets, in the order their settings are written
    static void allDataReset();
    static void battleDataReset();
    static void dataVersionReset();

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

private:
    engine::TableView* tableView_ = nullptr;  // a child
};
