/*
 * Builds and runs the character viewer: a stage figure above a control panel, fed by the character
 * master saved on the device. Entering the layer reads the ids and stages a character; after that
 * the step buttons move the id slider, and the slider's change event loads the character after a
 * short delay. Loading fills the one test unit with the new record, stages it again and then
 * applies the size and time sliders, since a new skeleton knows nothing of them. Motion buttons
 * choose the skeleton file, and the table lists that file's animations and plays the touched one.
 */
#include "devtools/TestBattleCharacterMainLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleCharacterMotion.h"
#include "devtools/CustomTableViewCell.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestBattleCharacterLayer.h"
#include "devtools/TestBattleCharacterLayerFactory.h"
#include "devtools/TestBattleUnit.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/core/RefDict.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/ColorLayer.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TableView.h"

using engine::Size;
using engine::Vec2;

namespace {

const char* const kFont = "Helvetica-Bold";

// The pattern must take exactly one floating-point value. A result longer than 63 characters is
// cut, not overrun; "Time scale : x %.1f" with 1 gives "Time scale : x 1.0".
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Whole decimal numbers only: a record the server sent without an id is keyed "def".
bool readId(const std::string& key, int* id) {
    // Nine digits at most keep the number inside a 32-bit int: 999999999 fits, while a ten-digit
    // key could pass 2147483647. On refusal the output is left untouched.
    if (key.empty() || key.size() > 9) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    *id = std::atoi(key.c_str());
    return true;
}

std::string withoutJsonSuffix(std::string name) {
    const std::string suffix = ".json";
    // For "attack.json" the length is 11 and the suffix 5, so the comparison starts at 6 and
    // "attack" remains. The length test comes first because the unsigned subtraction would wrap
    // for a shorter name.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

class MainLayerFactory : public TestBattleCharacterLayerFactory {
public:
    engine::Node* createMainLayer() override { return TestBattleCharacterMainLayer::create(); }
};

}  // namespace

TestBattleCharacterMainLayer* TestBattleCharacterMainLayer::create() {
    return engine::createWith<TestBattleCharacterMainLayer>();
}

void TestBattleCharacterMainLayer::installFactory() {
    // The installer keeps only a pointer and does not own it, so the factory is static and lasts
    // until the program ends.
    static MainLayerFactory factory;
    TestBattleCharacterLayerFactory::install(&factory);
}

TestBattleCharacterMainLayer::~TestBattleCharacterMainLayer() {
    // The table is released only after this body has run, so its pointers back to this layer are
    // cleared while the layer still exists.
    if (animationTableView_) {
        animationTableView_->setDataSource(nullptr);
        animationTableView_->setDelegate(nullptr);
    }
}

bool TestBattleCharacterMainLayer::init() {
    if (!VQLayer::init()) return false;
    setContentSize(VQScene::getVisibleSize());
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* store = system ? system->getDataManager() : nullptr;
    // An ordinary battle unit fails the cast and is treated like a missing one, because the viewer
    // needs the test unit's own set-up.
    character_ = store ? dynamic_cast<TestBattleUnit*>(store->getUnitByNumber(1)) : nullptr;
    if (!character_) {
        // Outside the test battle's data-setting phase: a dummy test unit of our own.
        TestBattleUnit* unit = TestBattleUnit::createWithCharacterNumber(1);
        if (!unit) return false;
        unit->setupWithData(TestBattleUnit::createDummyData(1));
        character_ = unit;
    }
    // Needs character_ to be set, since the stage figure is given it during the build.
    initSubLayers();
    return true;
}

// ----- Building

engine::TextLabel* TestBattleCharacterMainLayer::addLabel(engine::Node* parent, const std::string& text, float size,
                                                          const Vec2& at, const Vec2& anchor) {
    engine::TextLabel* label = engine::TextLabel::create(text, kFont, size * DevToolsControls::designScale());
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

engine::Button* TestBattleCharacterMainLayer::createButton(const std::string& title, int tag) {
    engine::Button* button = ResourcesManager::createButton(title, tag, 24);
    if (!button) return nullptr;
    // Acts when the finger lifts inside the button, so sliding off it cancels the press.
    button->addTarget(this, &TestBattleCharacterMainLayer::actionOfButton,
                      engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    return button;
}

engine::Slider* TestBattleCharacterMainLayer::createSlider(float minimum, float maximum, int tag) {
    engine::Slider* slider = ResourcesManager::createSlider(minimum, maximum, tag);
    if (!slider) return nullptr;
    slider->addTarget(this, &TestBattleCharacterMainLayer::actionOfSlider,
                      engine::eventBit(engine::ControlEvent::VALUE_CHANGED));
    return slider;
}

// Builds the screen from back to front: background, info text, figure, then the control panel. The
// order also matters to the callbacks: setting a slider's value can reach actionOfSlider, and the
// table asks the figure for its animation names, so what they use is created first.
void TestBattleCharacterMainLayer::initSubLayers() {
    const Size size = getContentSize();
    const float w = size.width;

    bgLayer_ = engine::ColorLayer::create(engine::Rgba8{255, 255, 255, 255}, w, size.height);
    bgLayer_->setPosition(Vec2(0, 0));
    addChild(bgLayer_);

    infoLabel_ = engine::TextLabel::create("info", kFont, 20 * DevToolsControls::designScale(), Size(w, 0),
                                           engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    infoLabel_->setAnchorPoint(Vec2(0, 1));
    infoLabel_->setPosition(Vec2(0, size.height));
    addChild(infoLabel_);

    characterLayer_ = TestBattleCharacterLayer::create();
    characterLayer_->setupForTest(character_.get());
    // The default position is centred across the screen and 280 below its top, clear of the
    // control panel on a tall enough screen.
    characterLayer_->setDefaultPosition(Vec2(w / 2, size.height - 280));
    addChild(characterLayer_);

    // Rows are measured down from this height: the top row is centred at 625, the id row at 565,
    // the step buttons at 505, the size row at 450 and the time row at 400.
    const float height = 650;
    controlLayer_ = engine::ColorLayer::create(engine::Rgba8{128, 128, 128, 255}, w, height);
    controlLayer_->setPosition(getPosition());
    addChild(controlLayer_);

    // Every control is placed by its centre; rows from the top down.
    auto place = [this](engine::Node* node, const Vec2& at, const Size& preferred) {
        // The button and slider makers may return null; such a control is left out and the rest of
        // the panel is still built.
        if (!node) return;
        // Only buttons take the preferred size, which is why the sliders are placed with an empty
        // one.
        if (auto* button = dynamic_cast<engine::Button*>(node)) button->setPreferredSize(preferred);
        node->setPosition(at);
        controlLayer_->addChild(node);
    };
    const float topRow = height - 25;
    place(createButton("Prev ID", TAG_PREV_ID), Vec2(60, topRow), Size(120, 50));
    place(createButton("Next ID", TAG_NEXT_ID), Vec2(w - 60, topRow), Size(120, 50));
    bgColorLabel_ = addLabel(controlLayer_, "BG Color", 20, Vec2(130, topRow), Vec2(0, 0.5f));

    // The sliders' start values are the screen's own: they load no character.
    settingIdSlider_ = true;
    bgColorSlider_ = createSlider(0, 255, TAG_BG_COLOR_SLIDER);
    place(bgColorSlider_, Vec2(w * 0.55f, topRow), Size());
    if (bgColorSlider_) bgColorSlider_->setValue(255);

    const float idRow = height - 85;
    characterIDLabel_ = addLabel(controlLayer_, "character id", 20, Vec2(10, idRow), Vec2(0, 0.5f));
    // No ids have been read yet, so the range starts as 0 to 0; onEnter sets the real one. The
    // count becomes a float before 1 is taken off, so an empty list gives -1, raised to 0, and not
    // a wrapped unsigned number.
    idSlider_ = createSlider(0, std::max(0.0f, static_cast<float>(characterIds_.size()) - 1), TAG_ID_SLIDER);
    place(idSlider_, Vec2(w * 0.62f, idRow), Size());
    if (idSlider_) idSlider_->setValue(0);
    // From here on a change of the id slider loads a character again.
    settingIdSlider_ = false;

    const float stepRow = idRow - 60;
    const struct {
        const char* title;
        int tag;
        float at;  // of the width
    } steps[] = {{"<<  50", TAG_PREV_50, 1.0f / 8}, {"<<  10", TAG_PREV_10, 3.0f / 8},
                 {"10  >>", TAG_NEXT_10, 5.0f / 8}, {"50  >>", TAG_NEXT_50, 7.0f / 8}};
    // The centres split the width into four equal parts: at a width of 640 they are 80, 240, 400
    // and 560, with buttons 128 wide, leaving gaps of 32.
    for (const auto& step : steps) place(createButton(step.title, step.tag), Vec2(w * step.at, stepRow), Size(w * 0.2f, 40));

    const float sizeRow = stepRow - 55;
    characterSizeLabel_ = addLabel(controlLayer_, "character size", 20, Vec2(10, sizeRow), Vec2(0, 0.5f));
    sizeSlider_ = createSlider(0.5f, 5, TAG_SIZE_SLIDER);
    place(sizeSlider_, Vec2(w * 0.62f, sizeRow), Size());
    if (sizeSlider_) sizeSlider_->setValue(1.0f);

    const float timeRow = sizeRow - 50;
    timeScaleLabel_ = addLabel(controlLayer_, "time scale", 20, Vec2(10, timeRow), Vec2(0, 0.5f));
    timeScaleSlider_ = createSlider(0.1f, 2, TAG_TIME_SCALE_SLIDER);
    place(timeScaleSlider_, Vec2(w * 0.62f, timeRow), Size());
    if (timeScaleSlider_) timeScaleSlider_->setValue(1.0f);

    // The box of the motion buttons and the animation table.
    const Vec2 box(10, 80);
    const Size boxSize(w - 20, 200);
    const float boxTop = box.y + boxSize.height;
    const struct {
        const char* title;
        int tag;
    } motions[] = {{"Base", TAG_BASE}, {"Attack", TAG_ATTACK}, {"Damage", TAG_DAMAGE}, {"Icon", TAG_ICON}};
    // The box top is 80 + 200 = 280, so the four motion buttons are centred at 265, 225, 185 and
    // 145. That leaves y at 120 and puts the Loop button at 100.
    float y = boxTop;
    for (const auto& motion : motions) {
        place(createButton(motion.title, motion.tag), Vec2(box.x + 75, y - 15), Size(150, 30));
        y -= 40;
    }
    place(createButton("Loop", TAG_LOOP), Vec2(box.x + 50, y - 20), Size(100, 40));

    const float tableX = box.x + 160;
    // The table fills the box to the right of the buttons: it starts at 170 and is w - 180 wide,
    // so 460 at a width of 640.
    animationTableView_ = engine::TableView::create(this, Size(box.x + boxSize.width - tableX, boxSize.height));
    animationTableView_->setDelegate(this);
    animationTableView_->setDirection(engine::ScrollView::Direction::VERTICAL);
    animationTableView_->setVerticalFillOrder(engine::TableView::FillOrder::TOP_DOWN);
    animationTableView_->setPosition(Vec2(tableX, box.y));
    controlLayer_->addChild(animationTableView_);
    // The figure already plays its idle motion here, so the first rows show that skeleton's
    // animations.
    animationTableView_->reloadData();

    actionLabel_ = engine::TextLabel::create("action label", kFont, 24 * DevToolsControls::designScale(), Size(w, 0),
                                             engine::TextHAlignment::CENTER);
    actionLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    actionLabel_->setPosition(Vec2(w / 2, boxTop + 50));
    controlLayer_->addChild(actionLabel_);

    place(createButton("Bone Debug", TAG_BONE_DEBUG), Vec2(80, 25), Size(160, 50));
    place(createButton("Back to Menu", TAG_BACK_TO_MENU), Vec2(w - 90, 25), Size(180, 50));
}

void TestBattleCharacterMainLayer::onEnter() {
    VQLayer::onEnter();
    // The ids are read on entry, not in init, so the controls built earlier have to cope with an
    // empty list.
    createCharacterIDs();
    if (characterIds_.empty()) {
        // Nothing to look up: say so, and leave the id slider and the table idle.
        infoLabel_->setString(kNoMasterText);
        return;
    }
    changeCharacterID(currentCharacterIndex_);
    // Replaces the idle motion that changeCharacterID has just staged with the attack file, and
    // fills the table from it.
    changeSkeleton(TAG_ATTACK);
    if (idSlider_) {
        // The flag stops the range and value changes below from scheduling a load; the character
        // is already on the stage.
        settingIdSlider_ = true;
        idSlider_->setMinimumValue(0);
        // The subtraction is made on an unsigned count, which the early return for an empty list
        // keeps from wrapping.
        idSlider_->setMaximumValue(static_cast<float>(characterIds_.size() - 1));
        idSlider_->setValue(0);
        settingIdSlider_ = false;
    }
}

// ----- Control actions

void TestBattleCharacterMainLayer::actionOfButton(engine::RefObject* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case TAG_NEXT_ID: changeCharacterIndex(1); break;
        case TAG_NEXT_10: changeCharacterIndex(10); break;
        case TAG_NEXT_50: changeCharacterIndex(50); break;
        case TAG_PREV_ID: changeCharacterIndex(-1); break;
        case TAG_PREV_10: changeCharacterIndex(-10); break;
        case TAG_PREV_50: changeCharacterIndex(-50); break;
        case TAG_BASE:
        case TAG_ATTACK:
        // These three tags are passed on as they are, since changeSkeleton picks the motion file
        // by the same tag.
        case TAG_DAMAGE: changeSkeleton(button->getTag()); break;
        case TAG_LOOP: changeLoopFlag(); break;
        case TAG_BONE_DEBUG: changeBoneDebugMode(); break;
        case TAG_BACK_TO_MENU: backToMenu(); break;
        default: break;  // "Icon" has no action
    }
}

void TestBattleCharacterMainLayer::actionOfSlider(engine::RefObject* sender, engine::ControlEvent event) {
    auto* slider = dynamic_cast<engine::Slider*>(sender);
    if (!slider || event != engine::ControlEvent::VALUE_CHANGED) return;
    const float value = slider->getValue();
    switch (slider->getTag()) {
        case TAG_ID_SLIDER: {
            // Changes made by the code itself, and changes with no ids to choose from, must not
            // start a load.
            if (characterIds_.empty() || settingIdSlider_) return;
            // Drops the load still waiting from an earlier change. While the slider is dragged the
            // delay keeps starting again, so only the value it rests on is loaded and not each one
            // passed.
            stopActionByTag(kChangeCharacterActionTag);
            // The fraction is cut off: 12.7 selects index 12.
            const int index = static_cast<int>(value);
            engine::Sequence* wait = engine::Sequence::create(
                {engine::Delay::create(kChangeCharacterDelay),
                 engine::CallBack::create(this, &TestBattleCharacterMainLayer::callActionOfChangeCharacter, index)});
            wait->setTag(kChangeCharacterActionTag);
            runAction(wait);
            // The id text follows the slider at once, ahead of the delayed load.
            showCharacterId(index);
            break;
        }
        case TAG_SIZE_SLIDER: updateCharacterSize(value); break;
        case TAG_TIME_SCALE_SLIDER: updateTimeScale(value); break;
        case TAG_BG_COLOR_SLIDER: {
            // Clamped before the cast, because converting a float outside 0 to 255 to a byte is
            // undefined. The one value is used for red, green and blue, which gives black at 0 and
            // white at 255.
            const auto grey = static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, value)));
            if (bgLayer_) bgLayer_->setColor(engine::Rgb8{grey, grey, grey});
            break;
        }
        default: break;
    }
}

