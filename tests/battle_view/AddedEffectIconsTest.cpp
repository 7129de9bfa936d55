/*
 * Checks the row of small icons that BattleAddedEffectsLayer shows for a character's buffs and
 * ailments. A test adds effects to unit 1 and calls refresh(), and the row brings its icons in
 * line with them: it creates, keeps or removes icons, gives each a slot and lets it slide there
 * over the following frames. The set of icons and their slots can thus be checked right after a
 * refresh, while reached positions need frames first. Mirroring for enemies and the table of
 * picture names are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTest.h"
#include "PresentationAssets.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleAddedEffectIcon.h"
#include "battle_view/BattleAddedEffectsLayer.h"
#include "battle_view/BattleEnemyLayer.h"
#include "engine/director/Director.h"
#include "engine/gfx/Texture.h"
#include "engine/node/Scene.h"
#include "engine/sched/Scheduler.h"

namespace {

using Icon = BattleAddedEffectIcon;

class AddedEffectIconsTest : public HudTest {
protected:
    // Builds one character per side, reached as unit(1) and enemy(7). The row starts empty, since
    // no refresh has run yet.
    void SetUp() override {
        HudTest::SetUp();
        build({record()}, {record()});
        row = BattleAddedEffectsLayer::create();
        scene->addChild(row);
    }
    // Changes the character but not the row, which follows at the next refresh(). A second buff of
    // the same type replaces the first: 10 and then 20 shows 20, not 30.
    void buff(int type, int value) {
        BattleBuffEffect* e = BattleBuffEffect::create(static_cast<BuffEffectType>(type));
        e->setEffectValue(value);
        e->setEffectiveTurn(3);
        unit(1)->addBuffEffect(e);
    }
    void ailment(int type) {
        BattleAbnormalEffect* e = BattleAbnormalEffect::create(static_cast<AbnormalEffectType>(type));
        e->setEffectiveTurn(2);
        unit(1)->addAbnormalEffect(e);
    }
    void refresh() { row->updateWithCharacter(unit(1)); }
    static std::string picture(Icon* icon) { return icon && icon->getTexture() ? icon->getTexture()->path() : ""; }
    // Matches part of the path, so the folder does not matter. A missing icon or texture gives no
    // match, and the test fails instead of crashing.
    static bool shows(Icon* icon, const char* file) { return picture(icon).find(file) != std::string::npos; }
    // Kinds left to right by slot.
    std::vector<std::pair<int, int>> kindsBySlot() const {
        std::vector<std::pair<int, int>> kinds(row->getIcons()->count());
        for (engine::RefObject* o : *row->getIcons()) {
            auto* icon = static_cast<Icon*>(o);
            const size_t slot = static_cast<size_t>((icon->getDefaultPosition().x - 14) / 30);
            if (slot < kinds.size()) kinds[slot] = {icon->getCategory(), icon->getEffectType()};
        }
        return kinds;
    }

    BattleAddedEffectsLayer* row = nullptr;
};

}  // namespace

TEST_F(AddedEffectIconsTest, ABuffOfValueZeroShowsTheDownArrow) {
    buff(1, 0);
    refresh();
    Icon* icon = row->getIcon(Icon::CATEGORY_BUFF, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(shows(icon, "icon_a_down.png")) << picture(icon);
    EXPECT_EQ(icon->getTurn(), 3);
}

TEST_F(AddedEffectIconsTest, ABuffThatChangesSignGetsANewIconOtherwiseKeepsIt) {
    buff(1, 10);
    refresh();
    frames(90);
    // Holding the old icon also keeps its address in use, so the new icon cannot be allocated
    // there and make the pointer comparison below meaningless.
    engine::RefPtr<Icon> kept(row->getIcon(Icon::CATEGORY_BUFF, 1));  // outlives its removal
    Icon* first = kept.get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getPosition(), engine::Vec2(14, 18));
    buff(1, 20);
    refresh();
    EXPECT_EQ(row->getIcon(Icon::CATEGORY_BUFF, 1), first);
    EXPECT_EQ(first->getEffectValue(), 20);
    EXPECT_TRUE(shows(first, "icon_a_up.png"));

    // Going from 20 to -5 swaps the up arrow for the down arrow, which takes a new icon. The old
    // one leaves the list in the same refresh, hence the count of 1.
    buff(1, -5);
    refresh();
    Icon* second = row->getIcon(Icon::CATEGORY_BUFF, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(shows(second, "icon_a_down.png"));
    EXPECT_LT(second->getPositionX(), 14.0f) << "glides in from the left of the row";
    EXPECT_EQ(row->getIcons()->count(), 1u);
}

TEST_F(AddedEffectIconsTest, KindsKeepTheirOrderAndTheRowClosesGaps) {
    ailment(1);  // poison first
    // Both effects have type 1, so the category alone tells them apart. The buff takes slot 0
    // although it was added second.
    buff(1, 10);
    refresh();
    EXPECT_EQ(kindsBySlot(), (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
    unit(1)->deBuffs();
    refresh();
    EXPECT_EQ(kindsBySlot(), (std::vector<std::pair<int, int>>{{1, 1}}));
    frames(90);
    EXPECT_EQ(row->getIcon(Icon::CATEGORY_ABNORMAL, 1)->getPosition(), engine::Vec2(14, 18));
}

TEST_F(AddedEffectIconsTest, RegenerationComesBeforeTheOtherAilments) {
    // The ailments are added in an order that matches neither their numbers nor the expected row,
    // so the result 5, 1, 3, 2, 4 must come from the row's own ranking. The buff is added last and
    // still stands first.
    for (int type : {4, 2, 3, 1, 5}) ailment(type);
    buff(4, 5);
    refresh();
    EXPECT_EQ(kindsBySlot(), (std::vector<std::pair<int, int>>{{2, 4}, {1, 5}, {1, 1}, {1, 3}, {1, 2}, {1, 4}}));
    EXPECT_TRUE(shows(row->getIcon(Icon::CATEGORY_ABNORMAL, 5), "icon_heal.png"));
}

TEST_F(AddedEffectIconsTest, ARecoveryBuffHasNoIconAndLeavesNoGap) {
    buff(3, 10);
    buff(4, 10);
    refresh();
    EXPECT_EQ(row->getIcon(Icon::CATEGORY_BUFF, 3), nullptr);
    EXPECT_EQ(kindsBySlot(), (std::vector<std::pair<int, int>>{{2, 4}}));
}

TEST_F(AddedEffectIconsTest, EverySlideLandsAndStops) {
    buff(1, 10);
    buff(2, 10);
    ailment(3);
    refresh();
    // Before any frame has run, each new icon must already be registered with the scheduler, or it
    // would never leave its starting place.
    for (engine::RefObject* o : *row->getIcons()) EXPECT_TRUE(engine::Scheduler::shared().hasUpdate(o));
    frames(120);
    for (engine::RefObject* o : *row->getIcons()) {
        auto* icon = static_cast<Icon*>(o);
        EXPECT_EQ(icon->getPosition(), icon->getDefaultPosition());
        EXPECT_FALSE(engine::Scheduler::shared().hasUpdate(icon)) << "the slide's update ends";
    }
    // A slide to the left lands too.
    unit(1)->deBuffs();
    refresh();
    frames(120);
    for (engine::RefObject* o : *row->getIcons()) {
        auto* icon = static_cast<Icon*>(o);
        EXPECT_EQ(icon->getPosition(), icon->getDefaultPosition());
        EXPECT_FALSE(engine::Scheduler::shared().hasUpdate(icon));
    }
}

TEST_F(AddedEffectIconsTest, ARefreshWithoutCharacterDoesNothing) {
    buff(1, 10);
    // The row has not been refreshed before, so this shows that a null character adds nothing. It
    // does not test whether icons already shown would stay.
    row->updateWithCharacter(nullptr);
    EXPECT_EQ(row->getIcons()->count(), 0u);
}

TEST_F(AddedEffectIconsTest, UnderAnEnemyTheRowIsMirrored) {
    BattleAddedEffectsLayer* enemyRow = BattleAddedEffectsLayer::create();
    // The position has to be set before the setup call, which flips the sign of x for an enemy: 40
    // becomes -40.
    enemyRow->setPosition(40, 10);
    enemyRow->setupForCharacterLayer(enemy(7));
    EXPECT_EQ(enemyRow->getPosition(), engine::Vec2(-40, 10));
    EXPECT_FLOAT_EQ(enemyRow->getScaleX(), -0.6f);
    EXPECT_FLOAT_EQ(enemyRow->getScaleY(), 0.6f);
    row->setPosition(40, 10);
    row->setupForCharacterLayer(unit(1));
    EXPECT_EQ(row->getPosition(), engine::Vec2(40, 10));
    EXPECT_FLOAT_EQ(row->getScaleX(), 0.6f);

    BattleEnemyLayer* layer = BattleEnemyLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->setupWithCharacter(enemy(7));
    ASSERT_NE(layer->getAddedSTEffectsLayer(), nullptr) << "an enemy shows its row";
    EXPECT_FLOAT_EQ(layer->getAddedSTEffectsLayer()->getScaleX(), -0.6f);
}

struct PictureCase {
    int type;
    const char* ailment;
    const char* up;
    const char* down;
};
// Types 0 and 6 lie just outside the range 1 to 5 and check both ends of the lookup.
const PictureCase kPictures[] = {
    {1, "icon_poison.png", "icon_a_up.png", "icon_a_down.png"},
    {2, "icon_paralyze.png", "icon_d_up.png", "icon_d_down.png"},
    {3, "icon_sleep.png", "", ""},  // a recovery buff has no picture
    {4, "icon_petrify.png", "icon_s_up.png", "icon_s_down.png"},
    {5, "icon_heal.png", "", ""},
    {0, "", "", ""},
    {6, "", "", ""},
};

TEST_F(AddedEffectIconsTest, ThePictureTableByKindTypeAndSign) {
    for (const PictureCase& c : kPictures) {
        EXPECT_EQ(Icon::getIconFileNameForAbnormalType(c.type), c.ailment) << c.type;
        EXPECT_EQ(Icon::getIconFileNameForUpBuffType(c.type), c.up) << c.type;
        EXPECT_EQ(Icon::getIconFileNameForDownBuffType(c.type), c.down) << c.type;
    }
    // Each ailment icon shows its picture; a speed buff of +5 the up arrow.
    for (int type = 1; type <= 5; ++type) ailment(type);
    buff(4, 5);
    refresh();
    for (int type = 1; type <= 5; ++type) {
        EXPECT_TRUE(shows(row->getIcon(Icon::CATEGORY_ABNORMAL, type), Icon::getIconFileNameForAbnormalType(type).c_str()))
            << type;
    }
    EXPECT_TRUE(shows(row->getIcon(Icon::CATEGORY_BUFF, 4), "icon_s_up.png"));
    EXPECT_EQ(row->getIcon(Icon::CATEGORY_BUFF, 4)->getTurn(), 3);
    EXPECT_EQ(row->getIcon(Icon::CATEGORY_BUFF, 4)->getEffectValue(), 5);
    // Six kinds, six slots from (14, 18) on, 30 apart, z-order by slot.
    EXPECT_EQ(row->getIcons()->count(), 6u);
    EXPECT_EQ(row->getIconPositions().size(), 9u);
    EXPECT_EQ(row->getIconPositions()[8], engine::Vec2(14 + 30 * 8, 18));
    // The z-order is the slot plus one: the buff in slot 0 has 1, and ailment 4, last in slot 5,
    // has 6.
    EXPECT_EQ(row->getIcon(Icon::CATEGORY_BUFF, 4)->getLocalZOrder(), 1);
    EXPECT_EQ(row->getIcon(Icon::CATEGORY_ABNORMAL, 4)->getLocalZOrder(), 6);
}
