#pragma once

#include <map>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableViewDataSource;
class TableViewDelegate;

// A scroll view of cells from a data source, shown only while in view and reused once
// they scroll out. Vertical tables fill from the top (index 0 uppermost) or from the
// bottom; horizontal ones from the left. The journal ("ui") records every cell placed
// ("tableCell", created or reused) and every touched index ("tableCellTouched").
class TableView : public ScrollView {
public:
    enum class FillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init() override { return initWithViewSize(Size(200, 200), nullptr); }
    bool initWithViewSize(const Size& viewSize, Node* container);

    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }  // not retained
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
    // Also the scroll delegate; not retained.
    void setDelegate(TableViewDelegate* delegate);
    FillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setVerticalFillOrder(FillOrder order);

    // Recycles every cell, asks the data source again, and shows the first cells.
    void reloadData();
    // A cell that scrolled out, for the data source to fill again; null when none waits.
    TableViewCell* dequeueCell();
    // The cell shown at index; null when that row is not in view.
    TableViewCell* cellAtIndex(unsigned index) const;
    unsigned numberOfCells() const { return static_cast<unsigned>(positions_.empty() ? 0 : positions_.size() - 1); }
    // The cell's origin in the container.
    Vec2 offsetFromIndex(unsigned index) const;

    void onTouchEnded(Touch* touch) override;

protected:
    void didScroll() override;

private:
    bool vertical() const { return getDirection() != Direction::HORIZONTAL; }
    void layOut();
    void updateCells();
    void recycle(unsigned index);
    void place(unsigned index);
    // Index of the row at a point of the container; kNoIndex when none.
    unsigned indexAt(const Vec2& point) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::BOTTOM_UP;
    std::vector<float> positions_;  // start of each row along the scroll axis, then the total
    std::map<unsigned, RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> free_;
    TableViewCell* lastDequeued_ = nullptr;  // to tell reused cells from new ones
    bool updating_ = false;
    bool laidOut_ = false;
    bool laidOutVertical_ = false;
};

}  // namespace engine