void TestBattleCharacterMainLayer::changeCharacterIndex(int delta) {
    // Goes through the slider so that buttons and dragging share the same delayed load. The step
    // counts from the character staged now, not from the slider's position.
    if (idSlider_) idSlider_->setValue(static_cast<float>(currentCharacterIndex_ + delta));
}

// Jumps to the opposite end and does not carry the remainder over: with 100 ids, -10 gives 99 and
// 105 gives 0. The list must not be empty, as no index is valid then; both callers check that
// first.
int TestBattleCharacterMainLayer::wrappedIndex(int index) const {
    const int last = static_cast<int>(characterIds_.size()) - 1;
    if (index < 0) return last;
    if (index > last) return 0;
    return index;
}

void TestBattleCharacterMainLayer::showCharacterId(int index) {
    if (!characterIDLabel_ || characterIds_.empty()) return;
    characterIDLabel_->setString("Character ID : " + std::to_string(characterIds_[wrappedIndex(index)]));
}

void TestBattleCharacterMainLayer::changeCharacterID(int index) {
    if (characterIds_.empty()) return;  // no id to look up
    // The figure's atlas is read under one fixed name whichever character is shown, so images left
    // in the caches could dress the new character in the old one's textures.
    engine::FrameCache::shared().removeAllFrames();
    engine::TextureCache::shared().removeAllTextures();
    // Wrapped before use, so the lookup, the label and the remembered index all agree on one valid
    // position.
    index = wrappedIndex(index);
    const int id = characterIds_[index];

    engine::RefDict* record = getCharacterMasterDataByID(id);
    engine::RefDict* data = TestBattleUnit::createDummyDataWithMasterData(record);
    if (engine::RefDict* character = data ? data->getAs<engine::RefDict>("character_data") : nullptr) {
        // The model reads the size as a real, and an integer object as 0: the viewer would
        // show every character at size 0.
        character->set("size", DataConverter::toFloatObject(record->get("size")));
    }
    if (data) {
        character_->setupWithData(data);
        // The copying is the battle store's work, so without a battle system it is skipped. It
        // comes after setupWithData because the store takes the files' details from the unit, and
        // before the figure is staged below.
        if (BattleSystem* system = BattleSystem::existingSystem()) {
            BattleDataManager* store = system->getDataManager();
            store->copyCharacterAtlasFiles(character_.get());
            store->copyCharacterMotionFiles(character_.get());
        }
        // A battle's skeleton cache knows the character number by its first master id.
        if (SkeletonCache* cache = ResourcesManager::sharedManager()->getMotionResources()) cache->setupForStageStart();
    }
    showCharacterId(index);
    updateInfoString(character_.get());

    // Takes the former character's skeleton off the stage before setupForTest adds the new idle
    // one.
    if (engine::Node* skeleton = characterLayer_->getSkeletonLayer()) skeleton->removeAllChildren();
    characterLayer_->setupForTest(character_.get());
    currentCharacterIndex_ = index;
    // The idle skeleton is new, so the size and speed chosen on the sliders are given to it here.
    reapplySliders();
}

