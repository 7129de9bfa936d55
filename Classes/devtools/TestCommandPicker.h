#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/CharacterCommand.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/node/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {
class TableView;
}

// The command test's list of the stored command master in place of the party status area:
// choosing a row forces its command on every test character of the battle. Commands are
// kept by id, so an id whose record is missing (no master stored, or an entry that is not a
// record) shows "<no command> [<id>]" and choosing it leaves the characters' commands alone.
class TestCommandPicker : public engine::Layer,
                          public engine::TableViewDataSource,
                          public engine::TableViewDelegate {
public:
    using Commands = std::map<int, engine::RefPtr<CharacterCommand>>;

    static constexpr int TAG_BACKGROUND = 123;
    static constexpr int TAG_CURSOR = 111;
    static constexpr int TAG_LABEL = 222;
    static constexpr float kRowHeight = 80;
    static constexpr float kLabelSize = 24;
    static constexpr float kSelectedLabelSize = 30;
    static constexpr int kNoRow = -1;

    static TestCommandPicker* create();
    bool init() override;

    // Sizes the background, adds a top-down table of (width, height - 40) at (0, 20), loads
    // it and chooses the first row as a touch would (none when the list is empty).
    void setupTableView(const engine::Size& size);
    engine::TableView* getTableView() const { return tableView_; }

    // --- Ids, one per row
    // The master's keys 1..1000 and above 9999, ascending; the built-in list without a master.
    static std::vector<int> createCommandIDs();
    static std::vector<int> createCommandIDsManual();
    void setupCommandIDs() { commandIDs_ = createCommandIDs(); }
    std::vector<int> getCommandIDs() const { return commandIDs_; }

    // --- Commands by id, from the master's records
    static Commands createDataSources();
    static Commands createDataSourcesManual() { return {}; }
    void setupDataSources() { dataSources_ = createDataSources(); }
    const Commands& getDataSources() const { return dataSources_; }

    // The command master the download stores, in the player's battle save directory.
    static std::string commandMasterPath();

    // A new (autoreleased) command from the record's values.
    static CharacterCommand* createCommand(int id, int type, int lv, int target, int kind, const std::string& name,
                                           float wait, float waitBack, int num, int atkSum, int atk, int buf,
                                           int turn, const std::string& status, int attribute, int isSpecial,
                                           int cost, const std::string& idling, float per, int damage,
                                           int effectFileId);
    // Level 1, "idling", not special, no percentage or fixed damage, its own effect file.
    static CharacterCommand* createDemoCommand(int id, int type, int target, int kind, const std::string& name,
                                               float wait, float waitBack, int num, int atkSum, int atk, int buf,
                                               int turn, const std::string& status, int attribute, int cost);

    // Null when the id has no command.
    CharacterCommand* getCommandByID(int id) const;
    // Remembers the id and forces its command on the running battle's test units and test
    // enemies; an id without a command forces nothing.
    void setSelectedCommandToTestCharacter(int id);
    int getSelectedCommandID() const { return selectedCommandID_; }
    int getSelectedRowIndex() const { return selectedRowIndex_; }
    // The row's text: the command's name and " [id]".
    std::string textOfRow(unsigned index) const;

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // Larger label, cursor shown and swinging (6, 0) over 0.2 s and back.
    void setupSelectedCell(engine::TableViewCell* cell);

private:
    static void setupUnselectedCell(engine::TableViewCell* cell);

    std::vector<int> commandIDs_;
    Commands dataSources_;
    int selectedCommandID_ = 0;
    int selectedRowIndex_ = kNoRow;
    engine::TableView* tableView_ = nullptr;  // a child
};
