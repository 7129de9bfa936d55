/*
 * Checks the row of four command buttons with its mana bar. A row is tied to a party unit and
 * filled with commands; on update it compares the unit's mana with the level of each slot, lights
 * or dims the buttons and moves the selection away from a button that can no longer be paid for.
 * Taps go through the touch dispatcher to the buttons, and a chosen slot is written back to the
 * unit as its selected command index. Since modes are refreshed in update, tests change the mana
 * first and then call it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTest.h"
#include "PresentationAssets.h"
#include "app/sound/AudioManager.h"
#include "app/widgets/Percentage.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle/CharacterCommand.h"
#include "battle/Character.h"
#include "battle_view/BattleCommandMPBar.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/CommandButton.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/ShapeNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"

namespace {

using engine::IntValue;
using engine::StringValue;

// Takes every touch that reaches it, below the buttons.
class RecordingLayer : public engine::Layer {
public:
    static RecordingLayer* create() { return engine::createWith<RecordingLayer>(); }
    bool onTouchBegan(engine::Touch*) override {
        // Returning true claims the touch, so the counter shows how many touches the nodes in
        // front have let through.
        ++began;
        return true;
    }
    int began = 0;
};

class CommandRowTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        build({record()}, {record()});
        // A row binds to a unit that is on the field. With a benched unit it stays unset, so
        // without this line the tests would get a row that never lights.
        unit(1)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    }
    // Ties the row to unit 1 before handing over the commands; null stands for the character's own
    // list. A row from an earlier call stays in the scene, so a test that builds several has them
    // side by side.
    BattleUnitCommandsLayer* makeRow(engine::RefArray* commands = nullptr) {
        BattleUnitCommandsLayer* row = BattleUnitCommandsLayer::create();
        if (!row) return nullptr;
        row->setPosition(106, 0);
        row->setupWithUnit(unit(1));
        row->setupCommandButtons(commands ? commands : unit(1)->getCharacterData()->getCommands());
        scene->addChild(row);
        return row;
    }
    void setMP(float max, float mp) {
        unit(1)->setMPMAX(max);
        // Charges the difference to the wanted value, which is negative when mana has to fall:
        // going from 300 to 250 charges -50.
        unit(1)->chargeMP(mp - unit(1)->getMP());
    }
    static engine::RefArray* commandsOf(std::vector<CharacterCommand*> list) {
        engine::RefArray* a = engine::RefArray::create();
        for (CharacterCommand* c : list) a->append(c);
        return a;
    }
    static CharacterCommand* withID(int id) { return command({{"id", IntValue::create(id)}}); }
    // Reads the modes of the four slots as plain numbers, so a whole row can be compared at once:
    // 1 is disabled, 2 is enabled.
    static std::vector<int> modes(BattleUnitCommandsLayer* row) {
        std::vector<int> m;
        for (int i = 0; i < 4; ++i) m.push_back(row->getCommandButton(i)->getMode());
        return m;
    }
    static engine::Vec2 centreOf(CommandButton* b) {
        const engine::Size& s = b->getContentSize();
        // Touches use world coordinates, so the middle of the button is converted from its own
        // space first.
        return b->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

};

}  // namespace

TEST_F(CommandRowTest, FourButtonsInARowOverTheManaBar) {
    BattleUnitCommandsLayer* row = makeRow();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getCommandButtons()->count(), 4u);
    for (int i = 0; i < 4; ++i) {
        CommandButton* b = row->getCommandButton(i);
        // The tag is 1001 plus the slot index, and the selection is reported as such a tag: 1003
        // means the third button, index 2.
        EXPECT_EQ(b->getTag(), 1001 + i);
        // The step equals the button width of 130, so the buttons stand edge to edge, with x at
        // 68, 198, 328 and 458.
        EXPECT_EQ(b->getPosition(), engine::Vec2(68 + 130.0f * i, 40));
        EXPECT_EQ(b->getContentSize(), engine::Size(130, 50)) << "sized by its mode picture";
        EXPECT_EQ(b->getMode(), CommandButton::MODE_DISABLED);
    }
    EXPECT_EQ(row->getMPBar()->getLocalZOrder(), 100);
    EXPECT_EQ(row->getSelectedCommandTag(), 1001);
    EXPECT_EQ(row->getCharacterNumber(), 1u);
}

struct BarCase {
    float max;
    float width;
};
// A started hundred counts as a full button: 250 needs three, 3 x 130 = 390, the same as 300. With
// all four slots covered the width is 526, slightly more than 4 x 130 = 520.
const BarCase kBars[] = {{100, 130}, {200, 260}, {250, 390}, {300, 390}, {400, 526}};

TEST_F(CommandRowTest, TheBarGrowsOneButtonPerHundredOfMaximumMana) {
    for (const BarCase& c : kBars) {
        // The maximum is set before the row is built because the bar already has its size before
        // updateMPBar is called.
        setMP(c.max, c.max);
        BattleUnitCommandsLayer* row = makeRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getMPBar()->getContentSize(), engine::Size(c.width, 18)) << c.max;
        row->updateMPBar(unit(1));
        // The stencil limits which part of the bar is visible, so its width is the filled length.
        // At full mana it has to match the width of the whole bar.
        auto* stencil = dynamic_cast<engine::ShapeNode*>(row->getMPBar()->getClippingBarNode()->getStencil());
        ASSERT_NE(stencil, nullptr);
        EXPECT_FLOAT_EQ(stencil->bounds().size.width, c.width) << "full at MP = max " << c.max;
        EXPECT_FLOAT_EQ(stencil->bounds().size.height, 18);
    }
}

TEST_F(CommandRowTest, ABarWithoutAUnitOnTheFieldStaysUnset) {
    // The fixture put the unit on the field, so it is moved back to the bench before the row
    // binds. The row then reports number 0, and its bar keeps a size of zero.
    unit(1)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    BattleUnitCommandsLayer* row = makeRow();
    EXPECT_EQ(row->getCharacterNumber(), 0u);
    EXPECT_EQ(row->getMPBar()->getMaxPreferredSize(), engine::Size(0, 0));
    row->update(0);  // no unit: nothing refreshes
    EXPECT_EQ(modes(row), (std::vector<int>{1, 1, 1, 1}));
}

struct ThresholdCase {
    float mp;
    std::vector<int> modes;
};
// The slot with index i needs 100 x (i + 1) mana. The comparison is exact and does not round:
// 199.9 still lights one slot, 200 lights two, and 399.9 leaves the fourth dark.
const ThresholdCase kThresholds[] = {
    {100, {2, 1, 1, 1}}, {199.9f, {2, 1, 1, 1}}, {200, {2, 2, 1, 1}}, {399.9f, {2, 2, 2, 1}}, {400, {2, 2, 2, 2}}};

TEST_F(CommandRowTest, EachSlotLightsAtItsManaLevel) {
    BattleUnitCommandsLayer* row = makeRow();
    for (const ThresholdCase& c : kThresholds) {
        setMP(400, c.mp);
        row->update(0);
        EXPECT_EQ(modes(row), c.modes) << c.mp;
    }
}

// The third button needs 300. With exactly that much it can be selected; at 250 a single update
// both darkens it and moves the selection, so the unit is not left pointing at a command it cannot
// pay for.
TEST_F(CommandRowTest, AnUnaffordableSelectionFallsBackToTheFirstButtonInTheSameFrame) {
    BattleUnitCommandsLayer* row = makeRow();
    setMP(400, 300);
    row->update(0);
    row->buttonTapAction(row->getCommandButton(2));
    EXPECT_EQ(row->getSelectedCommandTag(), 1003);
    EXPECT_EQ(unit(1)->getSelectedCommandIndex(), 2);
    // The selected button is raised to order 100.
    EXPECT_EQ(row->getCommandButton(2)->getLocalZOrder(), 100);
    setMP(400, 250);
    row->update(0);
    EXPECT_EQ(row->getCommandButton(2)->getMode(), CommandButton::MODE_DISABLED);
    EXPECT_EQ(row->getSelectedCommandTag(), 1001);
    EXPECT_EQ(unit(1)->getSelectedCommandIndex(), 0);
    EXPECT_TRUE(row->getCommandButton(0)->isSelected());
    EXPECT_FALSE(row->getCommandButton(2)->isSelected());
}

TEST_F(CommandRowTest, TheResetSkipsBlankAndNeverUsableFirstSlots) {
    BattleUnitCommandsLayer* blankFirst =
        makeRow(commandsOf({withID(CharacterCommand::ID_BLANK), withID(5), withID(6), withID(7)}));
    // No update has run yet, so no button is lit, and the choice depends on which slot holds a
    // command.
    EXPECT_EQ(blankFirst->getSelectedCommandTag(), 1002) << "the first holding a command";
    BattleUnitCommandsLayer* emptyFirst =
        makeRow(commandsOf({withID(CharacterCommand::ID_EMPTY), withID(5), withID(6), withID(7)}));
    EXPECT_EQ(emptyFirst->getSelectedCommandTag(), 1002);
    EXPECT_EQ(emptyFirst->getCommandButton(0)->getMode(), CommandButton::MODE_DISABLED);

    setMP(400, 300);
    emptyFirst->update(0);
    // 300 mana is more than the first slot needs, so it is the empty command that keeps this
    // button dark, not the cost.
    EXPECT_EQ(emptyFirst->getCommandButton(0)->getMode(), CommandButton::MODE_DISABLED) << "-1 never lights";
    emptyFirst->buttonTapAction(emptyFirst->getCommandButton(2));
    setMP(400, 100);
    emptyFirst->update(0);
    EXPECT_EQ(emptyFirst->getSelectedCommandTag(), 1002) << "the first lit button";

    // No slot holds a usable command here, so the selection has nowhere to go and stays on the
    // first button.
    BattleUnitCommandsLayer* none = makeRow(commandsOf({withID(-10), withID(-10), withID(-1), withID(-10)}));
    EXPECT_EQ(none->getSelectedCommandTag(), 1001);
}

// A list fills the slots from the left and leaves those beyond its end as they were: a slot never
// filled is blank, and one filled earlier keeps its command. Null therefore changes nothing, and a
// list of one replaces just the first slot.
TEST_F(CommandRowTest, AShortOrMissingListLeavesTheOtherButtons) {
    BattleUnitCommandsLayer* row = makeRow(commandsOf({withID(5), withID(6)}));
    EXPECT_EQ(row->getCommandButton(0)->getCommandID(), 5);
    EXPECT_EQ(row->getCommandButton(1)->getCommandID(), 6);
    EXPECT_EQ(row->getCommandButton(2)->getCommandID(), CharacterCommand::ID_BLANK);
    EXPECT_EQ(row->getCommandButton(2)->getMode(), CommandButton::MODE_BLANK);
    row->setupCommandButtons(nullptr);
    EXPECT_EQ(row->getCommandButton(0)->getCommandID(), 5);
    row->setupCommandButtons(commandsOf({withID(8)}));
    EXPECT_EQ(row->getCommandButton(0)->getCommandID(), 8);
    EXPECT_EQ(row->getCommandButton(1)->getCommandID(), 6);
}

TEST_F(CommandRowTest, ABlankSlotShowsADimmedNoneAndNeverLights) {
    BattleUnitCommandsLayer* row = makeRow(commandsOf({withID(5), withID(CharacterCommand::ID_BLANK)}));
    CommandButton* blank = row->getCommandButton(1);
    // 400 is enough for all four slots, so it is not a lack of mana that keeps this button from
    // lighting.
    setMP(400, 400);
    row->update(0);
    EXPECT_EQ(blank->getMode(), CommandButton::MODE_BLANK);
    EXPECT_EQ(blank->getNameLabel()->getString(), "None");
    EXPECT_EQ(blank->getNameLabel()->getColor(), (engine::Rgb8{0, 0, 0}));
    EXPECT_EQ(blank->getNameLabel()->getOpacity(), 160);
    EXPECT_EQ(blank->getNameLabel()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFactor::DST_COLOR, engine::BlendFactor::ONE_MINUS_SRC_ALPHA}));
    EXPECT_FALSE(blank->getTypeSprite()->isVisible());
    // The touch is placed in the exact middle of the button, so it is refused because of the mode
    // and not because it missed.
    EXPECT_FALSE(blank->onTouchBegan(engine::Touch::create(0, centreOf(blank))));
}

struct LabelCase {
    CommandButton::Mode mode;
    engine::Rgb8 colour;
};
// Only the colour changes between these two modes. Opacity and blending stay the same, unlike for
// a blank slot, whose label is black, half transparent and blended differently.
const LabelCase kLabels[] = {{CommandButton::MODE_ENABLED, {255, 255, 255}},
                             {CommandButton::MODE_DISABLED, {16, 16, 16}}};

TEST_F(CommandRowTest, TheNameLabelTakesTheLookOfTheMode) {
    CommandButton* b = CommandButton::create();
    b->setupWithCommand(command({{"name", StringValue::create("Fire#Ball")}}));
    // A "#" in a command name marks the line break on the button.
    EXPECT_EQ(b->getNameLabel()->getString(), "Fire\nBall");
    for (const LabelCase& c : kLabels) {
        b->setMode(c.mode);
        EXPECT_EQ(b->getNameLabel()->getColor(), c.colour) << c.mode;
        EXPECT_EQ(b->getNameLabel()->getOpacity(), 255);
        EXPECT_EQ(b->getNameLabel()->getBlendFunc(),
                  (engine::BlendFunc{engine::BlendFactor::ONE, engine::BlendFactor::ONE_MINUS_SRC_ALPHA}));
    }
    b->setMode(CommandButton::MODE_ENABLED);
    // Searches for the file name within the path because a folder may stand before it; npos would
    // mean that the name does not occur.
    EXPECT_NE(b->getModeSprite()->getTexture()->path().find("battle-btn_1.png"), std::string::npos);
    b->setMode(CommandButton::MODE_DISABLED);
    EXPECT_NE(b->getModeSprite()->getTexture()->path().find("battle-btn_3.png"), std::string::npos);
}

struct PictureCase {
    int type;
    int value;
    const char* effect;
    int target;
    const char* background;
    const char* selected;
    const char* icon;
    const char* targetIcon;
};
// For type 3 the sign of the value picks the set: 0 and 10 count as a rise, -5 as a drop, and the
// effect names the icon. In type 5 "regene" takes the pictures of types 4 and 6 and not those of
// the harmful effects. An unknown effect keeps its background but has no icon name.
const PictureCase kPictures[] = {
    {1, 0, "", 1, "battle-btn_1.png", "battle-btn_2.png", "battle-btn_skill_attack.png", "none"},
    {7, 0, "", 2, "battle-btn_1.png", "battle-btn_2.png", "battle-btn_skill_attack.png", "battle-btn_random.png"},
    {2, 0, "", 3, "battle-btn_4.png", "battle-btn_5.png", "battle-btn_skill_heal1.png", "battle-btn_all.png"},
    {3, 0, "atk", 0, "battle-btn_8.png", "battle-btn_9.png", "battle-btn_skill_a_up.png", "none"},
    {3, 10, "def", 1, "battle-btn_8.png", "battle-btn_9.png", "battle-btn_skill_d_up.png", "none"},
    {3, 10, "spd", 1, "battle-btn_8.png", "battle-btn_9.png", "battle-btn_skill_s_up.png", "none"},
    {3, 10, "x", 1, "battle-btn_8.png", "battle-btn_9.png", "", "none"},
    {3, -5, "atk", 1, "battle-btn_14.png", "battle-btn_15.png", "battle-btn_skill_a_down.png", "none"},
    {3, -5, "def", 1, "battle-btn_14.png", "battle-btn_15.png", "battle-btn_skill_d_down.png", "none"},
    {3, -5, "spd", 1, "battle-btn_14.png", "battle-btn_15.png", "battle-btn_skill_s_down.png", "none"},
    {4, 0, "", 1, "battle-btn_6.png", "battle-btn_7.png", "battle-btn_skill_heal3.png", "none"},
    {6, 0, "", 1, "battle-btn_6.png", "battle-btn_7.png", "battle-btn_skill_heal3.png", "none"},
    {5, 0, "doku", 1, "battle-btn_10.png", "battle-btn_11.png", "battle-btn_skill_poison.png", "none"},
    {5, 0, "mahi", 1, "battle-btn_10.png", "battle-btn_11.png", "battle-btn_skill_paralyze.png", "none"},
    {5, 0, "suimin", 1, "battle-btn_10.png", "battle-btn_11.png", "battle-btn_skill_sleep.png", "none"},
    {5, 0, "sekika", 1, "battle-btn_10.png", "battle-btn_11.png", "battle-btn_skill_petrify.png", "none"},
    {5, 0, "regene", 1, "battle-btn_6.png", "battle-btn_7.png", "battle-btn_skill_heal2.png", "none"},
    {5, 0, "other", 1, "battle-btn_10.png", "battle-btn_11.png", "", "none"},
};

TEST_F(CommandRowTest, PicturesFollowTypeValueStatusEffectAndTarget) {
    for (const PictureCase& c : kPictures) {
        // The value is read from the key "buf". A misspelt key would leave it at its default, and
        // the rows with 10 and -5 would then test the wrong branch.
        CharacterCommand* cmd = command({{"type", IntValue::create(c.type)},
                                         {"buf", IntValue::create(c.value)},
                                         {"status", StringValue::create(c.effect)},
                                         {"target", IntValue::create(c.target)}});
        ASSERT_EQ(cmd->getValue(), c.value) << "the value key of the fixture";
        auto names = CommandButton::fileNamesFor(cmd);
        const std::string what = std::to_string(c.type) + "/" + c.effect;
        EXPECT_EQ(names[CommandButton::SPRITE_BACKGROUND], c.background) << what;
        EXPECT_EQ(names[CommandButton::SPRITE_SELECTED], c.selected) << what;
        EXPECT_EQ(names[CommandButton::SPRITE_TYPE], c.icon) << what;
        EXPECT_EQ(names[CommandButton::SPRITE_TARGET], c.targetIcon) << what;
    }
    // Neither id has pictures of its own: all four names come out as the same one with no number
    // in it.
    for (int id : {CharacterCommand::ID_BLANK, CharacterCommand::ID_EMPTY}) {
        auto names = CommandButton::fileNamesFor(withID(id));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(names[i], "battle-btn_.png") << id;
    }
}

TEST_F(CommandRowTest, AButtonKeepsADeepCopyOfItsCommand) {
    CharacterCommand* original = command({{"name", StringValue::create("Slash")}});
    CommandButton* b = CommandButton::create();
    b->setupWithCommand(original);
    ASSERT_NE(b->getCommand(), nullptr);
    EXPECT_NE(b->getCommand(), original);
    EXPECT_EQ(b->getCommand()->getID(), original->getID());
    EXPECT_EQ(b->getCommand()->getName(), "Slash");
    // Fills the original again with another record. A button that merely kept the pointer would
    // now show "Other" and report id 42; the copy still has "Slash" and the earlier id, 99.
    original->setupWithData(commandRecord(42, {{"name", StringValue::create("Other")}}));
    EXPECT_EQ(b->getCommand()->getName(), "Slash");
    EXPECT_EQ(b->getCommandID(), 99);
}

TEST_F(CommandRowTest, OnlyALitButtonClaimsItsWidenedBox) {
    BattleUnitCommandsLayer* row = makeRow();
    CommandButton* b = row->getCommandButton(1);
    // The box reaches from y -18 to -18 + 50 + 40 = 72 on a button 50 high. So -15 and 70 lie
    // inside although both miss the picture, while -20 and 73 lie outside.
    const engine::Vec2 below = b->convertToWorldSpace(engine::Vec2(65, -15));  // inside (0, -18, w, h + 40)
    const engine::Vec2 outside = b->convertToWorldSpace(engine::Vec2(65, -20));
    EXPECT_FALSE(b->onTouchBegan(engine::Touch::create(0, below))) << "mode 1";
    setMP(400, 200);
    // 200 mana lights the second slot. The same point that was refused a moment ago is then
    // accepted, so the mode makes the difference.
    row->update(0);
    ASSERT_EQ(b->getMode(), CommandButton::MODE_ENABLED);
    EXPECT_TRUE(b->onTouchBegan(engine::Touch::create(0, below)));
    EXPECT_TRUE(b->onTouchBegan(engine::Touch::create(0, b->convertToWorldSpace(engine::Vec2(65, 70)))));
    EXPECT_FALSE(b->onTouchBegan(engine::Touch::create(0, outside)));
    EXPECT_FALSE(b->onTouchBegan(engine::Touch::create(0, b->convertToWorldSpace(engine::Vec2(65, 73)))));
}

TEST_F(CommandRowTest, ADisabledButtonsTapReachesTheLayerBelow) {
    RecordingLayer* below = RecordingLayer::create();
    // With this priority the layer is asked after the buttons, so it receives what they do not
    // claim.
    below->setTouchPriority(10);
    below->setTouchEnabled(true);
    scene->addChild(below);
    BattleUnitCommandsLayer* row = makeRow();
    // 100 mana lights the first slot alone, which leaves the third dark for the first tap and the
    // first lit for the second.
    setMP(400, 100);
    row->update(0);
    engine::TouchDispatcher::shared().tap(centreOf(row->getCommandButton(2)));
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(row->getSelectedCommandTag(), 1001);

    engine::TouchDispatcher::shared().tap(centreOf(row->getCommandButton(0)));
    EXPECT_EQ(below->began, 1) << "a lit button swallows its tap";
}

// Tapping the selected button again does not toggle it off: the selection stays, and the sound is
// played a second time.
TEST_F(CommandRowTest, ATappedButtonIsSelectedWithASoundEvenWhenItAlreadyWas) {
    BattleUnitCommandsLayer* row = makeRow();
    setMP(400, 400);
    row->update(0);
    engine::TouchDispatcher::shared().tap(centreOf(row->getCommandButton(2)));
    EXPECT_EQ(row->getSelectedCommandTag(), 1003);
    EXPECT_EQ(unit(1)->getSelectedCommandIndex(), 2);
    EXPECT_EQ(sounds(), 1u);
    engine::TouchDispatcher::shared().tap(centreOf(row->getCommandButton(2)));
    EXPECT_EQ(row->getSelectedCommandTag(), 1003);
    EXPECT_EQ(sounds(), 2u);
    EXPECT_EQ(AudioManager::sharedManager()->queue().back().file, "sounds/web/se/dec.mp3");
}

TEST_F(CommandRowTest, TheSelectedButtonShowsItsFrameAndAGlowThatRepeats) {
    BattleUnitCommandsLayer* row = makeRow();
    setMP(400, 400);
    row->update(0);
    CommandButton* b = row->getCommandButton(0);
    EXPECT_TRUE(b->getSelectSprite()->isVisible());
    EXPECT_FALSE(row->getCommandButton(1)->getSelectSprite()->isVisible());
    ASSERT_NE(b->getChildByTag(CommandButton::kSelectingEffectTag), nullptr);
    // The glow is renewed from the row's own update, so this has to be on while the director
    // steps. 70 frames are 2.33 s, and a glow that ran once would be gone by then.
    row->setUpdateEnabled(true);
    for (int i = 0; i < 70; ++i) engine::Director::shared().step(1.0f / 30);  // past the 2 s glow
    EXPECT_NE(b->getChildByTag(CommandButton::kSelectingEffectTag), nullptr) << "a new glow";
    b->playSelectEffect();
    // The tap effect is made of three nodes under consecutive tags. They remove themselves, and
    // after 40 frames, 1.33 s, none may be left on the button.
    for (int i = 0; i < 3; ++i) EXPECT_NE(b->getChildByTag(CommandButton::kSelectEffectTag + i), nullptr);
    for (int i = 0; i < 40; ++i) engine::Director::shared().step(1.0f / 30);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b->getChildByTag(CommandButton::kSelectEffectTag + i), nullptr);
}