void TestBattleCharacterMainLayer::callActionOfChangeCharacter(int index) { changeCharacterID(index); }

std::string TestBattleCharacterMainLayer::masterPath() {
    // The master's download writes it into the player's battle save directory.
    return VQFileUtils::writablePathForUser() + kCharacterMasterFile;
}

void TestBattleCharacterMainLayer::createCharacterIDs() {
    engine::RefPtr<SaveDataManager> reader = SaveDataManager::create();
    engine::RefDict* master = reader ? reader->loadPlist(masterPath()) : nullptr;
    // When the master cannot be read the list stays as it was, which is empty on the first entry;
    // onEnter then shows the no-master text.
    if (!master) return;
    std::vector<int> ids;
    for (const auto& entry : *master) {
        int id = 0;
        if (readId(entry.first, &id)) ids.push_back(id);
    }
    // Sorted as numbers, so 200 comes before 1000; as text keys they would stand the other way
    // round.
    std::sort(ids.begin(), ids.end());
    characterIds_ = std::move(ids);
}

// Reads the file again for each lookup, so the layer keeps no copy of the whole master. Null means
// that the file or the record is missing.
engine::RefDict* TestBattleCharacterMainLayer::getCharacterMasterDataByID(int id) {
    engine::RefPtr<SaveDataManager> reader = SaveDataManager::create();
    engine::RefDict* master = reader ? reader->loadPlist(masterPath()) : nullptr;
    return master ? master->getAs<engine::RefDict>(std::to_string(id)) : nullptr;
}

