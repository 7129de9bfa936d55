/*
 * Lists the stored battle commands and forces the chosen one on the test characters. Init reads
 * the command ids, which become the rows, and a map from id to command; setupTableView then builds
 * the table and touches the first row. A touch passes the row's id to the running battle's test
 * units and enemies, then moves the highlight. Cells are reused, so the selected row's index, not
 * the cell, is what remembers the highlight. Ids and commands are kept apart, so a row can exist
 * without a command.
 */
#include "devtools/TestCommandPicker.h"

#include <algorithm>
#include <cstdio>

#include "app/data/DataConverter.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleRecordFields.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/CustomTableViewCell.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestBattleEnemy.h"
#include "devtools/TestBattleUnit.h"
#include "engine/action/Loop.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"
#include "engine/ui/TableView.h"

using engine::RefDict;
using F = BattleRecordFields;

namespace {

// The rows follow this order as it stands, since the list is not sorted: 2 comes after 20030.
const int kManualIDs[] = {
    1,     10021, 10022, 10023, 10024, 10025, 10026, 10111, 10112, 10113, 10114, 10115,  10116, 10121, 10122,
    10123, 10124, 10125, 10126, 10131, 20051, 20081, 20082, 20083, 20084, 20085, 20093,  20105, 30031, 30111,
    30124, 30126, 30131, 30136, 30141, 30165, 30166, 30171, 30172, 30174, 30175, 30176,  30182, 301820, 30185,
    301850, 10140, 10180, 10150, 20010, 10160, 20020, 10170, 20030, 2,   3,     4,      104,   105,   106,
    107,   108,   109,   110,   113,   201,   202,   203,   137,   500,   501,   502,   503,    504,   511,
};

const char* const kFont = "fonts/gsan-serif-std.fnt";
constexpr float kCursorScale = 1.5f;
constexpr float kCursorSwing = 6;
constexpr float kCursorSwingTime = 0.2f;

RefDict* loadCommandMaster() {
    engine::RefPtr<SaveDataManager> reader = SaveDataManager::create();
    // Null makes the callers fall back to the manual lists.
    return reader ? reader->loadPlist(TestCommandPicker::commandMasterPath()) : nullptr;
}

// Keys are ids from 1 to 1000 or above 9999; four-digit numbers and other text are no ids.
bool idOfKey(const std::string& key, int* id) {
    // The range is tested before the cast, because converting a double beyond the int range is
    // undefined. The tests are written as negated ranges so that NaN, which fails every
    // comparison, is refused as well. "10021" is accepted and "5000" is not.
    const double value = DataConverter::toDouble(engine::StringValue::create(key));
    if (!(value >= 1 && value <= 1000) && !(value > 9999 && value <= 2147483647.0)) return false;
    *id = static_cast<int>(value);
    return true;
}

// Label sizes are given in design units: at a scale of 2, the size 24 becomes 48.
float scaled(float size) { return size * DevToolsControls::designScale(); }

// Half the scaled width plus 20 leaves a margin of 20 to the left of a sprite anchored at its
// middle. A cursor 40 wide at scale 1.5 is drawn 60 wide, so x is 50; y is 40 in a row of 80.
void placeCursor(engine::Node* cursor, float rowHeight) {
    cursor->setPosition(engine::Vec2(20 + cursor->getContentSize().width * cursor->getScaleX() / 2, rowHeight / 2));
}

}  // namespace

TestCommandPicker* TestCommandPicker::create() { return engine::createWith<TestCommandPicker>(); }

bool TestCommandPicker::init() {
    if (!engine::Layer::init()) return false;
    // This step and the next each load the master from storage, so one stored later is seen only
    // after both are called again.
    setupCommandIDs();
    setupDataSources();
    // Half-transparent black. Its size is set in setupTableView, which finds it by its tag.
    engine::ColorLayer* background = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 128});
    if (!background) return false;
    addChild(background, 0, TAG_BACKGROUND);
    return true;
}

