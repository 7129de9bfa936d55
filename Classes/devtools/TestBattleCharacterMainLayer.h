#pragma once

#include <string>
#include <vector>

#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {
class Button;
class ColorLayer;
class RefDict;
class RefObject;
class Slider;
class TableView;
class TextLabel;
enum class ControlEvent : unsigned;
}  // namespace engine

class BattleCharacter;
class TestBattleCharacterLayer;
class TestBattleUnit;

// The character and motion viewer: one character of the downloaded character master on
// the battle stage, stepped through by id, with its motion files, their animations (once or
// looping), scale, play speed, background grey and bone drawing. The id slider loads the
// character only once it has rested 0.5 s of scheduler time. With no stored master the
// screen says so and the id controls and the animation table do nothing.
class TestBattleCharacterMainLayer : public VQLayer,
                                     public engine::TableViewDataSource,
                                     public engine::TableViewDelegate {
public:
    enum Tag {
        TAG_NEXT_ID = 0,
        TAG_NEXT_10 = 1,
        TAG_NEXT_50 = 2,
        TAG_PREV_ID = 3,
        TAG_PREV_10 = 4,
        TAG_PREV_50 = 5,
        TAG_BASE = 6,
        TAG_ATTACK = 7,
        TAG_DAMAGE = 8,
        TAG_ICON = 9,
        TAG_LOOP = 10,
        TAG_BONE_DEBUG = 11,
        TAG_BACK_TO_MENU = 12,
        TAG_ID_SLIDER = 13,
        TAG_SIZE_SLIDER = 14,
        TAG_TIME_SCALE_SLIDER = 15,
        TAG_BG_COLOR_SLIDER = 16,
        TAG_CELL_BACKGROUND = 17,
        TAG_CELL_LABEL = 18,
    };
    static constexpr int kChangeCharacterActionTag = 999;
    static constexpr float kChangeCharacterDelay = 0.5f;  // seconds of scheduler time at rest
    static constexpr float kRowHeight = 60;
    static constexpr const char* kCharacterMasterFile = "character_master.plist";
    static constexpr const char* kNoMasterText = "No character master";

    static TestBattleCharacterMainLayer* create();
    // Makes this the main layer the test battle root layer adds for the character test.
    static void installFactory();
    ~TestBattleCharacterMainLayer() override;
    bool init() override;
    // Reads the ids, shows the first character's attack motion and sizes the id slider.
    void onEnter() override;

    // --- The animation table
    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // --- State and parts
    virtual TestBattleUnit* getCharacter() const { return character_.get(); }
    virtual int getCurrentCharacterIndex() const { return currentCharacterIndex_; }
    virtual void setCurrentCharacterIndex(int index) { currentCharacterIndex_ = index; }
    virtual const std::vector<int>& getCharacterIds() const { return characterIds_; }
    virtual const std::string& getSelectedMotionName() const { return selectedMotionName_; }
    virtual const std::string& getSelectedCategoryName() const { return selectedCategoryName_; }
    virtual const std::string& getSelectedAnimationName() const { return selectedAnimationName_; }
    virtual bool getLoopFlag() const { return loopFlag_; }
    virtual void setLoopFlag(bool loop) { loopFlag_ = loop; }
    virtual engine::ColorLayer* getBGLayer() const { return bgLayer_; }
    virtual TestBattleCharacterLayer* getCharacterLayer() const { return characterLayer_; }
    virtual engine::ColorLayer* getControlLayer() const { return controlLayer_; }
    virtual engine::TextLabel* getCharacterIDLabel() const { return characterIDLabel_; }
    virtual engine::Slider* getIdSlider() const { return idSlider_; }
    virtual float getIdSliderChangeInterval() const { return idSliderChangeInterval_; }
    virtual void setIdSliderChangeInterval(float interval) { idSliderChangeInterval_ = interval; }
    virtual engine::TextLabel* getCharacterSizeLabel() const { return characterSizeLabel_; }
    virtual engine::Slider* getSizeSlider() const { return sizeSlider_; }
    virtual engine::TextLabel* getTimeScaleLabel() const { return timeScaleLabel_; }
    virtual engine::Slider* getTimeScaleSlider() const { return timeScaleSlider_; }
    virtual engine::TableView* getAnimationTableView() const { return animationTableView_; }
    virtual engine::TextLabel* getActionLabel() const { return actionLabel_; }
    virtual engine::TextLabel* getInfoLabel() const { return infoLabel_; }
    virtual engine::TextLabel* getBGColorLabel() const { return bgColorLabel_; }
    virtual engine::Slider* getBGColorSlider() const { return bgColorSlider_; }

    // --- Building
    void initSubLayers();
    // A standard button acting on touch-up-inside; null when its pictures are missing.
    engine::Button* createButton(const std::string& title, int tag);
    // A standard slider acting on value change; null when its pictures are missing.
    engine::Slider* createSlider(float minimum, float maximum, int tag);

    // --- Control actions
    void actionOfButton(engine::RefObject* sender, engine::ControlEvent event);
    void actionOfSlider(engine::RefObject* sender, engine::ControlEvent event);
    // Moves the id slider by delta; the slider stops at its ends.
    void changeCharacterIndex(int delta);
    // Shows the character of the index, wrapping below 0 and past the last id.
    void changeCharacterID(int index);
    void callActionOfChangeCharacter(int index);
    // The keys of the stored master as ascending numbers; a file that does not load
    // leaves the list as it is.
    void createCharacterIDs();
    // The stored record of the id; null when there is none.
    engine::RefDict* getCharacterMasterDataByID(int id);
    void updateInfoString(BattleCharacter* character);
    // 6 base, 7 attack, 8 damage; any other tag keeps the motion file.
    void changeSkeleton(int tag);
    // Plays the animation from its start on a fresh skeleton, looping when the flag is on.
    void changeAnimation(const std::string& name);
    void updateCharacterSize(float scale);
    void updateTimeScale(float scale);
    void updateActionString();
    // The new flag applies to the next animation chosen.
    void changeLoopFlag();
    void changeBoneDebugMode();
    void backToMenu();

private:
    static std::string masterPath();
    // The index the list wraps to; the list is not empty.
    int wrappedIndex(int index) const;
    void showCharacterId(int index);
    // The size and time-scale sliders' values applied again to the current skeleton.
    void reapplySliders();
    engine::TextLabel* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                                const engine::Vec2& anchor);

    engine::RefPtr<TestBattleUnit> character_;
    int currentCharacterIndex_ = 0;
    bool loopFlag_ = false;
    float idSliderChangeInterval_ = 0;
    std::vector<int> characterIds_;
    std::string selectedMotionName_ = "attack.json";
    std::string selectedCategoryName_ = "[Attack]";
    std::string selectedAnimationName_ = "[idling]";
    // Set while the screen itself sets the id slider (its start value and range), so
    // that only a developer's change loads a character.
    bool settingIdSlider_ = false;

    // Children of this layer or of the control layer; not retained.
    engine::ColorLayer* bgLayer_ = nullptr;
    TestBattleCharacterLayer* characterLayer_ = nullptr;
    engine::ColorLayer* controlLayer_ = nullptr;
    engine::TextLabel* characterIDLabel_ = nullptr;
    engine::Slider* idSlider_ = nullptr;
    engine::TextLabel* characterSizeLabel_ = nullptr;
    engine::Slider* sizeSlider_ = nullptr;
    engine::TextLabel* timeScaleLabel_ = nullptr;
    engine::Slider* timeScaleSlider_ = nullptr;
    engine::TableView* animationTableView_ = nullptr;
    engine::TextLabel* actionLabel_ = nullptr;
    engine::TextLabel* infoLabel_ = nullptr;
    engine::TextLabel* bgColorLabel_ = nullptr;
    engine::Slider* bgColorSlider_ = nullptr;
};
