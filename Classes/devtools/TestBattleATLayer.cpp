/*
 * Overlays a battle with sliders and buttons for changing the agility, speed, wait and buffs of
 * one unit and one enemy, and with labels showing the results. The two characters are looked up in
 * the battle's data manager by number on each use, so a missing one turns an action into nothing
 * and a label into a dash. The first onEnter builds the controls and then sets the sliders from
 * the characters. After that, control events write to the characters, while update reads them back
 * into the labels every frame.
 */
#include "devtools/TestBattleATLayer.h"

#include <cstdio>

#include "app/data/ResourcesManager.h"
#include "app/framework/VQScene.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleLayer.h"
#include "battle_view/BattleProgressController.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestBattleEnemy.h"
#include "devtools/TestBattleUnit.h"
#include "engine/node/ColorLayer.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace {

// Ends of both agility sliders. The agility labels print the upper end as a literal 150, so the
// two have to be changed together.
constexpr float kAgilityMin = -3000;
constexpr float kAgilityMax = 150;

// In both overloads the double parameters convert what is passed, so even the integer 150 from
// updateAgilityLabel fits %.0f. Text beyond 127 characters is cut.
std::string format(const char* pattern, double a) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Gives null while no battle system exists, which the character lookups pass on as "not found".
BattleDataManager* store() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

// The characters' own view of the test values, whichever test class they are.
struct TestValues {
    float agility = 0;
    float wait = 0;
    float atSpeed = 0;
    float progressSpeed = 0;
    float progressWait = 0;
};

// The unit and enemy test classes offer the same getters, so one template serves both. With null
// it returns false and leaves out untouched. Callers that reuse one TestValues must test the
// result: with the enemy missing it still holds the unit's numbers.
template <class T>
bool valuesOf(const T* c, TestValues* out) {
    if (!c) return false;
    out->agility = c->getAgilityWithApplyBuffEffect();
    out->wait = c->getWait();
    out->atSpeed = c->getTestATSpeed();
    out->progressSpeed = c->getProgressSpeed();
    out->progressWait = c->getTestProgressWait();
    return true;
}

// Does nothing when c is null or not a Character, so a caller holding a plain BattleCharacter can
// call it for both test classes and only the matching one takes effect.
template <class Character>
void setTestAgility(BattleCharacter* c, float value) {
    if (auto* test = dynamic_cast<Character*>(c)) test->setTestAgility(value);
}

}  // namespace

TestBattleATLayer* TestBattleATLayer::create() { return engine::createWith<TestBattleATLayer>(); }

bool TestBattleATLayer::init() {
    if (!VQLayer::init()) return false;
    // The character numbers under which getTestUnit and getTestEnemy look; they decide which two
    // characters the whole screen works on.
    unitNumber_ = 3;
    enemyNumber_ = 9;
    return true;
}

void TestBattleATLayer::onEnter() {
    VQLayer::onEnter();
    // built_ keeps a second entry to the stage from adding another set of controls. The order
    // inside matters too, since setupForStart writes to sliders that initSubLayers creates.
    if (!built_) {
        built_ = true;
        initSubLayers();
        setupForStart();
    }
    scheduleUpdate();
}

// Null has three causes: no battle data, no character under this number, or one that is not a
// TestBattleUnit. The result is not cached, so callers get the character the battle holds at that
// moment.
TestBattleUnit* TestBattleATLayer::getTestUnit() const {
    BattleDataManager* data = store();
    return data ? dynamic_cast<TestBattleUnit*>(data->getCharacterByNumber(static_cast<unsigned>(unitNumber_)))
                : nullptr;
}

TestBattleEnemy* TestBattleATLayer::getTestEnemy() const {
    BattleDataManager* data = store();
    return data ? dynamic_cast<TestBattleEnemy*>(data->getCharacterByNumber(static_cast<unsigned>(enemyNumber_)))
                : nullptr;
}

// --- Layout

engine::TextLabel* TestBattleATLayer::addLabel(const std::string& text, float x, float y) {
    engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica-Bold", 16 * DevToolsControls::designScale());
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(x, y));
    addChild(label);
    return label;
}