void TestBattleCharacterMainLayer::updateInfoString(BattleCharacter* character) {
    Character* record = character ? character->getCharacterData() : nullptr;
    if (!record || !infoLabel_) return;
    BattleSystem* system = BattleSystem::existingSystem();
    BattleAttackTypeConfig* config =
        system ? system->getDataManager()->getAttackTypeConfigByType(record->getAttackType()) : nullptr;
    // The attack type's motion file serves as its readable name. Without a battle system or a
    // config the name is empty and only the number in brackets is shown.
    const std::string attack = config ? withoutJsonSuffix(config->getMotionFileNameAttack()) : std::string();
    const int move = record->getMove();
    const int size = static_cast<int>(record->getSize());
    // A code not listed here gives an empty word but still shows its number: move 2 reads
    // "fly(2)", move 3 just "(3)".
    const char* moveWord = move == 1 ? "land" : move == 2 ? "fly" : "";
    const char* sizeWord = size == 1 ? "small" : size == 2 ? "large" : "";
    infoLabel_->setString(" Name: " + record->getName() + "\n" +                                        //
                          " AType: " + attack + "[" + std::to_string(record->getAttackType()) + "]\n" +  //
                          " Move: " + moveWord + "(" + std::to_string(move) + ")\n" +                    //
                          " Size: " + sizeWord + "(" + std::to_string(size) + ")");
}

