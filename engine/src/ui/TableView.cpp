/*
 * Scrolls through rows of a data source while keeping cells only for the rows in view. layOut()
 * turns the row sizes into running positions, and updateCells() uses them to recycle the cells
 * that left and place the ones that came in. Recycled cells wait in free_, where the data source
 * can fetch them with dequeueCell() while it builds a row. Each scroll passes through didScroll(),
 * which updates the cells before the delegate hears of it. After a change in the data,
 * reloadData() has to run, because positions and cells are otherwise kept.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/testing/Journal.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, nullptr)) {
        table->release();
        return nullptr;
    }
    table->setDataSource(dataSource);
    table->layOut();
    return autoreleased(table);
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(FillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    // Placed cells stand where the old order put them. With none placed there is nothing to redo,
    // as positions_ does not depend on the order.
    if (!used_.empty()) reloadData();
}

void TableView::layOut() {
    const unsigned count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    // Entry i is where row i starts and the last entry is the total, so there is one more entry
    // than rows: sizes 40, 60 and 50 give 0, 40, 100, 150.
    positions_.assign(1, 0.0f);
    for (unsigned i = 0; i < count; ++i) {
        const Size size = dataSource_->tableCellSizeForIndex(this, i);
        positions_.push_back(positions_.back() + (vertical() ? size.height : size.width));
    }
    const Size view = getViewSize();
    ScrollView::setContentSize(vertical() ? Size(view.width, positions_.back()) : Size(positions_.back(), view.height));
    // A first layout, a new direction or an offset the new size leaves out of bounds shows
    // the first cells (the top for vertical tables); otherwise the offset is kept.
    const Vec2 offset = getContentOffset();
    const Vec2 min = minContainerOffset();
    const float along = vertical() ? offset.y : offset.x;
    // The bounds are ordered here because min turns positive when the rows do not fill the view:
    // 150 of rows in a view of 300 allows 0 to 150.
    const float low = std::min(vertical() ? min.y : min.x, 0.0f);
    const float high = std::max(vertical() ? min.y : min.x, 0.0f);
    if (!laidOut_ || laidOutVertical_ != vertical() || along < low || along > high) {
        laidOut_ = true;
        laidOutVertical_ = vertical();
        setContentOffset(vertical() ? Vec2(0, min.y) : Vec2());
    }
}

// Every cell goes back to the pool first, so each visible row is asked for again and none keeps an
// index from the old data.
void TableView::reloadData() {
    while (!used_.empty()) recycle(used_.begin()->first);
    layOut();
    updateCells();
}

TableViewCell* TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    TableViewCell* cell = free_.front().get();
    // Erasing the pool's entry may drop the last reference, so the cell is retained first and
    // handed out autoreleased.
    cell->retain();
    free_.erase(free_.begin());
    lastDequeued_ = cell;
    return autoreleased(cell);
}

TableViewCell* TableView::cellAtIndex(unsigned index) const {
    auto it = used_.find(index);
    return it == used_.end() ? nullptr : it->second.get();
}

Vec2 TableView::offsetFromIndex(unsigned index) const {
    if (index >= numberOfCells()) return Vec2();
    if (!vertical()) return Vec2(positions_[index], 0);
    // The container's y grows upwards, so the first row gets the highest position: with sizes 40,
    // 60 and 50, row 0 lies at 150 - 40 = 110. Filled from the bottom it lies at 0.
    if (fillOrder_ == FillOrder::TOP_DOWN) return Vec2(0, positions_.back() - positions_[index + 1]);
    return Vec2(0, positions_[index]);
}

unsigned TableView::indexAt(const Vec2& point) const {
    float along = vertical() ? point.y : point.x;
    if (vertical() && fillOrder_ == FillOrder::TOP_DOWN) along = positions_.back() - along;
    if (along < 0 || along > positions_.back() || numberOfCells() == 0) return TableViewCell::kNoIndex;
    // The row is the last one starting at or before the point: with starts 0, 40, 100 and total
    // 150, a point at 40 falls in row 1. A point at exactly 150 would give row 3 and is held to
    // row 2 below.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), along);
    unsigned index = static_cast<unsigned>(it - positions_.begin()) - 1;
    return std::min(index, numberOfCells() - 1);
}

void TableView::didScroll() {
    updateCells();
    ScrollView::didScroll();
}

void TableView::updateCells() {
    const unsigned count = numberOfCells();
    // The data source is called while cells are placed and may scroll the table; updating_ keeps
    // such a call from changing used_ halfway through.
    if (updating_ || !dataSource_ || count == 0) return;
    updating_ = true;
    // The part of the container in view, along the scroll axis, in row coordinates.
    const Vec2 offset = getContentOffset();
    const float scale = std::max(getZoomScale(), 0.0001f);
    // The container moves against the view: an offset of -50 at scale 1 means the view starts 50
    // into the container. At scale 2 it starts 25 in.
    const float from = (vertical() ? -offset.y : -offset.x) / scale;
    const float to = from + (vertical() ? getViewSize().height : getViewSize().width) / scale;
    float a = from, b = to;
    if (vertical() && fillOrder_ == FillOrder::TOP_DOWN) {
        // Row positions count from the top here, so the span is mirrored: with a total of 500, a
        // view over 400 to 500 covers rows from 0 to 100.
        a = positions_.back() - to;
        b = positions_.back() - from;
    }
    // Rows overlapping (a, b): the first whose end is past a up to the last whose start is before b.
    const unsigned first = static_cast<unsigned>(std::upper_bound(positions_.begin() + 1, positions_.end(), a) -
                                                 (positions_.begin() + 1));
    // Rows that merely touch the span are left out: with positions 0, 40, 100, 150 and a span of
    // 40 to 100, first is 1 and end is 2, so just row 1 is shown.
    const unsigned end = static_cast<unsigned>(std::lower_bound(positions_.begin(), positions_.end() - 1, b) -
                                               positions_.begin());
    // Gathered first because recycle() erases from used_, which would break the loop over it. They
    // are recycled before new rows are placed, so their cells can be reused at once.
    std::vector<unsigned> leaving;
    for (const auto& entry : used_)
        if (entry.first < first || entry.first >= end) leaving.push_back(entry.first);
    for (unsigned index : leaving) recycle(index);
    for (unsigned index = first; index < end && index < count; ++index)
        if (!used_.count(index)) place(index);
    updating_ = false;
}

void TableView::recycle(unsigned index) {
    auto it = used_.find(index);
    if (it == used_.end()) return;
    // This reference keeps the cell alive between leaving used_ and its parent and entering free_.
    RefPtr<TableViewCell> cell = it->second;
    used_.erase(it);
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
    free_.push_back(cell);
}

void TableView::place(unsigned index) {
    // Cleared so that only a dequeue made during this call can mark the cell as reused.
    lastDequeued_ = nullptr;
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, index);
    const bool reused = cell && cell == lastDequeued_;
    lastDequeued_ = nullptr;
    // A row without a cell stays out of used_, so the next update asks for it again.
    if (!cell) return;
    cell->setIndex(index);
    cell->setAnchorPoint(Vec2());
    cell->setPosition(offsetFromIndex(index));
    if (!cell->getParent()) getContainer()->addChild(cell);
    used_[index] = cell;
    Journal::shared().record("ui", "tableCell", {{"op", reused ? "reused" : "created"}, {"index", std::to_string(index)}});
}

void TableView::onTouchEnded(Touch* touch) {
    RetainGuard self(this);
    // Read before the base class handles the end of the touch, since that clears the dragging
    // flag.
    const bool tap = isDragging() && !isTouchMoved();
    if (tap && tableDelegate_) {
        const unsigned index = indexAt(getContainer()->convertTouchToNodeSpace(touch));
        if (TableViewCell* cell = cellAtIndex(index)) {
            // The delegate may reload the table or drop the cell while it handles the tap.
            RetainGuard hold(cell);
            Journal::shared().record("ui", "tableCellTouched", {{"index", std::to_string(index)}});
            tableDelegate_->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch);
}

}  // namespace engine