void TestBattleATLayer::addButton(const std::string& title, int tag, float x, float y, float width, float height) {
    // The tag is what actionOfButton later uses to pick the action.
    engine::Button* button = ResourcesManager::createButton(title, tag, 20);
    if (!button) return;
    button->setPreferredSize(engine::Size(width, height));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(engine::Vec2(x, y));
    button->setTouchPriority(kControlTouchPriority);
    button->addTarget(this, &TestBattleATLayer::actionOfButton, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    addChild(button);
}

engine::Slider* TestBattleATLayer::addSlider(float minimum, float maximum, int tag, float x, float y) {
    engine::Slider* slider = ResourcesManager::createSlider(minimum, maximum, tag);
    // The caller stores this null in a slider field, which is why those fields are tested before
    // use.
    if (!slider) return nullptr;
    slider->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    slider->setPosition(engine::Vec2(x, y));
    // Above the modal, which swallows every touch at its own priority.
    slider->setTouchPriority(kControlTouchPriority);
    slider->addTarget(this, &TestBattleATLayer::actionOfSlider, engine::eventBit(engine::ControlEvent::VALUE_CHANGED));
    addChild(slider);
    return slider;
}

void TestBattleATLayer::initSubLayers() {
    const engine::Size size = getContentSize();
    const float w = size.width;
    // y runs down from the top edge, each subtraction being the gap to the next row: a height of
    // 960 puts the rows at 930, 900, 840, 770, 720, 640, 590 and 530. The unit's column is centred
    // on w / 4 and the enemy's on 3 * w / 4, so 160 and 480 at a width of 640.
    float y = size.height;
    engine::ColorLayer* background = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 225}, w, size.height);
    background->setAnchorPoint(engine::Vec2());
    background->setPosition(engine::Vec2());
    addChild(background);

    y -= 30;
    unitAgilityLabel_ = addLabel("Unit AGI", w / 4, y);
    enemyAgilityLabel_ = addLabel("Enemy AGI", 3 * w / 4, y);
    y -= 30;
    unitWaitLabel_ = addLabel("Unit Wait", w / 4, y);
    enemyWaitLabel_ = addLabel("Enemy Wait", 3 * w / 4, y);
    y -= 60;
    unitProgressLabel_ = addLabel("Unit Prog", w / 4, y);
    enemyProgressLabel_ = addLabel("Enemy Prog", 3 * w / 4, y);
    y -= 70;
    unitAgilitySlider_ = addSlider(kAgilityMin, kAgilityMax, TAG_UNIT_AGILITY_SLIDER, w / 4, y);
    enemyAgilitySlider_ = addSlider(kAgilityMin, kAgilityMax, TAG_ENEMY_AGILITY_SLIDER, 3 * w / 4, y);
    y -= 50;
    addButton("+10", TAG_UNIT_PLUS, w / 8, y, 100, 50);
    addButton("-10", TAG_UNIT_MINUS, 3 * w / 8, y, 100, 50);
    addButton("+10", TAG_ENEMY_PLUS, 5 * w / 8, y, 100, 50);
    addButton("-10", TAG_ENEMY_MINUS, 7 * w / 8, y, 100, 50);
    y -= 80;
    rateLabel_ = addLabel(format("AT Speed : %f", kDefaultATSpeed), w / 2, y);
    y -= 50;
    rateSlider_ = addSlider(0.00001f, 0.01f, TAG_AT_SPEED_SLIDER, w / 2, y);
    y -= 60;
    addButton("Wait Reset", TAG_WAIT_RESET, w / 4, y, 140, 60);
    addButton("Buff +50", TAG_BUFF_PLUS, w / 2, y, 140, 60);
    addButton("Buff -50", TAG_BUFF_MINUS, 3 * w / 4, y, 140, 60);
    adoptPlaySpeedController();
}

