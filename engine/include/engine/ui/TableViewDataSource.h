#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

// What a TableView asks for its rows. Not retained by the table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, unsigned index) = 0;
    // The cell to show at index: one from table->dequeueCell() when it offers one, else new.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned index) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
