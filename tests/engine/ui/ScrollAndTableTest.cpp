/*
 * Tests scrolling containers: offsets and their limits, the line between a tap and a drag, and the
 * reuse of table cells. One helper object serves tables as data source and delegate, handing out
 * rows 100 high and recording taps and scrolls. Tables are 200 x 300, so three rows fill the view
 * when it rests on a row edge. Journal entries tell whether a cell was created or reused, and
 * tests clear the journal when they want to count only what follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/testing/Journal.h"
#include "engine/ui/Control.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Acts as both sides of the table, so one object supplies the rows and receives the touches.
class Rows : public RefObject, public TableViewDataSource, public TableViewDelegate {
public:
    Size tableCellSizeForIndex(TableView*, unsigned) override { return Size(200, 100); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
        // A recycled cell is asked for first and a new one is made only when there is none.
        // Without this order the reuse counts in the tests below would not hold.
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->index()); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
    void scrollViewDidZoom(ScrollView*) override {}

    // Tests change this to resize the list. A table that already exists is told through
    // reloadData().
    unsigned count = 10;
    std::vector<unsigned> touched;
    int scrolled = 0;
};

// Asks for the cell at each index and keeps those that have one, which gives the rows now on
// screen in ascending order.
std::vector<unsigned> shown(TableView* table) {
    std::vector<unsigned> indexes;
    for (unsigned i = 0; i < table->numberOfCells(); ++i)
        if (table->cellAtIndex(i)) indexes.push_back(i);
    return indexes;
}

// Splits the way into five equal moves, as a finger would, because the view starts to scroll only
// after some travel. The last move already reaches the end point, so the lift adds no distance.
void drag(Vec2 from, Vec2 to) {
    auto& touches = TouchDispatcher::shared();
    touches.inject(TouchPhase::Began, 1, from);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) touches.inject(TouchPhase::Moved, 1, from + (to - from) * (float(i) / steps));
    touches.inject(TouchPhase::Ended, 1, to);
}

}  // namespace

class Scrolling : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().step(0);
        rows = autoreleased(new Rows());
    }
    TableView* table(TableView::FillOrder order) {
        // Ten rows of 100 give content 1000 high in a view of 300, so a table leaves seven rows
        // without a cell at first.
        TableView* t = TableView::create(rows.get(), Size(200, 300));
        t->setDelegate(rows.get());
        t->setVerticalFillOrder(order);
        t->setPosition(0, 0);
        scene->addChild(t);
        return t;
    }

    Scene* scene = nullptr;
    // Keeps the data source alive for the test; the tables are handed only the raw pointer.
    RefPtr<Rows> rows;
};

TEST_F(Scrolling, AScrollViewLetsItsChildrenSeeTouchesAndClampsOnRelease) {
    auto* view = ScrollView::create(Size(200, 300));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(200, 1000));  // sizes the container
    scene->addChild(view);
    EXPECT_EQ(view->getContentSize(), Size(200, 300));
    EXPECT_EQ(view->getContainerSize(), Size(200, 1000));
    // The lowest offset is the view height less the content height, 300 - 1000 = -700, where the
    // top of the content meets the top of the view.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -700));
    EXPECT_EQ(TouchDispatcher::shared().priorityOf(view), 0);

    Control* button = Control::create();
    button->setContentSize(Size(50, 50));
    button->setPosition(100, 100);
    int pressed = 0;
    button->addTarget([&](RefObject*, ControlEvent) { ++pressed; }, eventBit(ControlEvent::TOUCH_UP_INSIDE));
    view->addChild(button);  // goes into the container
    EXPECT_EQ(button->getParent(), view->getContainer());
    // The container has not been moved yet, so the button's position in it is also its place on
    // screen.
    TouchDispatcher::shared().tap(Vec2(100, 100));
    EXPECT_EQ(pressed, 1);

    view->setContentOffset(Vec2(0, -300));
    drag(Vec2(100, 150), Vec2(100, 110));  // five moves of 8; the two within the threshold only start the drag
    // Three of the five moves count: -300 - 3 x 8 = -324.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -324));
    drag(Vec2(100, 250), Vec2(60, -800));  // far past the end: clamped back on release; x is locked
    // The pull is 1050 down, far more than the range allows, so the offset stops at -700. The
    // finger also went 40 to the left, but a vertical view keeps x at 0.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -700));
}

TEST_F(Scrolling, TopDownTablesShowTheFirstRowsAndReuseCellsThatScrollOut) {
    TableView* t = table(TableView::FillOrder::TOP_DOWN);
    int created = 0;
    // The table opens at its top: offset -700 shows the content from 700 to 1000, where rows 2, 1
    // and 0 lie.
    EXPECT_EQ(shown(t), (std::vector<unsigned>{0, 1, 2}));
    // Content is measured from the bottom, so row 0 starts at 1000 - 100 = 900.
    EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 900));  // row 0 uppermost
    EXPECT_EQ(t->cellAtIndex(5), nullptr);
    for (const auto& e : Journal::shared().find("ui", "tableCell"))  // three cells made, then only reused
        created += e.field("op") == "created";
    EXPECT_EQ(created, 3);

    Journal::shared().clear();
    t->setContentOffset(Vec2(0, -500));  // 200 further down the list
    // The view now shows 500 to 800. Row 2 at 700 stays where it is, while rows 0 and 1 leave and
    // give their cells to rows 3 and 4, hence two placements and no new cell.
    EXPECT_EQ(shown(t), (std::vector<unsigned>{2, 3, 4}));
    auto placed = Journal::shared().find("ui", "tableCell");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].field("op"), "reused");
    EXPECT_EQ(placed[0].field("index"), "3");
    EXPECT_EQ(placed[1].field("op"), "reused");
    EXPECT_GT(rows->scrolled, 0);
}

// Row n starts at n x 100, counted up from the bottom. The two rows are only 200 high in a view of
// 300, so both have cells.
TEST_F(Scrolling, BottomUpTablesPutRowZeroAtTheBottom) {
    rows->count = 2;
    TableView* t = table(TableView::FillOrder::BOTTOM_UP);
    EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 0));
    EXPECT_EQ(t->offsetFromIndex(1), Vec2(0, 100));
    EXPECT_EQ(shown(t), (std::vector<unsigned>{0, 1}));
}

TEST_F(Scrolling, ATapTouchesTheCellUnderItAndADragDoesNot) {
    TableView* t = table(TableView::FillOrder::TOP_DOWN);
    // At offset -700 a touch at y = 250 meets the content at 950, inside row 0, which spans 900 to
    // 1000. The next tap, at y = 50, meets 750, inside row 2.
    TouchDispatcher::shared().tap(Vec2(50, 250));  // the upper third of the view: row 0
    TouchDispatcher::shared().tap(Vec2(50, 50));   // the lower third: row 2
    drag(Vec2(50, 50), Vec2(50, 120));
    // The drag starts on row 2 as well, but adds no third entry: once the view scrolls, the lift
    // is no longer a tap on the cell.
    EXPECT_EQ(rows->touched, (std::vector<unsigned>{0, 2}));
    auto touched = Journal::shared().find("ui", "tableCellTouched");
    ASSERT_EQ(touched.size(), 2u);
    EXPECT_EQ(touched[1].field("index"), "2");
    // Row 3 spans 600 to 700, just below the first visible range, so a small upward shift is
    // enough to give it a cell.
    EXPECT_NE(t->cellAtIndex(3), nullptr);  // the drag moved the list up by 60
}

TEST_F(Scrolling, ReloadingRecyclesEveryCellAndAsksAgain) {
    TableView* t = table(TableView::FillOrder::TOP_DOWN);
    rows->count = 1;
    // Drops the entries from the first fill, so that only the placements of the reload are
    // counted.
    Journal::shared().clear();
    t->reloadData();
    EXPECT_EQ(shown(t), std::vector<unsigned>{0});
    auto placed = Journal::shared().find("ui", "tableCell");
    // One row is left, so one cell is placed. It comes from the three that the reload took back,
    // and no new one is made.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].field("op"), "reused");
}
