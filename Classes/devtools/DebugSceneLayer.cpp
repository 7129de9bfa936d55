/*
 * Shows a fixed list of developer entries in a table and runs the one that is tapped. The layer is
 * its own data source and delegate: the table asks it for the row count, sizes and cells, and a
 * tap comes back through tableCellTouched to debugActionByIndex as a plain row number. That number
 * is the only link between a title in kTitles and its action, so both must keep the same order.
 * The resets are static and change shared settings and battle data, not the layer.
 */
#include "devtools/DebugSceneLayer.h"

#include "app/data/GameSettings.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/server/BattleHousekeeping.h"
#include "devtools/DevToolsControls.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/ui/TableView.h"

namespace {

// The position in this list is the row number that debugActionByIndex switches on: "All Data
// Reset" is the ninth title, so its index is 8, the value of ROW_ALL_DATA_RESET. A title inserted
// before it shifts the three resets, and their constants and the numbered cases must then move
// too.
const char* const kTitles[] = {
    "Battle Command Test", "Battle Character Test", "Battle & Bosses Test", "Battle AT Test",
    "Battle BG Test",      "Sound Test",            "Font Test",            "nakamap Test",
    "All Data Reset",      "Battle Data Reset",     "Data Ver Reset",       "Back to Title Scene",
};
// Counted from the array, which gives 12 here, so the row count follows when a title is added.
constexpr unsigned kEntryCount = sizeof kTitles / sizeof kTitles[0];

// Neighbouring rows differ slightly in opacity: row 0 gets 240, row 1 gets 255, row 2 again 240.
unsigned char rowOpacity(unsigned index) { return index % 2 == 0 ? 240 : 255; }

void backToTitle() { SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE, scene_def::FLIP_LEFT_OVER, 0.5f); }

}  // namespace

DebugSceneLayer* DebugSceneLayer::create() { return engine::createWith<DebugSceneLayer>(); }

bool DebugSceneLayer::init() {
    if (!VQLayer::init()) return false;
    // The table is loaded inside this call, before tableView_ is assigned, so the data source
    // methods must not rely on that field.
    tableView_ = DevToolsControls::addTopDownTable(this, this, this, VQScene::getVisibleSize(), VQScene::getVisibleOrigin());
    return tableView_ != nullptr;
}

engine::RefArray* DebugSceneLayer::debugTitles() {
    engine::RefArray* titles = engine::RefArray::createWithCapacity(kEntryCount);
    for (const char* title : kTitles) titles->append(engine::StringValue::create(title));
    return titles;
}

void DebugSceneLayer::debugActionByIndex(int index) {
    SceneManager* scenes = SceneManager::sharedManager();
    switch (index) {
        case 0: scenes->push(scene_def::TEST_BATTLE_SCENE, scene_def::FADE_BLACK, 0.5f); break;
        case 1: scenes->push(scene_def::TEST_BATTLE_CHARACTER_SCENE, scene_def::SLIDE_IN_BOTTOM, 0.4f); break;
        case 2: scenes->push(scene_def::TEST_BATTLE_BOSS_SCENE, scene_def::SLIDE_IN_TOP, 0.4f); break;
        case 3: scenes->push(scene_def::TEST_BATTLE_AT_SCENE, scene_def::FADE_BLACK, 0.5f); break;
        case 4: scenes->push(scene_def::TEST_BATTLE_BG_SCENE, scene_def::FADE_WHITE, 0.5f); break;
        case 5: scenes->push(scene_def::TEST_SOUND_SCENE, scene_def::FADE_BLACK, 0.5f); break;
        case 6: scenes->push(scene_def::TEST_FONT_SCENE, scene_def::FADE_BLACK, 0.5f); break;
        case 7: break;  // "nakamap Test" has no action
        // allDataReset covers settings and cookies but not the battle data, so this row runs both.
        // It needs no dataVersionReset, whose four settings allDataReset writes as well.
        case ROW_ALL_DATA_RESET:
            allDataReset();
            battleDataReset();
            backToTitle();
            break;
        case ROW_BATTLE_DATA_RESET:
            battleDataReset();
            backToTitle();
            break;
        case ROW_DATA_VERSION_RESET:
            dataVersionReset();
            backToTitle();
            break;
        default:
            // Also the indexes past the end; a negative one is no row at all.
            if (index >= 0) backToTitle();
            break;
    }
}

void DebugSceneLayer::allDataReset() {
    GameSettings::setFloat(GameSettings::BGM_VOLUME, 1.0f);
    GameSettings::setFloat(GameSettings::SE_VOLUME, 1.0f);
    GameSettings::setBool(GameSettings::PUSH1, true);
    GameSettings::setString(GameSettings::DATA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::GACHA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::EVENT_VERSION, "0.0.0");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 0);
    GameSettings::setBool(GameSettings::TUTO_CLEAR_FLG, false);
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    GameSettings::setString(GameSettings::USER_DATA, "");
    GameSettings::setString(GameSettings::NUM_KEY, "");
    GameSettings::setString(GameSettings::STR_KEY, "");
    GameSettings::setString(GameSettings::USER_ID, "");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, false);
    GameSettings::flush();
    // Cookies belong to the web view and not to GameSettings, so they need a step of their own.
    engine::WebViewKit::shared().deleteAllCookies();
}

void DebugSceneLayer::battleDataReset() {
    BattleHousekeeping::shared().deleteAll();
    BattleHousekeeping::shared().destroySystem();
}

void DebugSceneLayer::dataVersionReset() {
    GameSettings::setString(GameSettings::DATA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::GACHA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::EVENT_VERSION, "0.0.0");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 0);
    GameSettings::flush();
}

// --- Table

engine::Size DebugSceneLayer::tableCellSizeForIndex(engine::TableView* /*table*/, unsigned /*index*/) {
    return engine::Size(VQScene::getVisibleSize().width, kRowHeight);
}

unsigned DebugSceneLayer::numberOfCellsInTableView(engine::TableView* /*table*/) { return kEntryCount; }

engine::TableViewCell* DebugSceneLayer::tableCellAtIndex(engine::TableView* table, unsigned index) {
    // An index past the list gets a placeholder title instead of reading beyond the array.
    const std::string text = index < kEntryCount ? kTitles[index] : "No Comand";
    // A recycled cell still holds the title and opacity of its previous row, so both are set
    // again. Its size and base colour stay, being the same for every row.
    if (engine::TableViewCell* cell = table->dequeueCell()) {
        DevToolsControls::refillTitleCell(cell, text, rowOpacity(index));
        return cell;
    }
    return DevToolsControls::createTitleCell(tableCellSizeForIndex(table, index), text, engine::Rgba8{152, 201, 255, rowOpacity(index)});
}

void DebugSceneLayer::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    if (cell) debugActionByIndex(static_cast<int>(cell->index()));
}

void DebugSceneLayer::scrollViewDidScroll(engine::ScrollView* /*view*/) {}
void DebugSceneLayer::scrollViewDidZoom(engine::ScrollView* /*view*/) {}
