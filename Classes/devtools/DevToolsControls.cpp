/*
 * Stateless builders shared by the developer screens: buttons, labels, and the rows and table of
 * their menus. A menu calls addTopDownTable once, and its data source then makes rows with
 * createTitleCell or renews recycled ones with refillTitleCell. The two row methods are tied by
 * the child tags, through which a refill finds what creation added.
 */
#include "devtools/DevToolsControls.h"

#include "app/widgets/VQLabelBMFont.h"
#include "devtools/CustomTableViewCell.h"
#include "engine/node/ColorLayer.h"
#include "engine/director/Director.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

// A 640-wide window gives 1 and a 1280-wide one gives 2, so a font size of 32 becomes 64.
float DevToolsControls::designScale() { return engine::Director::shared().windowSize().width / 640; }

engine::Button* DevToolsControls::createTitleButton(const std::string& title, float fontSize,
                                                    const engine::Rgb8& highlighted, const engine::Vec2& position) {
    engine::Button* button = engine::Button::create(title, "Helvetica-Bold", fontSize);
    button->setTitleColorForState(highlighted, engine::Control::State::HIGHLIGHTED);
    button->setAnchorPoint(engine::Vec2(0.5f, 0));
    button->setZoomOnTouchDown(false);
    button->setPosition(position);
    return button;
}

engine::RgbaNode* DevToolsControls::createBitmapLabel(const std::string& text, float size) {
    if (VQLabelBMFont* label = VQLabelBMFont::create(text, "fonts/gsan-serif-std.fnt", size)) return label;
    return engine::TextLabel::create(text, "", size);
}

engine::TableViewCell* DevToolsControls::createTitleCell(const engine::Size& size, const std::string& text,
                                                         const engine::Rgba8& color) {
    CustomTableViewCell* cell = CustomTableViewCell::create();
    cell->setContentSize(size);  // the row's box: a tap at the cell's middle lands on this row
    engine::ColorLayer* background = engine::ColorLayer::create(color, size.width, size.height);
    // With anchor and position both at zero, the background and the label start at the cell's own
    // origin and, having its size, cover it exactly.
    background->setAnchorPoint(engine::Vec2());
    background->setPosition(engine::Vec2());
    cell->addChild(background, 0, TAG_CELL_BACKGROUND);
    engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica-Bold", 32 * designScale(), size,
                                                         engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setFontFillColor(engine::Rgb8{200, 200, 200});
    label->enableStroke(engine::colors::black, 2);
    label->setAnchorPoint(engine::Vec2());
    label->setContentSize(size);
    label->setPosition(engine::Vec2());
    cell->addChild(label, 0, TAG_CELL_TEXT);
    return cell;
}

void DevToolsControls::refillTitleCell(engine::TableViewCell* cell, const std::string& text, uint8_t opacity) {
    // The casts give null when a tagged child is absent or of another type, and that part of the
    // cell is then left as it is.
    if (auto* background = dynamic_cast<engine::ColorLayer*>(cell->getChildByTag(TAG_CELL_BACKGROUND)))
        background->setOpacity(opacity);
    if (auto* label = dynamic_cast<engine::TextLabel*>(cell->getChildByTag(TAG_CELL_TEXT))) label->setString(text);
}

engine::TableView* DevToolsControls::addTopDownTable(engine::Node* parent, engine::TableViewDataSource* source,
                                                     engine::TableViewDelegate* delegate, const engine::Size& size,
                                                     const engine::Vec2& position) {
    engine::TableView* table = engine::TableView::create(source, size);
    if (!table) return nullptr;
    // Delegate, direction and fill order are set before reloadData, so the first load already lays
    // the rows out from the top.
    table->setDelegate(delegate);
    table->setDirection(engine::ScrollView::Direction::VERTICAL);
    table->setPosition(position);
    table->setVerticalFillOrder(engine::TableView::FillOrder::TOP_DOWN);
    parent->addChild(table);
    table->reloadData();
    return table;
}