// Picks the file and texts for the tag; a tag without a case keeps the current choice and plays it
// afresh. The names must be read after the new skeleton exists and before the table reloads, or
// the rows would show the previous file's animations.
void TestBattleCharacterMainLayer::changeSkeleton(int tag) {
    switch (tag) {
        case TAG_BASE:
            selectedMotionName_ = "base.json";
            selectedCategoryName_ = "[Base]";
            selectedAnimationName_ = "[walk]";
            break;
        case TAG_ATTACK:
            selectedMotionName_ = "attack.json";
            selectedCategoryName_ = "[Attack]";
            selectedAnimationName_ = "[idling]";
            break;
        case TAG_DAMAGE:
            selectedMotionName_ = "damage.json";
            selectedCategoryName_ = "[Danage]";
            selectedAnimationName_ = "[damage]";
            break;
        default: break;
    }
    characterLayer_->changeSkeleton(selectedMotionName_);
    characterLayer_->updateAnimationNames();
    reapplySliders();
    if (animationTableView_) animationTableView_->reloadData();
    updateActionString();
}

void TestBattleCharacterMainLayer::changeAnimation(const std::string& name) {
    // Builds the same file's skeleton anew, so the animation starts from a fresh one. The name
    // list is not read again because the file has not changed, but the sliders must be applied to
    // the new skeleton.
    characterLayer_->changeSkeleton(selectedMotionName_);
    reapplySliders();
    characterLayer_->changeAnimation(name, loopFlag_);
    selectedAnimationName_ = "[" + name + "]";
    updateActionString();
}