// Moves the battle's own progress controller from the stage layer onto this one. Each link of the
// chain may be null, and then the controller stays where it is.
void TestBattleATLayer::adoptPlaySpeedController() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleLayerManager* layers = system ? system->getLayerManager() : nullptr;
    auto* root = layers ? dynamic_cast<BattleLayer*>(layers->getBattleLayer()) : nullptr;
    BattleStageLayer* stage = root ? root->getStageLayer() : nullptr;
    BattleProgressController* controller = stage ? stage->getProgressController() : nullptr;
    if (!controller) return;
    // Removal drops the old parent's reference, so the guard keeps the controller alive until
    // addChild takes a new one.
    engine::RetainGuard keep(controller);
    const float x = controller->getPosition().x;
    controller->removeFromParent(false);
    // x is kept and y is set half the controller's height below the top: 960 with an 80-high
    // controller gives 920.
    controller->setPosition(
        engine::Vec2(x, VQScene::getVisibleSize().height - controller->getContentSize().height / 2));
    controller->setTouchPriority(kControllerTouchPriority);
    if (engine::Button* stop = controller->getStopButton()) stop->setTouchPriority(kControlTouchPriority);
    if (engine::Button* fast = controller->getFastButton()) fast->setTouchPriority(kControlTouchPriority);
    addChild(controller);
}

// Setting a slider also raises its change event, so these calls write back to the characters: an
// agility of 200 is held to the slider's maximum and stored as 150, and the default speed goes to
// both sides.
void TestBattleATLayer::setupForStart() {
    updateAgilityLabel();
    if (TestBattleUnit* unit = getTestUnit(); unit && unitAgilitySlider_)
        unitAgilitySlider_->setValue(unit->getAgilityWithApplyBuffEffect());
    if (TestBattleEnemy* enemy = getTestEnemy(); enemy && enemyAgilitySlider_)
        enemyAgilitySlider_->setValue(enemy->getAgilityWithApplyBuffEffect());
    if (rateSlider_) rateSlider_->setValue(kDefaultATSpeed);
}

// The values are read again every frame, so a change made by the battle or by a buff shows up
// without any notification.
void TestBattleATLayer::update(float dt) {
    VQLayer::update(dt);
    updateAgilityLabel();
    updateCharacterWait();
    updateCharacterProgress();
}

// --- Labels; a side without its test character shows a dash

void TestBattleATLayer::updateAgilityLabel() {
    TestValues v;
    if (unitAgilityLabel_)
        unitAgilityLabel_->setString(valuesOf(getTestUnit(), &v) ? format("Agility : %.0f /%.0f", v.agility, 150)
                                                                 : "Agility : -");
    if (enemyAgilityLabel_)
        enemyAgilityLabel_->setString(valuesOf(getTestEnemy(), &v) ? format("Agility : %.0f /%.0f", v.agility, 150)
                                                                   : "Agility : -");
}

void TestBattleATLayer::updateCharacterWait() {
    TestValues v;
    if (unitWaitLabel_)
        unitWaitLabel_->setString(valuesOf(getTestUnit(), &v) ? format("Wait : %.0f", v.wait) : "Wait : -");
    if (enemyWaitLabel_)
        enemyWaitLabel_->setString(valuesOf(getTestEnemy(), &v) ? format("Wait : %.0f", v.wait) : "Wait : -");
}

void TestBattleATLayer::updateCharacterProgress() {
    auto text = [](bool found, const TestValues& v) {
        if (!found) return std::string("Progress (1frame)\n   -");
        char out[160];
        std::snprintf(out, sizeof out, "Progress (1frame)\n   rate : %f\nspeed : %f\n   wait : %f", v.atSpeed,
                      v.progressSpeed, v.progressWait);
        return std::string(out);
    };
    TestValues v;
    if (unitProgressLabel_) {
        const bool found = valuesOf(getTestUnit(), &v);
        unitProgressLabel_->setString(text(found, v));
    }
    if (enemyProgressLabel_) {
        const bool found = valuesOf(getTestEnemy(), &v);
        enemyProgressLabel_->setString(text(found, v));
    }
}

// --- Actions