void TestCommandPicker::setupTableView(const engine::Size& size) {
    if (engine::Node* background = getChildByTag(TAG_BACKGROUND)) background->setContentSize(size);
    setContentSize(size);
    // A second call replaces the old table instead of laying another over it. It has to go before
    // the pointer is overwritten, or it would stay as a child that nothing here can reach.
    if (tableView_) tableView_->removeFromParent();
    // The 40 taken from the height leaves 20 free below and 20 above: a height of 400 gives a
    // table of 360 that starts at 20.
    tableView_ = DevToolsControls::addTopDownTable(this, this, this, engine::Size(size.width, size.height - 40),
                                                   engine::Vec2(0, 20));
    if (!tableView_ || commandIDs_.empty()) return;
    // Going through the touch handler selects the command and highlights the row in one step, so
    // the characters have a forced command before the user touches anything.
    if (engine::TableViewCell* first = tableView_->cellAtIndex(0)) tableCellTouched(tableView_, first);
}

std::string TestCommandPicker::commandMasterPath() {
    // Where the master download stores it: the base store's directory, not the debug one.
    return VQFileUtils::writablePathForUser() + BattleDebugDataManager::COMMAND_MASTER_FILE;
}

std::vector<int> TestCommandPicker::createCommandIDs() {
    RefDict* master = loadCommandMaster();
    // Only a master that cannot be loaded brings in the built-in list; a loaded one without usable
    // keys gives an empty list and so no rows.
    if (!master) return createCommandIDsManual();
    std::vector<int> ids;
    for (const auto& entry : *master) {
        int id = 0;
        if (idOfKey(entry.first, &id)) ids.push_back(id);
    }
    // Sorting must come first, since std::unique drops only neighbouring duplicates. Duplicates
    // can arise because idOfKey cuts off fractions, so different key texts may give the same id.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<int> TestCommandPicker::createCommandIDsManual() {
    return std::vector<int>(std::begin(kManualIDs), std::end(kManualIDs));
}

TestCommandPicker::Commands TestCommandPicker::createDataSources() {
    RefDict* master = loadCommandMaster();
    if (!master) return createDataSourcesManual();
    Commands commands;
    for (int id : createCommandIDs()) {
        // The lookup uses the id's plain decimal text. An entry that is missing or is no
        // dictionary is skipped, which leaves its id without a command while its row remains.
        auto* r = dynamic_cast<RefDict*>(master->get(std::to_string(id)));
        if (!r) continue;
        auto text = [r](const char* key) { return DataConverter::toString(r->get(key)); };
        auto whole = [r](const char* key) { return DataConverter::toInt(r->get(key)); };
        auto decimal = [r](const char* key) { return DataConverter::toFloat(r->get(key)); };
        CharacterCommand* command =
            createCommand(id, whole("type"), whole("lv"), whole("target"), whole("kind"), text("name"),
                          decimal("wait"), decimal("wait_back"), whole("num"), whole("atk_sum"), whole("atk"),
                          whole("buf"), whole("turn"), text("status"), whole("attribute"), whole("is_special"),
                          whole("cost"), text("idling"), decimal("per"), whole("damage"), whole("effect_file_id"));
        // The map's RefPtr retains the command, so it outlives this call.
        if (command) commands[id] = command;
    }
    return commands;
}