// Reads the sliders themselves, so they are the only place where the chosen size and speed are
// kept between skeletons.
void TestBattleCharacterMainLayer::reapplySliders() {
    if (sizeSlider_) updateCharacterSize(sizeSlider_->getValue());
    if (timeScaleSlider_) updateTimeScale(timeScaleSlider_->getValue());
}

// Serves both the slider's event and reapplySliders, which keeps the label in step with the
// figure: 1.5 reads "Character scale : x 1.5".
void TestBattleCharacterMainLayer::updateCharacterSize(float scale) {
    if (characterLayer_) characterLayer_->updateScaleOfSkeletonNode(scale);
    if (characterSizeLabel_) characterSizeLabel_->setString(format("Character scale : x %.1f", scale));
}

void TestBattleCharacterMainLayer::updateTimeScale(float scale) {
    if (characterLayer_) characterLayer_->updateTimeScaleOfSkeletonNode(scale);
    if (timeScaleLabel_) timeScaleLabel_->setString(format("Time scale : x %.1f", scale));
}

void TestBattleCharacterMainLayer::updateActionString() {
    if (!actionLabel_) return;
    // Right after the Attack button, with looping off, this reads "[Attack] : [idling] : Loop -
    // OFF".
    actionLabel_->setString(selectedCategoryName_ + " : " + selectedAnimationName_ + " : " +
                            (loopFlag_ ? "Loop - ON" : "Loop - OFF"));
}

