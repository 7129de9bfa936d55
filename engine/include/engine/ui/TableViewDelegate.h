#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

// Told of taps on a TableView's cells, besides the scroll hooks. Not retained.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap that did not move past the drag threshold ended on the cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

}  // namespace engine