CharacterCommand* TestCommandPicker::createCommand(int id, int type, int lv, int target, int kind,
                                                   const std::string& name, float wait, float waitBack, int num,
                                                   int atkSum, int atk, int buf, int turn, const std::string& status,
                                                   int attribute, int isSpecial, int cost, const std::string& idling,
                                                   float per, int damage, int effectFileId) {
    // The values are packed back into a record because a command takes its data from a dictionary
    // in setupWithData. The keys here are the ones createDataSources reads from the master.
    RefDict* data = RefDict::create();
    F::putInt(data, "id", id);
    F::putInt(data, "type", type);
    F::putInt(data, "lv", lv);
    F::putInt(data, "target", target);
    F::putInt(data, "kind", kind);
    F::putText(data, "name", name);
    F::putFloat(data, "wait", wait);
    F::putFloat(data, "wait_back", waitBack);
    F::putInt(data, "num", num);
    F::putInt(data, "atk_sum", atkSum);
    F::putInt(data, "atk", atk);
    F::putInt(data, "buf", buf);
    F::putInt(data, "turn", turn);
    F::putText(data, "status", status);
    F::putInt(data, "attribute", attribute);
    F::putInt(data, "is_special", isSpecial);
    F::putInt(data, "cost", cost);
    F::putText(data, "idling", idling);
    F::putFloat(data, "per", per);
    F::putInt(data, "damage", damage);
    F::putInt(data, "effect_file_id", effectFileId);
    CharacterCommand* command = CharacterCommand::create();
    if (command) command->setupWithData(data);
    return command;
}

CharacterCommand* TestCommandPicker::createDemoCommand(int id, int type, int target, int kind, const std::string& name,
                                                       float wait, float waitBack, int num, int atkSum, int atk,
                                                       int buf, int turn, const std::string& status, int attribute,
                                                       int cost) {
    // The id is passed twice, first as the command's own and last as its effect file: command 104
    // uses effect file 104.
    return createCommand(id, type, 1, target, kind, name, wait, waitBack, num, atkSum, atk, buf, turn, status,
                         attribute, 0, cost, "idling", 0, 0, id);
}

CharacterCommand* TestCommandPicker::getCommandByID(int id) const {
    // A find, not the map's index operator, which would insert a null command for an unknown id.
    auto it = dataSources_.find(id);
    return it == dataSources_.end() ? nullptr : it->second.get();
}

void TestCommandPicker::setSelectedCommandToTestCharacter(int id) {
    // Stored before the checks, so the id counts as selected even when it has no command or no
    // battle is running.
    selectedCommandID_ = id;
    CharacterCommand* command = getCommandByID(id);
    BattleSystem* system = BattleSystem::existingSystem();
    if (!command || !system || !system->getDataManager()) return;
    BattleDataManager* store = system->getDataManager();
    // The casts pick out the test characters; units and enemies of other classes keep their own
    // choice of commands.
    for (engine::RefObject* o : engine::each(store->getUnits()))
        if (auto* unit = dynamic_cast<TestBattleUnit*>(o)) unit->setSelectedCommand(command);
    for (engine::RefObject* o : engine::each(store->getEnemiesOfStage()))
        if (auto* enemy = dynamic_cast<TestBattleEnemy*>(o)) enemy->setSelectedCommand(command);
}

std::string TestCommandPicker::textOfRow(unsigned index) const {
    if (index >= commandIDs_.size()) return "";
    const int id = commandIDs_[index];
    // The longest int takes 11 characters, so with the space, both brackets and the closing zero
    // at most 15 of the 24 are used.
    char suffix[24];
    CharacterCommand* command = getCommandByID(id);
    std::snprintf(suffix, sizeof suffix, " [%d]", command ? command->getID() : id);
    // Command 10021 named "Slash" gives "Slash [10021]".
    return (command ? command->getName() : std::string("<no command>")) + suffix;
}

// --- Table

engine::Size TestCommandPicker::tableCellSizeForIndex(engine::TableView* /*table*/, unsigned /*index*/) {
    return engine::Size(getContentSize().width, kRowHeight);
}

unsigned TestCommandPicker::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return static_cast<unsigned>(commandIDs_.size());
}

