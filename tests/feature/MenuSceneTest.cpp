/*
 * Drives the menu scene and the screens it opens by asking a layer for a button's callback by name
 * and calling it, as a loaded layout would. A press only files a request with the scene manager;
 * the director acts on it in the next frame, so the tests step frames before they look at the
 * running scene. Screens opened by button come in through a timed flip and lie on top of the menu,
 * which stays in the stack and has to come back as the same object. The remaining tests cover
 * which selectors resolve, unusable layout contents, and how back behaves at different stack
 * depths.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/director/Transition.h"
#include "feature/ConfigScene.h"
#include "feature/GameInformationScene.h"
#include "feature/HelpScene.h"
#include "feature/HistoryScene.h"
#include "feature/MenuScene.h"
#include "feature/PlayerInformationScene.h"
#include "feature/SpecialFavorScene.h"
#include "feature/UnitDictionaryScene.h"

namespace {

class MenuSceneTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        // The layouts cover the menu and the seven screens in the button table below. A screen
        // with an unusable layout opens without its own layer, as the missing-file test shows for
        // two of them, so a new row in that table needs its layout here as well.
        usePackagedAssets({"ccbi/menu/MenuSceneLayer.ccbi", "ccbi/playerInformation/PlayerInformationSceneLayer.ccbi",
                           "ccbi/history/HistorySceneLayer.ccbi", "ccbi/gameInformation/GameInformationSceneLayer.ccbi",
                           "ccbi/unitDictionary/UnitDictionarySceneLayer.ccbi", "ccbi/config/ConfigSceneLayer.ccbi",
                           "ccbi/specialFavor/SpecialFavorSceneLayer.ccbi", "ccbi/help/HelpSceneLayer.ccbi",
                           "images/battle/btn_b.png"});
        MenuScene::registerScenes(SceneManager::sharedManager());
    }
    // Replaces rather than pushes, so the menu ends up alone in the stack at depth 1. The frame
    // must run before the running scene is asked for, since the replacement is not visible until
    // then.
    MenuScene* openMenu() {
        SceneManager::sharedManager()->replace(scene_def::MENU_SCENE);
        frame(1);
        return running<MenuScene>();
    }
    template <class Layer>
    static Layer* layerOf(engine::Node* scene) {
        // Passing null through lets calls be chained on a scene lookup that failed; the caller's
        // own check then reports it.
        if (!scene) return nullptr;
        // Looks at direct children only and takes the first match. The dynamic_cast also accepts
        // derived layers, which is how asking for InformationSceneLayer finds the layer of each
        // different screen.
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<Layer*>(child)) return layer;
        return nullptr;
    }
    template <class Layer>
    static void press(Layer* layer, const char* selector) {
        // The layer is passed as its own target, because the resolver refuses a null one. A failed
        // assertion returns from this helper only, so the calling test carries on with its next
        // line.
        engine::MenuCallback callback = layer->onResolveCCBCCMenuItemSelector(layer, selector);
        ASSERT_TRUE(static_cast<bool>(callback)) << selector;
        // The sender is null, so a handler pressed through here cannot rely on knowing which item
        // was tapped.
        callback(nullptr);
    }
    // The marker keeps a label that was never bound apart from one that is bound but empty.
    static std::string text(const engine::TextLabel* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(MenuSceneTest, TheMenuLayerIsADirectChildOfTheScene) {
    MenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    MenuSceneLayer* layer = layerOf<MenuSceneLayer>(menu);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 0);
    // The menu layer hangs on the scene itself and bypasses the contents stack, so it has to be
    // looked up among the children.
    EXPECT_EQ(menu->getContentsLayerStack()->count(), 0u);
}

TEST_F(MenuSceneTest, EachButtonFlipsItsScreenInAndItsBackButtonReturnsToTheUnchangedMenu) {
    struct Button {
        const char* selector;
        int sceneId;
    };
    const Button buttons[] = {
        {"tappedPlayerButton", scene_def::PLAYER_INFORMATION_SCENE},
        {"tappedHistoryButton", scene_def::HISTORY_SCENE},
        {"tappedGameButton", scene_def::GAME_INFORMATION_SCENE},
        {"tappedUnitButton", scene_def::UNIT_DICTIONARY_SCENE},
        {"tappedConfigButton", scene_def::CONFIG_SCENE},
        {"tappedSpecialFavorButton", scene_def::SPECIAL_FAVOR_SCENE},
        {"tappedHelpButton", scene_def::HELP_SCENE},
    };
    MenuScene* menu = openMenu();
    MenuSceneLayer* layer = layerOf<MenuSceneLayer>(menu);
    ASSERT_NE(layer, nullptr);
    // Taken once before the loop and compared after every round trip, so a layer left behind by
    // any one screen shows up.
    const size_t children = menu->getChildrenCount();
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.selector);
        press(layer, button.selector);
        // The request is recorded by the press itself, before any frame has run.
        EXPECT_EQ(lastSceneRequest(), button.sceneId);
        frame(1);
        // While the flip runs, the transition is itself the director's running scene; the screen
        // takes that place only once the 0.5 seconds are over.
        auto* flip = dynamic_cast<engine::Transition*>(engine::Director::shared().runningScene());
        ASSERT_NE(flip, nullptr);
        EXPECT_EQ(flip->kind(), engine::TransitionKind::FlipRightOver);
        EXPECT_FLOAT_EQ(flip->duration(), 0.5f);
        play(0.5f);
        engine::Scene* screen = engine::Director::shared().runningScene();
        ASSERT_NE(screen, nullptr);
        EXPECT_NE(screen, menu);
        // Depth 2 means the screen was pushed over the menu. Replacing would leave depth 1 and
        // destroy the menu that the pointer checks below rely on.
        EXPECT_EQ(engine::Director::shared().stackDepth(), 2u);
        // Every information screen's layer pops it.
        auto* info = layerOf<InformationSceneLayer>(screen);
        ASSERT_NE(info, nullptr);
        press(info, "tappedBackButton");
        // One frame is enough on the way back, as the pop runs no flip.
        frame(1);
        EXPECT_EQ(engine::Director::shared().runningScene(), menu);
        // The same pointer proves the menu was not rebuilt. The next turn of the loop presses this
        // layer again, so it also has to be alive still.
        EXPECT_EQ(layerOf<MenuSceneLayer>(menu), layer);
        EXPECT_EQ(menu->getChildrenCount(), children);
    }
}

TEST_F(MenuSceneTest, HistoryAndPlayerScreensShowTheirPlaceholderValues) {
    openMenu();
    press(layerOf<MenuSceneLayer>(running<MenuScene>()), "tappedHistoryButton");
    // Longer than the 0.5 second flip, so the running scene is the screen and no longer the
    // transition.
    play(0.6f);
    HistorySceneLayer* history = layerOf<HistorySceneLayer>(running<HistoryScene>());
    ASSERT_NE(history, nullptr);
    // Each kind holds 20 plus its index, so kind 0 gives 20 and kind 3 gives 23. Distinct values
    // reveal a label bound to the wrong count, which equal placeholders would hide.
    for (int i = 0; i < HistorySceneLayer::COUNT_KINDS; ++i) {
        const auto count = static_cast<HistorySceneLayer::Count>(i);
        EXPECT_EQ(history->getCount(count), 20 + i);
        EXPECT_EQ(text(history->getLabel(count)), std::to_string(20 + i)) << HistorySceneLayer::kLabelNames[i];
    }
    press(history, "tappedBackButton");
    frame(1);

    press(layerOf<MenuSceneLayer>(running<MenuScene>()), "tappedPlayerButton");
    play(0.6f);
    PlayerInformationSceneLayer* player = layerOf<PlayerInformationSceneLayer>(running<PlayerInformationScene>());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getLevel(), 20);
    EXPECT_EQ(player->getPlayerId(), 57577);
    EXPECT_EQ(text(player->getLvLabel()), "20");
    EXPECT_EQ(text(player->getIdLabel()), "57577");
    EXPECT_EQ(text(player->getNameLabel()), "Test");
    EXPECT_EQ(text(player->getCommentLabel()), "Test comment");
}

TEST_F(MenuSceneTest, OnlyTheListedSelectorsResolve) {
    MenuSceneLayer* layer = layerOf<MenuSceneLayer>(openMenu());
    ASSERT_NE(layer, nullptr);
    // Matching is exact: an unknown name, a different case, an empty name and a trailing space are
    // all refused.
    for (const char* name : {"tappedShopButton", "tappedbackbutton", "", "tappedBackButton "})
        EXPECT_FALSE(static_cast<bool>(layer->onResolveCCBCCMenuItemSelector(layer, name))) << name;
    // This name does resolve as a menu item, so the refusal comes from asking for a control
    // handler. The line after it uses the right resolver with a null target and is refused too.
    EXPECT_FALSE(static_cast<bool>(layer->onResolveCCBCCControlSelector(layer, "tappedBackButton")));
    EXPECT_FALSE(static_cast<bool>(layer->onResolveCCBCCMenuItemSelector(nullptr, "tappedBackButton")));
    // No scene holds this layer, so the RefPtr keeps it alive for the two checks.
    engine::RefPtr<ConfigSceneLayer> config(ConfigSceneLayer::create());
    // The help selector belongs to the menu; a screen's layer does not take over its names.
    EXPECT_FALSE(static_cast<bool>(config->onResolveCCBCCMenuItemSelector(config.get(), "tappedHelpButton")));
    EXPECT_FALSE(static_cast<bool>(config->onResolveCCBCCControlSelector(config.get(), "tappedBackButton")));
}

TEST_F(MenuSceneTest, MissingHistoryOrPlayerFilesShowOnlyTheFrameworkLayers) {
    // These entries take the place of the layouts loaded in SetUp: one is no scene file at all,
    // the other an empty object. Both must lead to the same result.
    engine::MemorySceneFiles::shared().put("ccbi/history/HistorySceneLayer.ccbi", "not a scene file");
    engine::MemorySceneFiles::shared().put("ccbi/playerInformation/PlayerInformationSceneLayer.ccbi", "{}");
    for (int id : {scene_def::HISTORY_SCENE, scene_def::PLAYER_INFORMATION_SCENE}) {
        SCOPED_TRACE(id);
        openMenu();
        // Pushing by id skips the button's flip, so the screen itself is running after a single
        // frame.
        SceneManager::sharedManager()->push(id);
        frame(1);
        auto* screen = dynamic_cast<VQScene*>(engine::Director::shared().runningScene());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(layerOf<InformationSceneLayer>(screen), nullptr);
        EXPECT_EQ(screen->getChildrenCount(), 4u);  // background, contents, header, footer
    }
}

TEST_F(MenuSceneTest, BackOnTheLoneMenuReturnsToTheHubAndOverAnotherSceneItPops) {
    MenuScene* menu = openMenu();
    // Back chooses by stack depth. With the menu alone at depth 1 there is nothing to return to,
    // so it asks for the hub, and the director must not end.
    ASSERT_EQ(engine::Director::shared().stackDepth(), 1u);
    press(layerOf<MenuSceneLayer>(menu), "tappedBackButton");
    EXPECT_TRUE(leftForTheHub());
    frame(1);
    EXPECT_FALSE(engine::Director::shared().ended());

    // Pushed over whatever runs now, the menu sits at depth 2, and the same button pops it and
    // uncovers the scene below.
    SceneManager::sharedManager()->push(scene_def::MENU_SCENE);
    frame(1);
    MenuScene* pushed = running<MenuScene>();
    ASSERT_NE(pushed, nullptr);
    ASSERT_EQ(engine::Director::shared().stackDepth(), 2u);
    press(layerOf<MenuSceneLayer>(pushed), "tappedBackButton");
    frame(1);
    EXPECT_EQ(engine::Director::shared().stackDepth(), 1u);
    EXPECT_NE(engine::Director::shared().runningScene(), pushed);
}

}  // namespace
