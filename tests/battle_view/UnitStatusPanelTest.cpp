/*
 * Checks a unit's status panel and its face icon: what they show after setup, how they slide in
 * and out, how they answer touches, and when lights and sounds start. SetUp puts unit 1 on the
 * field and unit 2 on the bench, and panelFor() binds a panel to one of them and adds it to the
 * scene. A test then changes the unit or calls the panel, and usually runs some frames before
 * looking, because the display follows the unit in updates and actions rather than at once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "HudTest.h"
#include "PresentationAssets.h"
#include "app/sound/AudioManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/CommandButton.h"
#include "battle_view/BattleUnitStatusIcon.h"
#include "battle_view/BattleUnitStatusLayer.h"
#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/core/Values.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"

namespace {

using engine::Vec2;

class UnitStatusPanelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The portrait file has to exist before panelFor() runs, since setting up the panel loads
        // the face from it.
        hud::writePortrait(env, 10011);
        build({record({{"atk_type", engine::IntValue::create(2)}}), record()}, {record()});
        unit(1)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
        unit(2)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    }
    // The unit is bound before the panel joins the scene, so the panel enters with its unit known.
    // The scene holds the panel afterwards; the returned pointer is borrowed. Null comes back only
    // when creation fails.
    BattleUnitStatusLayer* panelFor(unsigned number) {
        BattleUnitStatusLayer* p = BattleUnitStatusLayer::create();
        if (!p) return nullptr;
        p->setupWithUnit(unit(number));
        scene->addChild(p);
        return p;
    }
    // Takes half the content size as the local centre and converts it, so the node's position and
    // scale count. A face still at scale 0 covers no area, which is why the touch tests set its
    // scale to 1 first.
    static Vec2 centreOf(engine::Node* n) {
        const engine::Size& s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    // A null sprite or one without a texture gives an empty string, so a search for a file name
    // fails the expectation instead of crashing.
    static std::string picture(engine::Sprite* s) { return s && s->getTexture() ? s->getTexture()->path() : ""; }

};

}  // namespace

TEST_F(UnitStatusPanelTest, APanelShowsItsUnitsNameFaceAndCommands) {
    BattleUnitStatusLayer* p = panelFor(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getContentSize(), engine::Size(640, 100));
    EXPECT_EQ(p->getCharacterNumber(), 1u);
    EXPECT_TRUE(p->isEnable());
    EXPECT_TRUE(p->isInBattle());
    EXPECT_NE(picture(p->getBGSprite()).find("battle-table_1.png"), std::string::npos);
    EXPECT_EQ(p->getNameLabel()->getString(), "hero");
    EXPECT_EQ(p->getNameLabel()->getPosition(), Vec2(142, 80));
    EXPECT_EQ(p->getIcon()->getPosition(), Vec2(57, 46));
    EXPECT_EQ(p->getIcon()->getParent(), p->getBGSprite());
    EXPECT_EQ(p->getIcon()->getNumberIcon()->getParent(), p->getBGSprite());
    EXPECT_EQ(p->getIcon()->getNumberIcon()->getPosition(), Vec2(124, 80));
    EXPECT_EQ(p->getCommandsLayer()->getPosition(), Vec2(106, 0));
    EXPECT_EQ(p->getCommandsLayer()->getCharacterNumber(), 1u);
    // This panel has neither an HP label nor an HP bar, so code using these getters must allow for
    // null.
    EXPECT_EQ(p->getHPLabel(), nullptr);
    EXPECT_EQ(p->getHPBar(), nullptr);
    EXPECT_FLOAT_EQ(p->getIcon()->getScale(), 0.0f) << "the face grows in";
    EXPECT_TRUE(p->getIcon()->getUpdateEnable());
    // A null unit is ignored: the panel stays bound to unit 1 and is not cleared.
    p->setupWithUnit(nullptr);
    EXPECT_EQ(p->getCharacterNumber(), 1u);
}

TEST_F(UnitStatusPanelTest, ABenchUnitsPanelIsOutOfBattleWithAnEmptyUntouchableFace) {
    BattleUnitStatusLayer* p = panelFor(2);
    EXPECT_FALSE(p->isInBattle());
    EXPECT_FALSE(p->getIcon()->getUpdateEnable());
    EXPECT_EQ(p->getIcon()->getPortraitContainer()->getChildrenCount(), 0u);
    EXPECT_FALSE(p->getIcon()->onTouchBegan(nullptr));
    p->setPosition(320, -200);
    p->setDefaultPosition(Vec2(320, 450));
    // A bench unit's panel still slides to its default place; being out of battle affects the
    // face, not the panel's movement.
    EXPECT_TRUE(p->enterBattle(0, 100));
    frames(40);
    EXPECT_EQ(p->getPosition(), Vec2(320, 450));
}

TEST_F(UnitStatusPanelTest, EnteringSlidesThePanelThenPopsTheFace) {
    BattleUnitStatusLayer* p = panelFor(1);
    p->setPosition(320, -200);
    p->setDefaultPosition(Vec2(320, 450));
    // The second argument is the action tag. The panel's slide and the face's pop both run under
    // 100, each on its own node, so they can be looked up and stopped separately.
    EXPECT_TRUE(p->enterBattle(-1, 100));
    EXPECT_NE(p->getActionByTag(100), nullptr);
    EXPECT_NE(p->getIcon()->getActionByTag(100), nullptr);
    frames(25);  // 0.83 s: arrived, face not yet
    EXPECT_EQ(p->getPosition(), Vec2(320, 450));
    EXPECT_FLOAT_EQ(p->getIcon()->getScale(), 0.0f);
    // This makes 55 frames, about 1.8 s at 30 frames a second. The pop has ended by then, so the
    // scale is 1 and the tagged action is gone.
    frames(30);
    EXPECT_FLOAT_EQ(p->getIcon()->getScale(), 1.0f);
    EXPECT_EQ(p->getIcon()->getActionByTag(100), nullptr);
    // The panel's position already equals its default position, so the call returns false and
    // starts nothing on the panel or the face.
    EXPECT_FALSE(p->enterBattle(0, 100)) << "already at its place";
    EXPECT_EQ(p->getActionByTag(100), nullptr);
    EXPECT_EQ(p->getIcon()->getActionByTag(100), nullptr);
}

TEST_F(UnitStatusPanelTest, DroppingOutSlidesRightOnceAndStopsTheFace) {
    BattleUnitStatusLayer* p = panelFor(1);
    p->setPosition(320, 450);
    EXPECT_TRUE(p->dropoutBattle(101));
    EXPECT_FALSE(p->isInBattle());
    EXPECT_FALSE(p->getIcon()->getUpdateEnable());
    // The first call already marked the panel as out of battle. The second returns false, so the
    // slide is not started twice.
    EXPECT_FALSE(p->dropoutBattle(101));
    frames(40);
    // The panel moves right by its own width of 640: x goes from 320 to 960, while y stays at 450.
    EXPECT_EQ(p->getPosition(), Vec2(960, 450));
}

TEST_F(UnitStatusPanelTest, TheOrderNumberHidesWhenOutOfTheOrderAndPopsBack) {
    BattleUnitStatusLayer* p = panelFor(1);
    engine::Sprite* number = p->getIcon()->getNumberIcon();
    // An order of -1 means the unit is not in the order. The icon reads the order from the unit in
    // its update, so frames must run before the number hides.
    unit(1)->setATOrder(-1);
    frames(4);
    EXPECT_FALSE(number->isVisible());
    unit(1)->setATOrder(3);
    frames(4);
    EXPECT_TRUE(number->isVisible());
    // Order 3 selects the picture b03.png; coming back into the order also starts an action on the
    // number.
    EXPECT_NE(picture(number).find("b03.png"), std::string::npos);
    EXPECT_GT(number->numberOfRunningActions(), 0u) << "the pop";
    EXPECT_EQ(p->getIcon()->getATOrder(), 3);
}

// A tap flips the unit's targeting flag and queues one sound at once, while the mark waits for a
// later update to read the flag. The sound count therefore goes to 1 and then 2, and the mark's
// action and visibility are checked only after frames have run.
TEST_F(UnitStatusPanelTest, TappingTheFaceMarksTheTargetEachTime) {
    BattleUnitStatusLayer* p = panelFor(1);
    p->getIcon()->setScale(1);  // popped up
    const Vec2 face = centreOf(p->getIcon());
    engine::Sprite* mark = p->getIcon()->getTargetMark();
    engine::TouchDispatcher::shared().tap(face);
    EXPECT_TRUE(unit(1)->isTargeting());
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(mark->getActionByTag(100), nullptr) << "not before the next update";
    frames(4);
    EXPECT_NE(mark->getActionByTag(100), nullptr);
    EXPECT_TRUE(mark->isVisible());
    // The model takes a second tap as taking the mark off.
    engine::TouchDispatcher::shared().tap(face);
    EXPECT_FALSE(unit(1)->isTargeting());
    EXPECT_EQ(sounds(), 2u);
    EXPECT_EQ(AudioManager::sharedManager()->queue().back().file, "sounds/web/se/dec.mp3");
    frames(4);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(mark->getActionByTag(100), nullptr);
}

TEST_F(UnitStatusPanelTest, AReleaseOutsideTheFaceDoesNothing) {
    BattleUnitStatusLayer* p = panelFor(1);
    BattleUnitStatusIcon* icon = p->getIcon();
    icon->setScale(1);
    engine::TouchDispatcher& touches = engine::TouchDispatcher::shared();
    touches.inject(engine::TouchPhase::Began, 1, centreOf(icon));
    // Both events carry touch id 1, so they form one touch that began on the face. Its end at
    // local x 150 lies outside, so neither the flag nor the sound queue may change.
    touches.inject(engine::TouchPhase::Ended, 1, icon->convertToWorldSpace(Vec2(150, 50)));
    EXPECT_FALSE(unit(1)->isTargeting());
    EXPECT_EQ(sounds(), 0u);
}

TEST_F(UnitStatusPanelTest, AFaceThatReentersIsTouchableTheBenchIconNot) {
    BattleUnitStatusLayer* p = panelFor(1);
    // Removing the panel drops the scene's reference. Without this one the panel could be freed
    // before it is added again.
    engine::RefPtr<BattleUnitStatusLayer> keep(p);
    p->removeFromParent();
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(p->getIcon()));
    scene->addChild(p);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isRegistered(p->getIcon()));

    BattleUnitStatusIcon* bench = BattleUnitStatusIcon::createWithRect(engine::Rect(100, 100, 100, 100));
    scene->addChild(bench);
    // An icon set up for display must stay out of the touch dispatcher, both now and after it
    // leaves and re-enters the scene below. A panel's face is registered again on each entry.
    bench->setupForDisplayOnly(unit(2));
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(bench));
    engine::RefPtr<BattleUnitStatusIcon> keepBench(bench);
    bench->removeFromParent();
    scene->addChild(bench);
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(bench));
    EXPECT_EQ(bench->getCharacterNumber(), 2u);
    EXPECT_TRUE(bench->getPortraitContainer()->isVisible());
    // Unlike a panel given a null unit, the icon is cleared here: its number becomes 0 and the
    // portrait container is hidden.
    bench->setupForDisplayOnly(nullptr);
    EXPECT_EQ(bench->getCharacterNumber(), 0u);
    EXPECT_FALSE(bench->getPortraitContainer()->isVisible());
}

TEST_F(UnitStatusPanelTest, TheBenchIconEntersAndLeavesOnce) {
    BattleUnitStatusIcon* bench = BattleUnitStatusIcon::createWithRect(engine::Rect(0, 0, 100, 100));
    scene->addChild(bench);
    bench->setupForDisplayOnly(unit(2));
    bench->enterStage(Vec2(500, 300), 0, 100);
    EXPECT_EQ(bench->getStatus(), BattleUnitStatusIcon::STATUS_ON_STAGE);
    // Entry starts 150 to the left of the target: 500 - 150 = 350, at the same height.
    EXPECT_EQ(bench->getPosition(), Vec2(350, 300));
    frames(10);
    const Vec2 midway = bench->getPosition();
    // The icon is already on stage, so this call must change nothing. If it were accepted, the
    // icon would jump back to x 350 and a second movement would run beside the first.
    bench->enterStage(Vec2(500, 300), 0, 100);
    EXPECT_EQ(bench->getPosition(), midway) << "a second entry is refused";
    EXPECT_EQ(bench->numberOfRunningActions(), 1u);
    frames(60);
    EXPECT_EQ(bench->getPosition(), Vec2(500, 300));
    EXPECT_FLOAT_EQ(bench->getScale(), 0.6f);
    bench->dropoutStage(Vec2(500, 300), 0, 101);
    EXPECT_NE(bench->getActionByTag(101), nullptr);
    // A repeated exit is refused in the same way, leaving one running action. The exit ends at x
    // 350, the point where the entry began.
    bench->dropoutStage(Vec2(500, 300), 0, 101);
    EXPECT_EQ(bench->numberOfRunningActions(), 1u);
    frames(20);
    EXPECT_EQ(bench->getPosition(), Vec2(350, 300));
}

TEST_F(UnitStatusPanelTest, ThePortraitIsDrawnFlippedAtTheFaceOffset) {
    // The attack type configs have to exist before the lookup below, which would otherwise give
    // null.
    data()->setupAttackTypeConfigs();
    BattleUnitStatusLayer* p = panelFor(1);
    BattleAttackTypeConfig* config = data()->getAttackTypeConfigByType(unit(1)->getAttackType());
    ASSERT_NE(config, nullptr);
    shiftFaceIcon(config, unit(1)->getAttackType());
    // panelFor() drew the face with the old config, so the portrait is drawn again to pick up the
    // shifted one.
    p->getIcon()->setupCharacterBySprite(unit(1));

    engine::RenderTarget* target = p->getIcon()->getPortraitTarget();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->drawList().size(), 1u);
    EXPECT_EQ(target->getDepthBits(), 16);
    // The drawn sprite is still alive: nothing has drained the pool since.
    auto* face = dynamic_cast<const engine::Sprite*>(target->drawList()[0].node);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isFlipX());
    // The face's base place is (50, 30) at scale 0.6. The shifted config moves it by 4 and -6 and
    // multiplies the scale by 2 and 0.5, which gives (54, 24) with scales of 1.2 and 0.3.
    EXPECT_FLOAT_EQ(face->getPositionX(), 50 + 4);
    EXPECT_FLOAT_EQ(face->getPositionY(), 30 - 6);
    EXPECT_FLOAT_EQ(face->getScaleX(), 0.6f * 2);
    EXPECT_FLOAT_EQ(face->getScaleY(), 0.6f * 0.5f);
    EXPECT_NE(picture(const_cast<engine::Sprite*>(face)).find("card/char/10011.png"), std::string::npos);
    engine::Layer* container = p->getIcon()->getPortraitContainer();
    ASSERT_EQ(container->getChildrenCount(), 1u);
    auto* shown = dynamic_cast<engine::Sprite*>(container->getChildren()[0]);
    ASSERT_NE(shown, nullptr);
    // Two sprites are involved. The face drawn into the target is flipped in x, and the sprite in
    // the container, which shows the target's texture, is flipped in y.
    EXPECT_TRUE(shown->isFlipY());
    EXPECT_EQ(shown->getPosition(), Vec2(50, 50));
    EXPECT_EQ(shown->getTexture(), target->getTexture());
}

TEST_F(UnitStatusPanelTest, AMissingPortraitLeavesTheContainer) {
    BattleUnitStatusLayer* p = panelFor(1);
    engine::Layer* container = p->getIcon()->getPortraitContainer();
    // Kept for a pointer comparison: the same child must still be there afterwards, not an equal
    // replacement.
    engine::Node* before = container->getChildren().at(0);
    std::remove((env.assetRoot() + "phtml/sp/image/card/char/10011.png").c_str());  // the portrait is gone
    // Deleting the file is not enough. A cached texture or a remembered file lookup could still
    // supply the portrait, so both caches are emptied before the second setup.
    engine::TextureCache::shared().removeAllTextures();
    engine::Files::shared().purgeCache();
    p->getIcon()->setupCharacterBySprite(unit(1));
    ASSERT_EQ(container->getChildrenCount(), 1u);
    EXPECT_EQ(container->getChildren()[0], before);
}

TEST_F(UnitStatusPanelTest, AnUnknownUnitMakesTheUpdatesDoNothing) {
    BattleUnitStatusLayer* p = panelFor(1);
    BattleUnitStatusIcon* icon = p->getIcon();
    // The panel keeps its unit number while the store no longer has that unit, so every lookup by
    // number now fails.
    data()->getUnits()->removeAll();
    unit(1);  // gone
    frames(4);
    EXPECT_EQ(icon->getTargetMark()->getActionByTag(100), nullptr);
    p->lightStatus();
    // The light layer is attached to the background when a flash starts. Having no parent shows
    // that lightStatus() stopped before that.
    EXPECT_EQ(p->getBGLightLayerColor()->getParent(), nullptr);
}

TEST_F(UnitStatusPanelTest, TheTurnCueSoundsOnlyWhileTheFaceUpdates) {
    BattleUnitStatusLayer* p = panelFor(1);
    p->lightIcon();
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(AudioManager::sharedManager()->queue().back().file, "sounds/app/se/turn.mp3");
    EXPECT_TRUE(p->getIcon()->getLightLayer()->isVisible());
    BattleUnitStatusLayer* bench = panelFor(2);
    // The bench panel's face does not update, so no cue is played and the count stays at the 1
    // from the first panel.
    bench->lightIcon();
    EXPECT_EQ(sounds(), 1u);
}

TEST_F(UnitStatusPanelTest, ThePanelFlashesWhenItsUnitIsNextToAct) {
    BattleUnitStatusLayer* p = panelFor(1);
    // Unit 1 is made the next to act: ready with a wait of 10, against unit 2 still charging with
    // a wait of 50.
    unit(1)->setATStatus(BattleCharacter::AT_STATUS_READY);
    unit(1)->setWait(10);
    unit(2)->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
    unit(2)->setWait(50);
    p->lightStatus();
    engine::ColorLayer* light = p->getBGLightLayerColor();
    ASSERT_EQ(light->getParent(), p->getBGSprite());
    EXPECT_EQ(light->getContentSize(), p->getBGSprite()->getContentSize());
    EXPECT_EQ(light->numberOfRunningActions(), 1u);
    // After 3 frames the light must be partly visible, and after 43, about 1.4 s, it must have
    // faded back to 0.
    frames(3);
    EXPECT_GT(light->getOpacity(), 0);
    frames(40);
    EXPECT_EQ(light->getOpacity(), 0);

    unit(1)->setATStatus(BattleCharacter::AT_STATUS_QUEUED);
    p->lightStatus();
    EXPECT_EQ(light->numberOfRunningActions(), 0u) << "queued: no flash";
}

TEST_F(UnitStatusPanelTest, TheAlternativeNumberShowsTheCharacterNumberUpToFive) {
    BattleUnitStatusIcon* icon = BattleUnitStatusIcon::createWithRect(engine::Rect(0, 0, 100, 100));
    icon->setupNumberIcon(unit(2));
    // The picture follows the character number, so unit 2 gives b02.png without any order being
    // set here.
    EXPECT_NE(picture(icon->getNumberIcon()).find("b02.png"), std::string::npos);
    icon->setupCharacterByMotion(unit(1));  // without a stage layer nothing is built
    EXPECT_EQ(icon->getPortraitContainer()->getChildrenCount(), 0u);
}

TEST_F(UnitStatusPanelTest, ADisabledPanelIsHiddenWithoutBackground) {
    BattleUnitStatusLayer* p = panelFor(1);
    p->setupForDisable();
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->isEnable());
    // The background is detached but the getter still returns it, so the panel has to hold its own
    // reference to the sprite.
    EXPECT_EQ(p->getBGSprite()->getParent(), nullptr);
}

// The row follows the unit's MP only between setupForStageBattleStart() and
// setupForBeforeResult(). Charging 400 before the start leaves button 3 disabled, the start
// enables it, and spending the 400 after the second call leaves it enabled because the row no
// longer refreshes.
TEST_F(UnitStatusPanelTest, TheCommandRowRefreshesFromBattleStartToTheResult) {
    BattleUnitStatusLayer* p = panelFor(1);
    unit(1)->chargeMP(400);
    frames(1);
    EXPECT_EQ(p->getCommandsLayer()->getCommandButton(3)->getMode(), CommandButton::MODE_DISABLED);
    p->setupForStageBattleStart();
    frames(1);
    EXPECT_EQ(p->getCommandsLayer()->getCommandButton(3)->getMode(), CommandButton::MODE_ENABLED);
    p->setupForBeforeResult();
    unit(1)->useMP(400);
    frames(1);
    EXPECT_EQ(p->getCommandsLayer()->getCommandButton(3)->getMode(), CommandButton::MODE_ENABLED);
}