void TestBattleATLayer::actionOfSlider(engine::RefObject* sender, engine::ControlEvent event) {
    auto* slider = dynamic_cast<engine::Slider*>(sender);
    if (!slider || event != engine::ControlEvent::VALUE_CHANGED) return;
    switch (slider->getTag()) {
        case TAG_UNIT_AGILITY_SLIDER: updateCharacterAgilityBySlider(getTestUnit(), slider); break;
        case TAG_ENEMY_AGILITY_SLIDER: updateCharacterAgilityBySlider(getTestEnemy(), slider); break;
        case TAG_AT_SPEED_SLIDER: updateATRateBySlider(slider); break;
        default: break;
    }
}

void TestBattleATLayer::actionOfButton(engine::RefObject* sender, engine::ControlEvent /*event*/) {
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case TAG_UNIT_PLUS: updateCharacterAgility(getTestUnit(), 10); break;
        case TAG_UNIT_MINUS: updateCharacterAgility(getTestUnit(), -10); break;
        case TAG_ENEMY_PLUS: updateCharacterAgility(getTestEnemy(), 10); break;
        case TAG_ENEMY_MINUS: updateCharacterAgility(getTestEnemy(), -10); break;
        case TAG_WAIT_RESET: resetWait(); break;
        case TAG_BUFF_PLUS: addBuff(true); break;
        case TAG_BUFF_MINUS: addBuff(false); break;
        default: break;
    }
}

void TestBattleATLayer::updateCharacterAgility(BattleCharacter* character, float delta) {
    if (!character) return;
    // The comparison picks the slider to move; a character other than the current test unit counts
    // as the enemy.
    const bool unit = character == static_cast<BattleCharacter*>(getTestUnit());
    engine::Slider* slider = unit ? unitAgilitySlider_ : enemyAgilitySlider_;
    if (!slider) return;
    // The step starts from the slider and not from the character, whose agility getter includes
    // buffs that would then be written into the test value. At 145, +10 first stores 155, and the
    // change event settles it at 150.
    const float value = slider->getValue() + delta;
    setTestAgility<TestBattleUnit>(character, value);
    setTestAgility<TestBattleEnemy>(character, value);
    // The slider's change event applies the value within the slider's range.
    slider->setValue(value);
}

void TestBattleATLayer::updateCharacterAgilityBySlider(BattleCharacter* character, engine::Slider* slider) {
    if (!character || !slider) return;
    setTestAgility<TestBattleUnit>(character, slider->getValue());
    setTestAgility<TestBattleEnemy>(character, slider->getValue());
}

void TestBattleATLayer::updateATRateBySlider(engine::Slider* slider) {
    if (!slider) return;
    // One slider drives both sides; a missing character is skipped, and the label changes all the
    // same.
    const float rate = slider->getValue();
    if (TestBattleUnit* unit = getTestUnit()) unit->setTestATSpeed(rate);
    if (TestBattleEnemy* enemy = getTestEnemy()) enemy->setTestATSpeed(rate);
    if (rateLabel_) rateLabel_->setString(format("AT Rate : %f\n (def: %f)", rate, kDefaultATSpeed));
}

void TestBattleATLayer::resetWait() {
    if (TestBattleUnit* unit = getTestUnit()) unit->setWait(kResetWait);
    if (TestBattleEnemy* enemy = getTestEnemy()) enemy->setWait(kResetWait);
}

void TestBattleATLayer::addBuff(bool positive) {
    // The casts give the list one element type, which the two different pointer classes would not
    // have.
    for (BattleCharacter* character :
         {static_cast<BattleCharacter*>(getTestUnit()), static_cast<BattleCharacter*>(getTestEnemy())}) {
        if (!character) continue;
        // Each character gets a buff object of its own. The 50 in the button titles is just text;
        // the amount applied is kBuffValue, negated for "Buff -50".
        BattleBuffEffect* buff = BattleBuffEffect::create(BUFF_EFFECT_TYPE_SPEED);
        if (!buff) continue;
        buff->setEffectiveTurn(3);
        buff->setPercentage(100);
        buff->setEffectValue(positive ? kBuffValue : -kBuffValue);
        character->addBuffEffect(buff);
    }
}