void TestBattleCharacterMainLayer::changeLoopFlag() {
    // Only the flag and the text change here. The running animation goes on as it was started; the
    // flag is used the next time a table row is touched.
    loopFlag_ = !loopFlag_;
    updateActionString();
}

void TestBattleCharacterMainLayer::changeBoneDebugMode() {
    BattleCharacterMotion* motion = characterLayer_->getMotion();
    engine::SkeletonNode* skeleton = motion ? motion->getSkeletonNode() : nullptr;
    // The switch is set on the current skeleton only and is not carried over when a character,
    // file or animation change builds another.
    if (skeleton) skeleton->setDebugBones(!skeleton->getDebugBones());
}

void TestBattleCharacterMainLayer::backToMenu() { SceneManager::sharedManager()->pop(); }

// ----- The animation table

Size TestBattleCharacterMainLayer::tableCellSizeForIndex(engine::TableView* table, unsigned) {
    return Size(table ? table->getViewSize().width : 0, kRowHeight);
}

engine::TableViewCell* TestBattleCharacterMainLayer::tableCellAtIndex(engine::TableView* table, unsigned index) {
    // A reused cell brings its background and label with it, found again by tag, so they are
    // created only when missing. Shade and text depend on the row and are set each time.
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = CustomTableViewCell::create();
    const float width = table->getViewSize().width;
    cell->setContentSize(Size(width, kRowHeight));  // the row's box: a tap at its middle lands on it
    auto* background = dynamic_cast<engine::ColorLayer*>(cell->getChildByTag(TAG_CELL_BACKGROUND));
    if (!background) {
        background = engine::ColorLayer::create(engine::Rgba8{255, 255, 255, 255}, width, kRowHeight);
        background->setTag(TAG_CELL_BACKGROUND);
        background->setPosition(Vec2(0, 0));
        cell->addChild(background);
    }
    background->setOpacity(index % 2 == 0 ? 60 : 100);
    auto* label = dynamic_cast<engine::TextLabel*>(cell->getChildByTag(TAG_CELL_LABEL));
    if (!label) {
        // Ten narrower than the cell and set 10 in from the left, so the text box ends at the
        // cell's right edge.
        label = engine::TextLabel::create("", kFont, 20 * DevToolsControls::designScale(), Size(width - 10, kRowHeight),
                                          engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        label->enableStroke(engine::colors::black, 1);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(10, 0));
        label->setTag(TAG_CELL_LABEL);
        cell->addChild(label);
    }
    const std::vector<std::string> names = characterLayer_->getAnimationNames();
    // The names are read at this moment, so a row asked for beyond the current list gets the
    // placeholder text.
    label->setString(index < names.size() ? names[index] : "No Animation");
    return cell;
}

unsigned TestBattleCharacterMainLayer::numberOfCellsInTableView(engine::TableView*) {
    return characterLayer_ ? static_cast<unsigned>(characterLayer_->getAnimationNames().size()) : 0;
}

void TestBattleCharacterMainLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (!cell || characterIds_.empty()) return;
    // A local copy, so the name handed on stays valid while changeAnimation replaces the skeleton.
    const std::vector<std::string> names = characterLayer_->getAnimationNames();
    // The index is checked against the current names, so a touch on a placeholder row does
    // nothing.
    if (cell->index() < names.size()) changeAnimation(names[cell->index()]);
}

void TestBattleCharacterMainLayer::scrollViewDidScroll(engine::ScrollView*) {}

void TestBattleCharacterMainLayer::scrollViewDidZoom(engine::ScrollView*) {}