engine::TableViewCell* TestCommandPicker::tableCellAtIndex(engine::TableView* table, unsigned index) {
    // The cursor and label are made once per cell and stay with it when it is reused for another
    // row. The text and the highlight below are therefore set on every call; otherwise a reused
    // cell would show those of its former row.
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        const engine::Size size = tableCellSizeForIndex(table, index);
        cell = CustomTableViewCell::create();
        if (engine::Sprite* cursor = engine::Sprite::create("images/battle/cursor.png")) {
            cursor->setScale(kCursorScale);
            // Hidden until the highlight step below decides whether this is the chosen row.
            cursor->setVisible(false);
            placeCursor(cursor, size.height);
            cell->addChild(cursor, 0, TAG_CURSOR);
        }
        if (VQLabelBMFont* label = VQLabelBMFont::create("", kFont, scaled(kLabelSize))) {
            label->setColor(engine::Rgb8{30, 220, 30});
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            cell->addChild(label, 0, TAG_LABEL);
        }
    }
    // Either child may be absent if its creation failed, so both are looked up by tag and checked
    // before use. The row index is compared as an int because kNoRow is -1, which matches no row.
    if (auto* label = dynamic_cast<VQLabelBMFont*>(cell->getChildByTag(TAG_LABEL))) label->setString(textOfRow(index));
    // A new cell for the chosen row is highlighted too, as a reused one is.
    if (static_cast<int>(index) == selectedRowIndex_)
        setupSelectedCell(cell);
    else
        setupUnselectedCell(cell);
    return cell;
}

void TestCommandPicker::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
    // A cell whose index is past the end of the list is ignored, which guards the lookup below.
    if (!table || !cell || cell->index() >= commandIDs_.size()) return;
    setSelectedCommandToTestCharacter(commandIDs_[cell->index()]);
    // Rows for which the table gives no cell are skipped; they get the right look in
    // tableCellAtIndex when they come into view. The touched cell is cleared here too, so it must
    // be highlighted after the loop.
    for (unsigned row = 0; row < table->numberOfCells(); ++row)
        if (engine::TableViewCell* shown = table->cellAtIndex(row)) setupUnselectedCell(shown);
    setupSelectedCell(cell);
    selectedRowIndex_ = static_cast<int>(cell->index());
}

// Scrolling needs no work, as tableCellAtIndex restores a row's look whenever it supplies the
// cell.
void TestCommandPicker::scrollViewDidScroll(engine::ScrollView* /*view*/) {}
void TestCommandPicker::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

void TestCommandPicker::setupSelectedCell(engine::TableViewCell* cell) {
    if (!cell) return;
    if (auto* label = dynamic_cast<VQLabelBMFont*>(cell->getChildByTag(TAG_LABEL)))
        label->setFontSize(scaled(kSelectedLabelSize));
    engine::Node* cursor = cell->getChildByTag(TAG_CURSOR);
    if (!cursor) return;
    // The old swing may have stopped up to 6 to the right. As the new one moves relative to where
    // the cursor stands, the cursor is put back first, or repeated selection would make it drift.
    cursor->stopAllActions();
    placeCursor(cursor, kRowHeight);
    cursor->setVisible(true);
    engine::Move* swing = engine::Move::createBy(kCursorSwingTime, engine::Vec2(kCursorSwing, 0));
    // The move and its reverse cancel out, so each round of 0.4 s ends where it began and the loop
    // can run without end.
    cursor->runAction(engine::Loop::create(engine::Sequence::create({swing, swing->reverse()})));
}

// Expects a cell, whereas setupSelectedCell accepts null.
void TestCommandPicker::setupUnselectedCell(engine::TableViewCell* cell) {
    if (auto* label = dynamic_cast<VQLabelBMFont*>(cell->getChildByTag(TAG_LABEL)))
        label->setFontSize(scaled(kLabelSize));
    if (engine::Node* cursor = cell->getChildByTag(TAG_CURSOR)) {
        // The swing loops without end, so it is stopped here and does not keep running on a hidden
        // cursor.
        cursor->stopAllActions();
        cursor->setVisible(false);
    }
}
